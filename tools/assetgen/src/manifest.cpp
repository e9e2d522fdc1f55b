/*
 * Turns JSON manifests into checked entries and works out which files each entry will make. The
 * folder loader feeds its files one by one through the parser into a single Manifest, then
 * compares the produced paths of all entries to refuse clashes. The parser lays each item over the
 * file's defaults, copies the common fields into the entry and leaves the other settings in its
 * params, where the rigged file names and the listing line look for them.
 */
#include "tools/assetgen/src/manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/src/rig.h"

namespace assetgen {
namespace {

// The strings here must agree with kindName, which maps the other way; a new Kind needs an entry
// in both. The match is exact and case-sensitive, and the exception for an unknown word gets its
// file and entry added by parseManifest.
Kind parseKind(const std::string& text) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"picture", Kind::Picture},     {"frames", Kind::Frames},
        {"jpeg", Kind::Jpeg},           {"sound", Kind::Sound},
        {"speech", Kind::Speech},       {"bitmapfont", Kind::BitmapFont},
        {"particles", Kind::Particles}, {"vector", Kind::VectorArt},
        {"film", Kind::Film},           {"rigged", Kind::Rigged},
        {"level", Kind::Level},         {"text", Kind::Text},
    };
    for (auto& [name, kind] : kinds)
        if (text == name) return kind;
    throw std::runtime_error("unknown kind \"" + text + "\"");
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a Kind without
// a name. The final return covers values outside the enum.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Picture:
            return "picture";
        case Kind::Frames:
            return "frames";
        case Kind::Jpeg:
            return "jpeg";
        case Kind::Sound:
            return "sound";
        case Kind::Speech:
            return "speech";
        case Kind::BitmapFont:
            return "bitmapfont";
        case Kind::Particles:
            return "particles";
        case Kind::VectorArt:
            return "vector";
        case Kind::Film:
            return "film";
        case Kind::Rigged:
            return "rigged";
        case Kind::Level:
            return "level";
        case Kind::Text:
            return "text";
    }
    return "?";
}

// Appends to what the Manifest already holds, which lets several files share one. On a throw, the
// entries parsed before the bad one stay in it.
void parseManifest(const std::string& text, const std::string& sourceName, Manifest& into) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(sourceName + ": " + e.what());
    }
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array())
        throw std::runtime_error(sourceName + ": expected an object with an \"assets\" array");
    // Shared defaults of the file ("defaults": {"folder": ..., "atlas": ..., "format": ...}).
    const nlohmann::json defaults = doc.value("defaults", nlohmann::json::object());
    for (const auto& item : doc["assets"]) {
        nlohmann::json merged = defaults;
        // The item wins over the defaults key by key, and only at the top level: an item with its
        // own "draw" object replaces a default "draw" whole rather than mixing the two.
        merged.update(item);
        Entry e;
        e.source = sourceName;
        try {
            e.folder = merged.at("folder").get<std::string>();
            e.name = merged.at("name").get<std::string>();
            e.kind = parseKind(merged.at("kind").get<std::string>());
            // Only these two kinds take an atlas, so a default atlas for the file doesn't touch
            // its sounds or films. Code that tests for a non-empty atlas relies on this.
            if (e.kind == Kind::Picture || e.kind == Kind::Frames)
                e.atlas = merged.value("atlas", std::string());
            if (merged.contains("size")) {
                e.width = merged["size"].at(0).get<int>();
                e.height = merged["size"].at(1).get<int>();
            }
            e.count = merged.value("count", 0);
            e.format = merged.value("format", std::string("wav"));
            // A text entry reuses the format field for its file extension, which producedFiles
            // appends after the dot. It has no default, so a missing "ext" throws here.
            if (e.kind == Kind::Text) {
                e.format = merged.at("ext").get<std::string>();
                if (!merged.at("lines").is_array())
                    throw std::runtime_error("a text entry needs its \"lines\"");
            }
        } catch (const std::exception& ex) {
            throw std::runtime_error(sourceName + ": entry " + item.dump() + ": " + ex.what());
        }
        const bool needsSize = e.kind == Kind::Picture || e.kind == Kind::Frames ||
                               e.kind == Kind::Jpeg || e.kind == Kind::BitmapFont ||
                               e.kind == Kind::VectorArt || e.kind == Kind::Film;
        // Width and height start at 0, so an entry of these kinds that gives no size fails here
        // too.
        if (needsSize && (e.width <= 0 || e.height <= 0 || e.width > 4096 || e.height > 4096))
            throw std::runtime_error(sourceName + ": " + e.name +
                                     ": size must be 1..4096 on both sides");
        if (e.kind == Kind::Frames && (e.count <= 0 || e.count > 99))
            throw std::runtime_error(sourceName + ": " + e.name + ": frames need a count of 1..99");
        if ((e.kind == Kind::Sound || e.kind == Kind::Speech) && e.format != "wav" &&
            e.format != "mp3")
            throw std::runtime_error(sourceName + ": " + e.name + ": format must be wav or mp3");
        if (e.kind == Kind::Text &&
            (e.format.empty() || e.format.find_first_of("/.") != std::string::npos))
            throw std::runtime_error(sourceName + ": " + e.name +
                                     ": ext must be a plain extension");
        // Any ".." in the folder is refused, even within a longer name such as "a..b", and so is a
        // leading slash. The name may not hold a slash, so subfolders belong in the folder field.
        if (e.folder.empty() || e.folder.find("..") != std::string::npos ||
            e.folder.front() == '/' || e.name.empty() || e.name.find('/') != std::string::npos)
            throw std::runtime_error(sourceName + ": " + e.name +
                                     ": folder and name must stay inside the pack");
        // Only these three keys are removed. Others that were also copied into fields, such as
        // size and count, remain in params. This has to come after the reads above, since the move
        // empties the merged object.
        merged.erase("folder");
        merged.erase("name");
        merged.erase("kind");
        e.params = std::move(merged);
        into.entries.push_back(std::move(e));
    }
}

Manifest loadManifestFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
    // A directory iterator gives files in no fixed order; sorting makes the entry order, and which
    // clash is reported first, repeatable.
    std::sort(files.begin(), files.end());
    Manifest m;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        parseManifest(ss.str(), path.filename().string(), m);
    }
    // One asset name per folder and kind family: a duplicate would silently overwrite.
    std::set<std::string> seen;
    // Whole paths are compared, not names: a picture without an atlas and a bitmap font, both
    // called "x" in one folder, clash because each makes x.png.
    for (const auto& e : m.entries) {
        for (const auto& file : producedFiles(e)) {
            if (!e.atlas.empty() && file.ends_with(".xml")) continue;  // shared by the atlas
            // Entries of one atlas all report the same sheet, so its repetition is expected.
            if (!e.atlas.empty() && file.ends_with("/" + e.atlas + ".png")) continue;
            if (!seen.insert(file).second)
                throw std::runtime_error(e.source + ": " + file + " is made twice");
        }
    }
    return m;
}

// The load check depends on these paths, so a kind that starts writing another file must list it
// here for clashes to be noticed.
std::vector<std::string> producedFiles(const Entry& e) {
    const std::string base = e.folder + "/";
    switch (e.kind) {
        case Kind::Picture:
        case Kind::Frames:
            if (!e.atlas.empty()) return {base + e.atlas + ".png", base + e.atlas + ".xml"};
            if (e.kind == Kind::Picture) return {base + e.name + ".png"};
            {
                std::vector<std::string> out;
                char buf[16];
                for (int i = 1; i <= e.count; ++i) {
                    // Numbering starts at 1 and is padded to two digits, which suits the limit of
                    // 99: "run" with a count of 3 gives run01.png, run02.png and run03.png.
                    std::snprintf(buf, sizeof buf, "%02d", i);
                    out.push_back(base + e.name + buf + ".png");
                }
                return out;
            }
        case Kind::Jpeg:
            return {base + e.name + ".jpg"};
        case Kind::Sound:
        case Kind::Speech:
            return {base + e.name + "." + e.format};
        case Kind::BitmapFont:
            return {base + e.name + ".fnt", base + e.name + ".png"};
        case Kind::Particles:
            return {base + e.name + ".pex"};
        case Kind::VectorArt:
            return {base + e.name + ".svg"};
        case Kind::Film:
            return {base + e.name + ".flv"};
        case Kind::Rigged: {
            // Skeleton and texture each have a .json, so their two base names must differ; equal
            // ones would make the entry clash with itself in loadManifestFolder.
            const std::string texture = base + riggedTextureName(e.name, e.params);
            return {base + riggedSkeletonName(e.name, e.params) + ".json", texture + ".png",
                    texture + ".json"};
        }
        case Kind::Level:
            return {base + e.name + ".xml"};
        case Kind::Text:
            return {base + e.name + "." + e.format};
    }
    return {};
}

// Columns are separated by tabs, and those after the kind appear only when they apply, so a reader
// should go by prefixes such as "atlas=" rather than by position.
std::string describe(const Entry& e) {
    std::ostringstream out;
    out << e.folder << "\t" << e.name << "\t" << kindName(e.kind);
    if (e.width > 0) out << "\t" << e.width << "x" << e.height;
    if (e.kind == Kind::Frames) out << "\tx" << e.count;
    if (!e.atlas.empty()) out << "\tatlas=" << e.atlas;
    if (e.kind == Kind::Sound || e.kind == Kind::Speech) out << "\t" << e.format;
    if (e.params.contains("draw"))
        out << "\tdraw=" << e.params["draw"].value("painter", std::string("?"));
    if (e.params.contains("say")) out << "\tsay=\"" << e.params["say"].get<std::string>() << "\"";
    if (e.params.contains("sound") && e.params["sound"].contains("preset"))
        out << "\tsound=" << e.params["sound"]["preset"].get<std::string>();
    return out.str();
}

}  // namespace assetgen
