#pragma once
// The coloring book's captions: a word in the built-in "Kinghorn" in yellow with a thin
// black outer glow, drawn into a bitmap.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/classic/bitmap.h"
#include "platform/classic/filters.h"

class CB_Text_Maker {
  public:
    static constexpr std::uint32_t kTextColour = 0xFDFF00;

    // A new bitmap at (0, 0) with the caption "  " + text + " " at size TF_Size x SF, 6 units
    // wider and taller than its text field; smoothing off (the screens switch it on). Only
    // the text and the size take effect: the colour, font name and glow colour are ignored.
    std::shared_ptr<classic::Bitmap> Create_a_Word(const std::string& The_Text,
                                                   std::uint32_t The_Color,
                                                   const std::string& T_Font, double TF_Size,
                                                   std::uint32_t Glow);

    classic::GlowFilter filter;  // the glow of the last caption
};
