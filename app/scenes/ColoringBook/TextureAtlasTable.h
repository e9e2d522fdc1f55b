#pragma once
// The name table of one picture sheet, read from its texture-atlas XML file.
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classic/bitmap_data.h"

struct AtlasRectangle {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasEntry {
    std::string name;
    std::optional<AtlasRectangle> rectangle;  // none: the whole picture
};

// Reads the entries of an atlas document: every child element of the root element (whatever
// either is called), in document order, that carries all of the attributes name, x, y, width
// and height; an element missing any of them is skipped, further attributes are ignored.
// The four numbers are read as 32-bit whole numbers (AtlasNumber).
std::vector<AtlasEntry> ReadAtlasTable(const pugi::xml_document& document);

// One number of an atlas entry: the fraction cut toward zero; a value that is not a number
// (or lies outside the 32-bit range) reads as 0. Leading and trailing blanks are allowed.
int AtlasNumber(std::string_view text);

// The largest picture an entry may give, as the classic runtime's bitmaps allow: at most
// 8192 pixels a side and 16,777,216 pixels in all. An atlas file asking for more (a broken
// or hostile file) would otherwise make the program try to allocate gigabytes.
constexpr int kLargestAtlasSide = 8192;
constexpr long long kLargestAtlasArea = 16777216;
bool AtlasPictureTooLarge(const AtlasRectangle& rectangle);

// The picture of an entry cut out of its sheet as a new transparent bitmap: the entry's
// rectangle, or the whole sheet for an entry without one; what lies outside the sheet (or all
// of it when the sheet is missing) stays transparent. Null when the rectangle is empty or
// larger than the limits above.
classic::BitmapDataPtr CutAtlasPicture(const AtlasEntry& entry, const classic::BitmapData* sheet);
