#include "games/DragonRacer/BG_Fog.h"

#include "games/DragonRacer/RacerObject.h"

BG_Fog::BG_Fog(const gpu::TexturePtr& img) {
    double x = -OVERLAP;
    for (auto& picture : pictures_) {
        picture = addChild(racerImage(img, "Fog"));
        picture->setX(x);
        x += picture->width() - OVERLAP;
    }
}

void BG_Fog::Move(double speed) {
    // Each picture is put behind the one before it in the ring (3 before 1, 1 before 2,
    // 2 before 3), where that one stands at this moment.
    static constexpr std::array<std::size_t, 3> before = {2, 0, 1};
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        auto& picture = pictures_[i];
        picture->setX(picture->x() - speed * parallax);
        if (picture->x() < -picture->width()) {
            const auto& previous = pictures_[before[i]];
            picture->setX(previous->x() + picture->width() - OVERLAP);
        }
    }
}
