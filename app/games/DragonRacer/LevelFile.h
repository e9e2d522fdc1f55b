#pragma once
// A race level as read from its file: the `tile` elements of the root, in document order.
// Every value is text, from an attribute of the tile or from its child element of that name;
// an absent one reads as the empty text. Numbers are read from that text: an empty or
// unreadable text reads as 0, a whole number is truncated toward zero.
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

class LevelFile {
  public:
    struct Tile {
        // Attribute or child-element texts by name, in the file's order; the first wins.
        std::vector<std::pair<std::string, std::string>> values;

        const std::string& text(std::string_view name) const;
        int whole(std::string_view name) const;
        double real(std::string_view name) const;
        // `tileObjects` split at every ","; the pieces are not trimmed. Empty: none.
        const std::vector<std::string>& objects() const { return objects_; }

      private:
        friend class LevelFile;
        std::vector<std::string> objects_;
    };

    // Reads the tiles of a parsed level file. Refuses (nullopt, logged with `name`) a missing
    // file, one without `tile` elements and one whose tiles place no "base": a race on it
    // could never start or finish.
    static std::optional<LevelFile> read(const std::shared_ptr<pugi::xml_document>& doc,
                                         std::string_view name);

    // `lastTile`: how many tiles the file holds.
    int lastTile() const { return static_cast<int>(tiles_.size()); }
    const Tile& tile(int index) const { return tiles_[static_cast<std::size_t>(index)]; }

    // The number rules, exposed for the tests.
    static double readReal(std::string_view text);
    static int readWhole(std::string_view text);
    static std::vector<std::string> split(const std::string& text);

  private:
    std::vector<Tile> tiles_;
};
