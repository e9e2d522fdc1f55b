#pragma once
#include <memory>

#include "games/DragonRacer/Sheep.h"
#include "platform/tween/value_target.h"

// The catapult's arm with the black sheep at its left end. The throw turns the arm and flies
// the sheep along four quadratic Bézier segments in the catapult's own frame.
class CatapultArm : public gpu::Sprite {
  public:
    static constexpr double ARM_SECONDS = 0.3;
    static constexpr double ARM_ROTATION = 45;
    static constexpr double FLIGHT_SECONDS = 3;
    static constexpr double SHEEP_ROTATION = 290;

    CatapultArm(gpu::ImagePtr image, std::shared_ptr<Sheep> sheep);

    void rotateArm();
    void reset();
    void hideSheep();
    void destroy();

    // The flight's point at time t of the whole flight (0 to 1), in the arm's frame.
    gpu::Point flightPoint(double t) const;
    gpu::Point sheepPos;
    const gpu::ImagePtr& arm() const { return arm_; }
    const std::shared_ptr<Sheep>& sheep() const { return sheep_; }

  private:
    void stopSheep();

    gpu::ImagePtr arm_;
    std::shared_ptr<Sheep> sheep_;
    double flight_ = 0;
    std::shared_ptr<tween::ValueTarget> flightTarget_;
};
