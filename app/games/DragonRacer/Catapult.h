#pragma once
#include "games/DragonRacer/CatapultArm.h"

// The catapult that throws the black sheep when the player reaches its tile.
class Catapult : public gpu::Sprite {
  public:
    Catapult(const assets::AssetSet& assets, std::shared_ptr<Sheep> sheep);

    void launch();
    void reset();
    bool getShooting() const { return sheepShooting; }
    void setShooting(bool shooting) { sheepShooting = shooting; }
    void hideSheep() { arm_->hideSheep(); }
    void destroy();
    const std::shared_ptr<CatapultArm>& arm() const { return arm_; }

    bool sheepShooting = false;

  private:
    std::shared_ptr<CatapultArm> arm_;
};
