#pragma once
// A marker of one place: while the rival in that place is out of sight it shows the rival's
// face in a circle at the left or right edge of the visible band, drifting up and down.
#include <array>
#include <memory>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"

class PositionMarker : public gpu::Sprite {
  public:
    static constexpr double GROW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.4;
    static constexpr double FACE_OFFSET = 6;

    // racePosition: "1st", "2nd", "3rd" or "4th".
    PositionMarker(const assets::AssetSet& parentAssets, const std::string& racePosition);
    ~PositionMarker() override;

    // One frame for the rival `drag` that holds this marker's place.
    void update(double playerX, const gpu::DisplayObject& drag);
    // Shrinks the marker towards the rival's height, then makes it invisible.
    void hide(double dragonY);

    int thisPosition = 0;
    int currentFace = -1;
    bool tweening = false;

    const gpu::ImagePtr& left() const { return bgLeft; }
    const gpu::ImagePtr& right() const { return bgRight; }
    const gpu::ImagePtr& face(int i) const { return faces_[static_cast<std::size_t>(i)]; }

  private:
    void drift(int step);
    void hidden();

    gpu::ImagePtr bgLeft, bgRight, placeText;
    std::array<gpu::ImagePtr, 3> faces_;
};
