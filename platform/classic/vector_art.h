#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/classic/display_object.h"

namespace classic {

// Built-in vector art: SVG documents registered by class name. An instance is a sprite
// whose children mirror the document's <g id="..."> groups (nested groups become nested
// children), each placed at the top-left corner of what it draws, named by its id, and
// drawable, hit-testable and colour-transformable on its own. A group with named groups
// inside draws through them only.
class VectorArt {
  public:
    // False (logged) when the bytes are not an SVG document librsvg can read.
    static bool registerSvg(const std::string& className, std::span<const std::uint8_t> svg);
    static bool has(const std::string& className);
    // A new instance, or null (logged) when no such class is registered.
    static std::shared_ptr<DisplayObjectContainer> create(const std::string& className);
    static void unregisterAll();
};

}  // namespace classic
