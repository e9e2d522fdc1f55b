/*
 * Reads a JSON atlas description into a set of named regions on a texture. The text overload
 * parses and then passes the result to the JSON overload, which does the checking. A flaw in the
 * description as a whole ends the reading with no result, while a flaw in a single part is logged
 * and costs only that part.
 */
#include "platform/skeleton/atlas_description.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace skeleton {
namespace {

using nlohmann::json;

void logFlaw(std::string_view source, std::string_view what) {
    core::Log::error("skeleton atlas " + std::string(source.empty() ? "(unnamed)" : source) + ": " +
                     std::string(what));
}

// A number written as a number or as a string; nothing for anything else.
std::optional<double> number(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        std::size_t used = 0;
        // stod throws when the text does not begin with a number or the number is out of range;
        // both end as no value.
        try {
            double v = std::stod(s, &used);
            // The whole text must have been used: "12" is accepted, "12px" is not.
            if (used == s.size()) return v;
        } catch (...) {
        }
    }
    return std::nullopt;
}

// A missing key and a value that is not a string both give empty text, which the part loop treats
// as having no name.
std::string text(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<NamedAtlas> readAtlasDescription(std::shared_ptr<gpu::Texture> texture,
                                               const json& description,
                                               std::string_view sourceName) {
    if (!description.is_object()) {
        logFlaw(sourceName, "not an atlas description (the top is not an object)");
        return std::nullopt;
    }
    auto list = description.find("SubTexture");
    if (list == description.end() || !list->is_array()) {
        logFlaw(sourceName, "not an atlas description (no \"SubTexture\" list)");
        return std::nullopt;
    }
    // Checked before the page size is read from the texture below.
    if (!texture) {
        logFlaw(sourceName, "no picture");
        return std::nullopt;
    }
    NamedAtlas out;
    out.name = text(description, "name");
    out.imagePath = text(description, "imagePath");
    out.atlas = std::make_shared<gpu::TextureAtlas>(texture);
    const double pageWidth = texture->width(), pageHeight = texture->height();
    for (const json& entry : *list) {
        std::string name = entry.is_object() ? text(entry, "name") : std::string();
        if (name.empty()) {
            logFlaw(sourceName, "a part without a name is left out");
            continue;
        }
        auto x = number(entry, "x"), y = number(entry, "y");
        auto w = number(entry, "width"), h = number(entry, "height");
        bool whole = x && y && w && h;
        // The values are read only while `whole` is still true, so a missing one is never
        // dereferenced. Fractions, negatives and infinities fail here.
        for (auto v : {x, y, w, h})
            whole = whole && std::isfinite(*v) && *v == std::floor(*v) && *v >= 0;
        // `whole` comes first and guards the reads after it. Touching the edge is allowed: on a
        // page 256 wide, x 200 with width 56 fits and width 57 is left out.
        if (!whole || *w <= 0 || *h <= 0 || *x + *w > pageWidth || *y + *h > pageHeight) {
            logFlaw(sourceName,
                    "part '" + name + "' is not a rectangle inside the picture; left out");
            continue;
        }
        out.atlas->addRegion(name, {*x, *y, *w, *h});
    }
    // An empty list, or one whose parts were all left out, still gives an atlas, just without
    // regions.
    return out;
}

std::optional<NamedAtlas> readAtlasDescription(std::shared_ptr<gpu::Texture> texture,
                                               std::string_view descriptionText,
                                               std::string_view sourceName) {
    // With exceptions turned off, a parse error comes back as a discarded value, which is tested
    // next.
    json root = json::parse(descriptionText.begin(), descriptionText.end(), nullptr, false);
    if (root.is_discarded()) {
        logFlaw(sourceName, "not valid JSON");
        return std::nullopt;
    }
    return readAtlasDescription(std::move(texture), root, sourceName);
}

}  // namespace skeleton
