#pragma once
// The brush stamps ("swatches") of the coloring tools, prepared from the swatch pictures for
// one colour and size each time the tool, the colour or the size changes, never per stamp.
#include <array>
#include <cstdint>

#include "platform/classic/bitmap_data.h"

// Indices of the swatch pictures: 0 "CB_Swatch_1", 1 "CB_Swatch_2", 2 "CB_Swatch_3",
// 3 "CB_Swatch_4", 4 "star_1", 5 "star_2", 6 "star_3", 7 "Glitter_1", 8 "Glitter_2".
constexpr int kSwatchCount = 9;
using Swatch_Pictures = std::array<classic::BitmapDataPtr, kSwatchCount>;

class Coloring_Swatches {
  public:
    // The swatch pictures cut from the interface sheets (a missing one gives an empty stamp).
    explicit Coloring_Swatches(Swatch_Pictures pictures) : Swatchs_Holder(std::move(pictures)) {}

    // Prepares every swatch for the base colour 0xRRGGBB (white for the eraser) and the size
    // (0.5, 1 or 1.5), releasing the previous ones.
    void Set_Swatchs(std::uint32_t baseColour, double size);
    // The prepared swatch k (an empty bitmap before Set_Swatchs).
    const classic::BitmapData& Prepared(int k) const;
    // Releases the prepared swatches and the swatch pictures.
    void Dispose_Swatches();

  private:
    void Release_Prepared();
    Swatch_Pictures Swatchs_Holder;
    std::array<classic::BitmapDataPtr, kSwatchCount> Swatchs_Draw_Holder{};
};
