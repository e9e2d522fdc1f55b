#pragma once
// The storybook's text and, for each page, the recipe of its picture.
#include <array>
#include <string_view>

namespace storygen {

struct StoryPage {
    std::string_view text;  // words separated by single blanks, punctuation attached
    // The picture: drawing steps separated by ';', each "kind arguments..." (see pictures.cpp).
    std::string_view picture;
};

inline constexpr int kPageCount = 37;
extern const std::array<StoryPage, kPageCount> kStory;

}  // namespace storygen
