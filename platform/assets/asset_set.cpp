/*
 * Loads files into a set of textures, atlases, sounds, XML and JSON documents and looks them up by
 * name. enqueue() sorts addresses by extension into a queue; loadQueue() starts a fetch for each
 * entry, whose decoder fills a Decoded, and registers step() with the load pump. step() applies
 * the files strictly in queue order, and finish() then builds the atlases and fonts, which need
 * the pictures in place. The pump's callback holds only weak pointers, so a pending load does not
 * keep a destroyed set alive.
 */
#include "platform/assets/asset_set.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/assets/fetch.h"
#include "platform/assets/json.h"
#include "platform/assets/load_pump.h"
#include "platform/assets/picture_codec.h"
#include "platform/assets/xml.h"
#include "platform/core/log.h"
#include "platform/files/folder.h"
#include "platform/files/names.h"

#if __has_include("platform/gpu/bitmap_font.h")
#include "platform/gpu/bitmap_font.h"
#define VARDEL2_HAS_BITMAP_FONTS 1
#endif

namespace assets {
namespace {

enum class Kind { Picture, Xml, Json, Sound, Unknown };

// Expects the extension with its dot and in lower case; ".PNG" would give Unknown.
Kind kindOfExtension(const std::string& ext) {
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return Kind::Picture;
    if (ext == ".xml" || ext == ".fnt" || ext == ".pex") return Kind::Xml;
    if (ext == ".json") return Kind::Json;
    if (ext == ".mp3" || ext == ".wav" || ext == ".ogg") return Kind::Sound;
    return Kind::Unknown;
}

// Orders names without regard to case and falls back to plain byte order when they differ only in
// case. So "a1" comes before "B1", and "A" before "a" without the two counting as equal; equal
// names end up side by side, as std::unique needs in getTextureNames().
bool lessByName(const std::string& a, const std::string& b) {
    // The parameter type turns a negative char, as in a UTF-8 name, into a value that tolower()
    // accepts.
    auto lower = [](unsigned char c) { return std::tolower(c); };
    bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                             [&](char x, char y) { return lower(x) < lower(y); });
    bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

// substr() stops at the end of the string, so one shorter than the prefix compares unequal; an
// empty prefix matches every string.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Gives an empty pointer for an unknown name. The maps compare with std::less<>, so a string_view
// is looked up without building a std::string.
template <typename Map>
auto find(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// What a worker made of one file.
struct Decoded {
    std::optional<core::Image> picture;
    std::string text;  // XML and JSON
    std::shared_ptr<pugi::xml_document> xml;
    std::shared_ptr<nlohmann::json> json;
    std::shared_ptr<const sound::Sound> sound;
};

struct Entry {
    std::string address;
    std::string name;
    Kind kind;
};

// When apply() gets it, a null fetch means that the address was refused. The decoder writes into
// the shared Decoded, which stays in place when the FileLoad moves.
struct FileLoad {
    Entry entry;
    std::shared_ptr<Fetch> fetch;
    std::shared_ptr<Decoded> decoded;
};

}  // namespace

// Lives apart from AssetSet so that step() can hold on to it while a callback destroys the set.
struct AssetSet::State : std::enable_shared_from_this<AssetSet::State> {
    std::string label;                   // the set's name in warnings
    std::vector<std::string> addresses;  // as given to enqueue, for describe()
    double scale = 1;
    bool mipmaps = false;
    std::vector<Entry> queue;
    std::map<std::string, std::shared_ptr<gpu::Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<gpu::TextureAtlas>, std::less<>> atlases;
    std::map<std::string, std::shared_ptr<const sound::Sound>, std::less<>> sounds;
    std::map<std::string, std::shared_ptr<pugi::xml_document>, std::less<>> xmls;
    std::map<std::string, std::shared_ptr<nlohmann::json>, std::less<>> objects;

    // One loadQueue() call.
    struct Load {
        std::vector<FileLoad> files;
        // Index of the next file to apply; those before it are dealt with, whether stored or
        // skipped.
        std::size_t applied = 0;
        Progress progress;
        // 0 stands for not registered with the pump; cancelLoads() tests this before it removes
        // the load.
        int pumpId = 0;
        bool cancelled = false;
        // Atlas descriptions and fonts wait for the pictures of the same load.
        std::vector<std::pair<std::string, std::string>> atlasXml, atlasJson, fonts;
    };
    // Holds more than one when loadQueue() is called again before an earlier load has ended.
    std::vector<std::shared_ptr<Load>> loads;

    bool step(const std::shared_ptr<Load>& load);
    void apply(Load& load, FileLoad& file);
    void finish(Load& load);
    void cancelLoads();
};

namespace {

// The decoder returns an empty string for success and the reason otherwise. It shares ownership of
// out and has its own copies of kind and name, so it does not depend on the Entry, which is moved
// after the fetch has started.
std::shared_ptr<Fetch> startFetch(const Entry& entry, const std::shared_ptr<Decoded>& out) {
    auto address = resolveAddress(entry.address);
    if (!address) return nullptr;
    Kind kind = entry.kind;
    std::string name = entry.name;
    return Fetch::start(*address,
                        [out, kind, name](std::vector<std::uint8_t>&& bytes) -> std::string {
                            std::string error;
                            switch (kind) {
                                case Kind::Picture:
                                    out->picture = decodePicture(bytes, &error);
                                    return out->picture ? "" : error;
                                case Kind::Xml:
                                    out->text.assign(bytes.begin(), bytes.end());
                                    out->xml = parseXml(out->text, &error);
                                    return out->xml ? "" : "not well-formed XML: " + error;
                                case Kind::Json:
                                    out->text.assign(bytes.begin(), bytes.end());
                                    out->json = parseJson(out->text, &error);
                                    return out->json ? "" : error;
                                case Kind::Sound:
                                    out->sound = sound::Sound::decode(bytes, name);
                                    return out->sound ? "" : "cannot decode the sound";
                                case Kind::Unknown:
                                    break;
                            }
                            return "unknown kind of file";
                        });
}

// Accepts SubTexture at the top or one level down, under TextureAtlas or ATLAS. Other JSON, arrays
// included, is stored as plain data.
bool isJsonAtlas(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    if (j.contains("SubTexture")) return true;
    for (const char* key : {"TextureAtlas", "ATLAS"}) {
        if (j.contains(key) && j[key].is_object() && j[key].contains("SubTexture")) return true;
    }
    return false;
}

}  // namespace

// True asks the pump to call again, false ends the callback. The loop stops at the first fetch
// that is not ready, even if later ones are, so that of two files with the same name and kind the
// later in the queue wins on every run.
bool AssetSet::State::step(const std::shared_ptr<Load>& load) {
    auto keep = shared_from_this();  // a progress callback may destroy the set
    const bool budgeted = loadsFollowVirtualTime();
    std::size_t appliedThisFrame = 0;
    while (!load->cancelled && load->applied < load->files.size()) {
        // The count is compared before it is raised: with a limit of 3, the counts 0, 1 and 2 pass
        // and the fourth round returns, leaving the rest to the next call.
        if (budgeted && appliedThisFrame++ == kHeadlessFilesPerFrame) return true;
        FileLoad& file = load->files[load->applied];
        if (file.fetch && !file.fetch->readyOnThisFrame()) return true;
        // Skipped files count too, so a load with bad files still reaches its end.
        ++load->applied;
        apply(*load, file);
        // Released here so that a long load does not hold on to the data of files it has already
        // applied.
        file.fetch.reset();
        file.decoded.reset();
        // The last file does not report here: with four files the calls are 0.25, 0.5 and 0.75,
        // and 1.0 follows only once finish() has built the atlases and fonts.
        if (load->applied < load->files.size() && load->progress) {
            auto progress = load->progress;  // the callback may purge the set
            progress(static_cast<double>(load->applied) / static_cast<double>(load->files.size()));
        }
    }
    // A progress callback may have purged the set; finish() must not fill it again then.
    if (load->cancelled) return false;
    finish(*load);
    // The load leaves the list before the last callback, so there isLoading() is already false
    // unless another load runs, and the callback may start a new load or purge the set.
    load->pumpId = 0;
    std::erase(loads, load);
    if (load->progress) load->progress(1.0);
    return false;
}

// Stores one file under its name, replacing an earlier one of the same kind. A failure is logged
// and only that file is left out.
void AssetSet::State::apply(Load& load, FileLoad& file) {
    const Entry& e = file.entry;
    if (!file.fetch) {
        core::Log::error("assets: skipped '" + e.address + "': refused address");
        return;
    }
    if (!file.fetch->error.empty()) {
        core::Log::error("assets: skipped '" + e.address + "': " + file.fetch->error);
        return;
    }
    Decoded& d = *file.decoded;
    switch (e.kind) {
        case Kind::Picture: {
            auto texture = gpu::Texture::fromImage(std::move(*d.picture));
            texture->name = e.name;
            if (textures.count(e.name))
                core::Log::debug("assets: texture '" + e.name + "' replaced");
            textures[e.name] = std::move(texture);
            break;
        }
        case Kind::Xml: {
            std::string root = d.xml->document_element().name();
            // An atlas description is not stored as a document here; finish() does that only if
            // its picture is missing. A font's document is stored at once and its text queued for
            // finish() as well.
            if (root == "TextureAtlas") {
                load.atlasXml.emplace_back(e.name, std::move(d.text));
            } else {
                if (root == "font") load.fonts.emplace_back(e.name, d.text);
                if (xmls.count(e.name)) core::Log::debug("assets: XML '" + e.name + "' replaced");
                xmls[e.name] = d.xml;
            }
            break;
        }
        case Kind::Json:
            if (isJsonAtlas(*d.json)) {
                load.atlasJson.emplace_back(e.name, std::move(d.text));
            } else {
                if (objects.count(e.name))
                    core::Log::debug("assets: object '" + e.name + "' replaced");
                objects[e.name] = d.json;
            }
            break;
        case Kind::Sound:
            if (sounds.count(e.name)) core::Log::debug("assets: sound '" + e.name + "' replaced");
            sounds[e.name] = d.sound;
            break;
        case Kind::Unknown:
            break;
    }
}

// Atlases are built before fonts because a font's page picture may be a region of an atlas. The
// search covers the whole set, so a picture from an earlier load serves as well.
void AssetSet::State::finish(Load& load) {
    auto makeAtlas = [&](const std::string& name, const std::string& text, bool json) {
        auto picture = find(textures, name);
        std::string pictureName = name;
        if (!picture) {
            // The picture with the atlas's own name wins; the path written inside the description
            // is read only when there is none.
            auto path = json ? gpu::TextureAtlas::imagePathOfJson(text)
                             : gpu::TextureAtlas::imagePathOfXml(text);
            if (path) {
                pictureName = nameOfAddress(*path);
                picture = find(textures, pictureName);
            }
        }
        if (!picture) {
            core::Log::error("assets: the atlas '" + name +
                             "' has no picture of the same name; kept as data only");
            if (json) {
                objects[name] = parseJson(text);
            } else {
                xmls[name] = parseXml(text);
            }
            return;
        }
        auto atlas = json ? gpu::TextureAtlas::fromJson(picture, text, name)
                          : gpu::TextureAtlas::fromXml(picture, text, name);
        if (!atlas) return;  // logged by the atlas reader
        if (atlases.count(name)) core::Log::debug("assets: atlas '" + name + "' replaced");
        atlases[name] = atlas;
        // The sheet is now reached through its atlas, so its own entry goes and getTexture() no
        // longer finds the whole picture by that name. A further description that relies on this
        // entry would not find it either.
        textures.erase(pictureName);
    };
    for (auto& [name, text] : load.atlasXml) makeAtlas(name, text, false);
    for (auto& [name, text] : load.atlasJson) makeAtlas(name, text, true);
#ifdef VARDEL2_HAS_BITMAP_FONTS
    for (auto& [name, text] : load.fonts) {
        auto doc = parseXml(text);
        // pugixml gives an empty string for a missing element or attribute, so a font without a
        // page entry goes on to the picture with the font's own name.
        std::string page =
            doc ? doc->child("font").child("pages").child("page").attribute("file").value() : "";
        std::shared_ptr<gpu::Texture> texture;
        // The page's name is tried before the font's, and each among the loose textures before the
        // atlas regions; the first hit ends the search.
        for (const std::string& candidate : {nameOfAddress(page), name}) {
            if (texture || candidate.empty()) continue;
            texture = find(textures, candidate);
            for (auto it = atlases.begin(); !texture && it != atlases.end(); ++it) {
                texture = it->second->getTexture(candidate);
            }
        }
        if (!texture) {
            core::Log::error("assets: the bitmap font '" + name + "' has no page picture '" + page +
                             "'");
            continue;
        }
        auto font = gpu::BitmapFont::fromXml(texture, text, name);
        if (!font) continue;
        // The face name inside the font is the key, or the file's name when the font has none. The
        // registration is made outside the set, and purge() does not undo it.
        std::string face = font->name().empty() ? name : font->name();
        gpu::FontRegistry::registerBitmapFont(face, font);
        core::Log::debug("assets: bitmap font '" + face + "' registered");
    }
#else
    for (auto& [name, text] : load.fonts)
        core::Log::debug("assets: bitmap font '" + name + "' not registered");
#endif
}

// The list is emptied first, so isLoading() is false from here on. The cancelled mark is for a
// step() further up the call stack, whose callback led here: it stops as soon as the callback
// returns.
void AssetSet::State::cancelLoads() {
    auto all = std::move(loads);
    loads.clear();
    for (auto& load : all) {
        load->cancelled = true;
        for (auto& f : load->files) {
            if (f.fetch) f.fetch->cancel();
        }
        if (load->pumpId) LoadPump::instance().remove(load->pumpId);
        load->pumpId = 0;
    }
}

AssetSet::AssetSet(double scaleFactor, bool useMipmaps) : state_(std::make_shared<State>()) {
    state_->scale = scaleFactor;
    state_->mipmaps = useMipmaps;
}

// Dropping the pointer is not enough, since a step() in progress may keep the state alive beyond
// the set and would go on loading.
AssetSet::~AssetSet() {
    state_->cancelLoads();
}

double AssetSet::scaleFactor() const {
    return state_->scale;
}
bool AssetSet::useMipmaps() const {
    return state_->mipmaps;
}

void AssetSet::setName(std::string name) {
    state_->label = std::move(name);
}

// The wording for warnings: the given name, or else the enqueued addresses, as in "the set of ui,
// sounds".
std::string AssetSet::describe() const {
    if (!state_->label.empty()) return "the set \"" + state_->label + "\"";
    if (state_->addresses.empty()) return "an empty set";
    std::string joined;
    for (const std::string& a : state_->addresses) joined += (joined.empty() ? "" : ", ") + a;
    return "the set of " + joined;
}

void AssetSet::enqueue(std::string_view address) {
    // Each address is noted once, even if it is refused below, so that describe() can name it. The
    // queue itself does not drop duplicates.
    if (std::find(state_->addresses.begin(), state_->addresses.end(), address) ==
        state_->addresses.end())
        state_->addresses.emplace_back(address);
    auto add = [&](const std::string& a) {
        Kind kind = kindOfExtension(extensionOfAddress(a));
        std::string name = nameOfAddress(a);
        if (kind == Kind::Unknown || name.empty()) {
            core::Log::debug("assets: not an asset, skipped: '" + a + "'");
            return;
        }
        state_->queue.push_back({a, name, kind});
    };
    std::string text(address);
    // URLs and storage addresses stand for single files; they are not looked up as folders.
    if (net::isHttpUrl(text) || startsWith(text, kStoragePrefix)) {
        if (!resolveAddress(text)) return;
        add(text);
        return;
    }
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // By now trailing slashes are gone, so "ui//" is treated as "ui", while a lone "/" stays as it
    // is.
    std::string why = files::refusalReason(text);
    if (!why.empty()) {
        core::Log::error("assets: refused to enqueue '" + text + "': " + why);
        return;
    }
    files::Folder app = files::Folder::app();
    if (app.isDirectory(text)) {
        for (const std::string& file : app.list(text, true)) {
            if (nameOfAddress(file).empty()) continue;  // hidden files such as ".DS_Store"
            add(file);
        }
        return;
    }
    // A scene's folder that is missing leaves the scene without its pictures and sounds:
    // said once, loudly, for every scene.
    if (kindOfExtension(extensionOfAddress(text)) == Kind::Unknown && !app.exists(text)) {
        core::Log::error("assets: the application folder " + app.root().string() +
                         " has no folder '" + text + "'");
        return;
    }
    // Also reached by a missing file with a known extension: it is queued like the others, and
    // apply() logs the error if its fetch fails.
    add(text);
}

std::size_t AssetSet::queueLength() const {
    return state_->queue.size();
}

// Takes the whole queue as one load and starts its fetches right away; the results come in later
// through the pump. An empty queue still makes a load, whose first step() goes straight to
// finish() and reports 1.0.
void AssetSet::loadQueue(Progress progress) {
    auto load = std::make_shared<State::Load>();
    load->progress = std::move(progress);
    for (Entry& e : state_->queue) {
        FileLoad f{std::move(e), nullptr, std::make_shared<Decoded>()};
        f.fetch = startFetch(f.entry, f.decoded);
        load->files.push_back(std::move(f));
    }
    state_->queue.clear();
    state_->loads.push_back(load);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<State::Load> weakLoad = load;
    load->pumpId = LoadPump::instance().add([weakState, weakLoad] {
        // Locking keeps both alive for the length of the call, even if a callback makes the set
        // drop the load. If either is gone, the result is false and the callback ends.
        auto state = weakState.lock();
        auto l = weakLoad.lock();
        return state && l && state->step(l);
    });
}

bool AssetSet::isLoading() const {
    return !state_->loads.empty();
}

// A loose texture hides an atlas region of the same name; among atlases the first in the map's
// name order wins.
std::shared_ptr<gpu::Texture> AssetSet::getTexture(std::string_view name) const {
    if (auto t = find(state_->textures, name)) return t;
    std::string key(name);
    for (auto& [atlasName, atlas] : state_->atlases) {
        if (auto t = atlas->getTexture(key)) return t;
    }
    core::Log::warnOnce("assets: no texture \"" + key + "\" in " + describe());
    return nullptr;
}

// Searches as getTexture() does but without its warning, so it suits names that may well be
// missing.
bool AssetSet::hasTexture(std::string_view name) const {
    if (find(state_->textures, name)) return true;
    const std::string key(name);
    for (auto& [atlasName, atlas] : state_->atlases) {
        if (atlas->getTexture(key)) return true;
    }
    return false;
}

// A name that occurs in several atlases, or both loose and in an atlas, is listed once.
std::vector<std::string> AssetSet::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (auto& [name, t] : state_->textures) {
        if (startsWith(name, prefix)) names.push_back(name);
    }
    for (auto& [atlasName, atlas] : state_->atlases) {
        for (auto& name : atlas->getNames(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessByName);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// One texture for each distinct name, in the order of the names. Numbers are compared as text:
// "img02" comes before "img10", but "img10" before "img2", so numbered frames need leading zeros
// to play in sequence.
std::vector<std::shared_ptr<gpu::Texture>> AssetSet::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<gpu::Texture>> out;
    for (auto& name : getTextureNames(prefix)) out.push_back(getTexture(name));  // all present
    return out;
}

std::shared_ptr<gpu::TextureAtlas> AssetSet::getTextureAtlas(std::string_view name) const {
    auto atlas = find(state_->atlases, name);
    if (!atlas)
        core::Log::warnOnce("assets: no atlas \"" + std::string(name) + "\" in " + describe());
    return atlas;
}
std::shared_ptr<const sound::Sound> AssetSet::getSound(std::string_view name) const {
    auto sound = find(state_->sounds, name);
    if (!sound)
        core::Log::warnOnce("assets: no sound \"" + std::string(name) + "\" in " + describe());
    return sound;
}
std::vector<std::string> AssetSet::getSoundNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (auto& [name, s] : state_->sounds) {
        if (startsWith(name, prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessByName);
    return names;
}
// Null for an unknown name without a warning, unlike getSound() and getTextureAtlas(); getObject()
// is just as quiet.
std::shared_ptr<pugi::xml_document> AssetSet::getXml(std::string_view name) const {
    return find(state_->xmls, name);
}
std::shared_ptr<nlohmann::json> AssetSet::getObject(std::string_view name) const {
    return find(state_->objects, name);
}

// Replaces an entry of the same name without a log line, as the other add methods do.
void AssetSet::addTexture(const std::string& name, std::shared_ptr<gpu::Texture> texture) {
    state_->textures[name] = std::move(texture);
}
void AssetSet::addSound(const std::string& name, std::shared_ptr<const sound::Sound> sound) {
    state_->sounds[name] = std::move(sound);
}
void AssetSet::addTextureAtlas(const std::string& name, std::shared_ptr<gpu::TextureAtlas> atlas) {
    state_->atlases[name] = std::move(atlas);
}
void AssetSet::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> document) {
    state_->xmls[name] = std::move(document);
}
void AssetSet::addObject(const std::string& name, std::shared_ptr<nlohmann::json> object) {
    state_->objects[name] = std::move(object);
}

// Erases through an iterator because std::map takes a string_view key for erase() only from C++23
// on. An unknown name changes nothing.
template <typename Map>
static void eraseName(Map& map, std::string_view name) {
    auto it = map.find(name);
    if (it != map.end()) map.erase(it);
}

// Only loose textures are removed; a region of that name in an atlas stays and getTexture() still
// finds it.
void AssetSet::removeTexture(std::string_view name) {
    eraseName(state_->textures, name);
}
void AssetSet::removeTextureAtlas(std::string_view name) {
    eraseName(state_->atlases, name);
}
void AssetSet::removeSound(std::string_view name) {
    eraseName(state_->sounds, name);
}
void AssetSet::removeXml(std::string_view name) {
    eraseName(state_->xmls, name);
}
void AssetSet::removeObject(std::string_view name) {
    eraseName(state_->objects, name);
}

// Loads are cancelled before the maps are cleared, so that a step() in progress does not fill them
// again. Textures and sounds that callers still hold live on through their shared pointers. The
// set's name and its noted addresses stay, so later warnings can still say which set it was.
void AssetSet::purge() {
    state_->cancelLoads();
    state_->queue.clear();
    state_->textures.clear();
    state_->atlases.clear();
    state_->sounds.clear();
    state_->xmls.clear();
    state_->objects.clear();
}

void AssetSet::dispose() {
    purge();
}

}  // namespace assets
