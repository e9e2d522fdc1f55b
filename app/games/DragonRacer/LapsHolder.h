#pragma once
// The lap panel in the lower right corner: the lap text, and behind the panel a badge that
// slides up with the player's current place.
#include <array>
#include <memory>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"

class LapsHolder : public gpu::Sprite {
  public:
    static constexpr double SLIDE_SECONDS = 0.5;

    explicit LapsHolder(const assets::AssetSet& parentAssets);

    void setText(const std::string& str) { lapsText->setText(str); }
    const std::string& text() const { return lapsText->text(); }
    // Shows place `num` (1 to 4) alone and slides the badge up.
    void showPosition(int num);
    // Slides the badge down behind the panel, then shows place `num`.
    void hidePosition(int num);

    const gpu::SpritePtr& badge() const { return positionSprite; }
    const gpu::ImagePtr& placePicture(int num) const {
        return positionsArray[static_cast<std::size_t>(num - 1)];
    }

  private:
    gpu::ImagePtr bg;
    std::shared_ptr<gpu::TextField> lapsText;
    gpu::SpritePtr positionSprite;
    std::array<gpu::ImagePtr, 4> positionsArray;
};
