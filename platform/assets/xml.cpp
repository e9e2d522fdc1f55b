#include "platform/assets/xml.h"

#include <vector>

#include "platform/core/xml_escape.h"

namespace assets {
namespace {

// The canonical form escapes only what would change the reading: in text &, < and >; in
// attribute values &, < and the quote, and the whitespace characters attribute-value
// normalisation would otherwise turn into spaces.
void escapeText(std::string& out, std::string_view text) {
    core::appendXmlEscaped(out, text, "&<>");
}

void escapeAttribute(std::string& out, std::string_view text) {
    core::appendXmlEscaped(out, text, "&<\"\n\r\t");
}

bool isText(const pugi::xml_node& n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

void write(std::string& out, const pugi::xml_node& node, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (isText(node)) {
        out += indent;
        escapeText(out, node.value());
        return;
    }
    if (node.type() != pugi::node_element) return;
    out += indent;
    out += '<';
    out += node.name();
    for (const auto& a : node.attributes()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        escapeAttribute(out, a.value());
        out += '"';
    }
    std::vector<pugi::xml_node> children;
    for (const auto& c : node.children()) {
        if (isText(c) || c.type() == pugi::node_element) children.push_back(c);
    }
    if (children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    if (children.size() == 1 && isText(children.front())) {
        escapeText(out, children.front().value());
    } else {
        for (const auto& c : children) {
            out += '\n';
            write(out, c, depth + 1);
        }
        out += '\n';
        out += indent;
    }
    out += "</";
    out += node.name();
    out += '>';
}

// Deeper documents are refused: no asset nests like that, and everything that walks a
// document by recursion (the canonical text among them, whose indentation also grows with
// the depth) stays within the stack and a bounded size.
constexpr int kMaxDepth = 256;

struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && depth() >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<pugi::xml_document> parseXml(std::string_view text, std::string* error) {
    auto doc = std::make_shared<pugi::xml_document>();
    auto result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_trim_pcdata,
                         pugi::encoding_auto);
    if (!result) {
        if (error)
            *error =
                std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    if (!doc->document_element()) {
        if (error) *error = "no root element";
        return nullptr;
    }
    DepthCheck check;
    doc->traverse(check);
    if (check.tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    return doc;
}

std::string canonicalXml(const pugi::xml_node& node) {
    std::string out;
    if (node.type() == pugi::node_document) {
        bool first = true;
        for (const auto& c : node.children()) {
            if (c.type() != pugi::node_element) continue;
            if (!first) out += '\n';
            write(out, c, 0);
            first = false;
        }
        return out;
    }
    write(out, node, 0);
    return out;
}

}  // namespace assets
