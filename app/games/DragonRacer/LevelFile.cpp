/*
 * Turns a parsed level document into a list of tiles and answers lookups on them by name. read()
 * gathers the name and text pairs of each tile, splits its object list and refuses a document that
 * cannot make a race. Later lookups go through text(), and whole() and real() convert what it
 * finds, so a misspelt name gives 0 rather than an error.
 */
#include "games/DragonRacer/LevelFile.h"

#include <cmath>
#include <cstdlib>

#include "common/WholeNumber.h"
#include "platform/core/log.h"

namespace {

// Lives as long as the program, so text() can return a reference even when the name is absent.
const std::string kEmpty;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

const std::string& LevelFile::Tile::text(std::string_view name) const {
    for (const auto& [key, value] : values)
        if (key == name) return value;
    return kEmpty;
}

int LevelFile::Tile::whole(std::string_view name) const {
    return readWhole(text(name));
}

double LevelFile::Tile::real(std::string_view name) const {
    return readReal(text(name));
}

double LevelFile::readReal(std::string_view text) {
    // Blanks around the number are allowed, as a number conversion of text allows them;
    // anything else that is not part of the number makes the whole text unreadable.
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return 0;
    const std::string number(text.substr(begin, end - begin));
    // Keeps out forms that strtod would accept, such as "0x10", "inf" and "nan".
    if (number.find_first_not_of("0123456789+-.eE") != std::string::npos) return 0;
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // The whole text must be consumed: "1.2.3" stops after 1.2 and gives 0, and "1e999" overflows
    // to infinity and gives 0 too.
    if (stop != number.c_str() + number.size() || !std::isfinite(value)) return 0;
    return value;
}

int LevelFile::readWhole(std::string_view text) {
    return wholeNumber(readReal(text));
}

std::vector<std::string> LevelFile::split(const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::size_t start = 0;
    // "a,,b" gives "a", "" and "b", and a trailing comma adds an empty last piece.
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

std::optional<LevelFile> LevelFile::read(const std::shared_ptr<pugi::xml_document>& doc,
                                         std::string_view name) {
    const std::string label(name);
    if (!doc) {
        core::Log::error("DragonRacer: level file " + label +
                         " is missing; the level cannot be built");
        return std::nullopt;
    }
    LevelFile file;
    bool hasBase = false;
    const pugi::xml_node root = doc->document_element();
    for (pugi::xml_node node : root.children("tile")) {
        Tile tile;
        // Attributes go in before child elements, so an attribute wins over a child of the same
        // name.
        for (pugi::xml_attribute attribute : node.attributes())
            tile.values.emplace_back(attribute.name(), attribute.value());
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element)
                tile.values.emplace_back(child.name(), child.child_value());
        tile.objects_ = split(tile.text("tileObjects"));
        // The match is exact and the pieces are untrimmed, so " base" after a comma does not
        // count.
        for (const std::string& piece : tile.objects_) hasBase = hasBase || piece == "base";
        file.tiles_.push_back(std::move(tile));
    }
    if (file.tiles_.empty()) {
        core::Log::error("DragonRacer: level file " + label +
                         " holds no tile; the level cannot be built");
        return std::nullopt;
    }
    if (!hasBase) {
        core::Log::error(
            "DragonRacer: level file " + label +
            " has no \"base\" tile, so a lap could never end; the level cannot be built");
        return std::nullopt;
    }
    return file;
}
