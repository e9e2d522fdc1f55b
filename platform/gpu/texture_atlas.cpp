/*
 * Turns an XML or JSON description into named views of one texture. Both readers parse the text,
 * find the list of entries, check each one and pass the good ones to addRegion, which cuts the
 * view and files it by name. Lookups then read the sorted map, by exact name or by prefix. The
 * imagePath functions parse the text on their own and need no texture, so a caller can learn which
 * picture to load before building the atlas.
 */
#include "platform/gpu/texture_atlas.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/core/log.h"

namespace gpu {
namespace {

void logBroken(std::string_view sourceName, std::string_view what) {
    core::Log::error("texture atlas " + std::string(sourceName.empty() ? "(unnamed)" : sourceName) +
                     ": " + std::string(what));
}

// Leaves `out` as it was when the key is missing or its text does not start with a number, and
// callers rely on that for optional fields. Text after the number is ignored, so "12px" reads as
// 12.
bool readNumber(const nlohmann::json& obj, const char* key, double& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (it->is_number()) {
        out = it->get<double>();
        return true;
    }
    if (it->is_string()) {
        try {
            out = std::stod(it->get<std::string>());
            // std::stod throws on text without a number and on one out of range; both count as a
            // missing value.
            return true;
        } catch (...) {
            return false;
        }
    }
    return false;
}

// Takes the first holder whose SubTexture is an array and passes over one where it is something
// else. The result points into `root`, which must outlive it.
const nlohmann::json* findSubTextures(const nlohmann::json& root) {
    if (!root.is_object()) return nullptr;
    for (const char* holder : {"", "TextureAtlas", "ATLAS"}) {
        const nlohmann::json* obj = &root;
        if (*holder) {
            auto it = root.find(holder);
            if (it == root.end() || !it->is_object()) continue;
            obj = &*it;
        }
        auto st = obj->find("SubTexture");
        if (st != obj->end() && st->is_array()) return &*st;
    }
    return nullptr;
}

}  // namespace

bool TextureAtlas::isXmlAtlas(std::string_view xmlText) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return false;
    return std::string_view(doc.document_element().name()) == "TextureAtlas";
}

// The root element's name is not checked here, so a caller that cares asks isXmlAtlas first. An
// attribute that is present but empty gives an empty string, not nullopt.
std::optional<std::string> TextureAtlas::imagePathOfXml(std::string_view xmlText) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return std::nullopt;
    pugi::xml_attribute a = doc.document_element().attribute("imagePath");
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::optional<std::string> TextureAtlas::imagePathOfJson(std::string_view jsonText) {
    // The last argument turns exceptions off; broken text gives a discarded value instead.
    auto root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    // Within one holder "imagePath" wins over "image", and a value that is not a string is passed
    // over. "meta" is searched for the picture's name only; findSubTextures does not look there.
    for (const char* holder : {"", "TextureAtlas", "ATLAS", "meta"}) {
        const nlohmann::json* obj = &root;
        if (*holder) {
            auto it = root.find(holder);
            if (it == root.end() || !it->is_object()) continue;
            obj = &*it;
        }
        for (const char* key : {"imagePath", "image"}) {
            auto p = obj->find(key);
            if (p != obj->end() && p->is_string()) return p->get<std::string>();
        }
    }
    return std::nullopt;
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture,
                                                    std::string_view xmlText,
                                                    std::string_view sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!ok) {
        logBroken(sourceName, std::string("not readable XML: ") + ok.description());
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "TextureAtlas") {
        logBroken(sourceName, "the root element is not TextureAtlas");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    for (pugi::xml_node st : root.children("SubTexture")) {
        std::string name = st.attribute("name").value();
        // A missing attribute reads as 0, so an XML entry without x sits at the left edge, whereas
        // fromJson skips such an entry.
        Rect region{st.attribute("x").as_double(), st.attribute("y").as_double(),
                    st.attribute("width").as_double(), st.attribute("height").as_double()};
        if (name.empty() || region.width < 0 || region.height < 0) {
            logBroken(sourceName, "skipped a broken entry \"" + name + "\"");
            continue;
        }
        std::optional<Rect> frame;
        // A frame needs both sides; its offsets may be missing and then count as 0.
        if (st.attribute("frameWidth") && st.attribute("frameHeight")) {
            frame = Rect{st.attribute("frameX").as_double(), st.attribute("frameY").as_double(),
                         st.attribute("frameWidth").as_double(),
                         st.attribute("frameHeight").as_double()};
        }
        atlas->addRegion(name, region, frame);
    }
    return atlas;
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromJson(std::shared_ptr<Texture> texture,
                                                     std::string_view jsonText,
                                                     std::string_view sourceName) {
    auto root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        logBroken(sourceName, "not readable JSON");
        return nullptr;
    }
    const nlohmann::json* list = findSubTextures(root);
    if (list == nullptr) {
        logBroken(sourceName, "no SubTexture list");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    for (const nlohmann::json& st : *list) {
        std::string name;
        if (st.is_object()) {
            auto n = st.find("name");
            if (n != st.end() && n->is_string()) name = n->get<std::string>();
        }
        Rect region;
        // The checks stop at the first failure. An entry that is not an object has no name by now,
        // so readNumber is not reached for it.
        bool ok = !name.empty() && readNumber(st, "x", region.x) && readNumber(st, "y", region.y) &&
                  readNumber(st, "width", region.width) &&
                  readNumber(st, "height", region.height) && region.width >= 0 &&
                  region.height >= 0;
        if (!ok) {
            logBroken(sourceName, "skipped a broken entry \"" + name + "\"");
            continue;
        }
        std::optional<Rect> frame;
        Rect f;
        if (readNumber(st, "frameWidth", f.width) && readNumber(st, "frameHeight", f.height)) {
            // The results are ignored on purpose: without an offset, f keeps its initial one.
            readNumber(st, "frameX", f.x);
            readNumber(st, "frameY", f.y);
            frame = f;
        }
        atlas->addRegion(name, region, frame);
    }
    return atlas;
}

void TextureAtlas::addRegion(const std::string& name, Rect region, std::optional<Rect> frame) {
    auto t = Texture::sub(texture_, region, frame);
    // Texture::sub gives null when the atlas has no texture; nothing is stored then, so getTexture
    // cannot find an entry holding null.
    if (!t) return;
    t->name = name;
    // A repeated name replaces the earlier entry. Whoever already holds the old texture keeps it.
    entries_[name] = std::move(t);
}

void TextureAtlas::removeRegion(const std::string& name) {
    entries_.erase(name);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // The map is sorted, so names sharing a prefix stand together: for "walk_" among "run",
    // "walk_1", "walk_2" and "wave", the loop starts at "walk_1" and stops at "wave". The order is
    // by character, which puts "walk_10" before "walk_2"; numbered frames need leading zeros to
    // come out in sequence.
    for (auto it = entries_.lower_bound(std::string(prefix)); it != entries_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->second);
    }
    return out;
}

// Walks the map just as getTextures does, so for the same prefix and an unchanged atlas the two
// lists match index by index.
std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = entries_.lower_bound(std::string(prefix)); it != entries_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

}  // namespace gpu
