#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace assets {

// Parses XML text the way the application's documents are read: comments, processing
// instructions and the declaration are dropped, text is trimmed at both ends and
// whitespace-only text disappears. nullptr (with a reason) when the text is not well-formed
// or nests elements deeper than 256 levels.
std::shared_ptr<pugi::xml_document> parseXml(std::string_view text, std::string* error = nullptr);

// The canonical text of a node: no declaration, attributes in document order written as
// name="value", an element holding only text on one line, an empty element as <name/>, and
// elements with child elements indented by two spaces, one child per line. A document
// prints its elements one after the other.
std::string canonicalXml(const pugi::xml_node& node);

}  // namespace assets
