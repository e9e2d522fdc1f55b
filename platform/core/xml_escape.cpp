/*
 * Escapes text for XML in one pass over its bytes, appending to a string the caller passes in;
 * xmlEscape runs that same pass into a fresh string.
 */
#include "platform/core/xml_escape.h"

namespace core {
namespace {

std::string_view reference(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&apos;";
        case '\n':
            return "&#xA;";
        case '\r':
            return "&#xD;";
        case '\t':
            return "&#x9;";
        default:
            return {};
    }
}

}  // namespace

void appendXmlEscaped(std::string& out, std::string_view text, std::string_view special) {
    for (char c : text) {
        std::string_view ref =
            special.find(c) == std::string_view::npos ? std::string_view{} : reference(c);
        // References already in the input are not recognised: with '&' listed, "&lt;" comes out as
        // "&amp;lt;", so text must be escaped once only.
        if (ref.empty())
            out += c;
        else
            out += ref;
    }
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendXmlEscaped(out, text, kXmlMarkup);
    return out;
}

}  // namespace core
