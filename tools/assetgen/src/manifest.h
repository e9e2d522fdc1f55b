#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

// What an entry makes.
enum class Kind {
    Picture,     // a PNG file, or a SubTexture of the folder's atlas when `atlas` is set
    Frames,      // `count` pictures named name + 01, 02, ... (same atlas rules as Picture)
    Jpeg,        // a JPEG file
    Sound,       // synthesised; WAV or MP3
    Speech,      // spoken by the speech synthesiser, optionally over a synthesised bed
    BitmapFont,  // an AngelCode XML .fnt with its page PNG
    Particles,   // a .pex emitter description (its texture is a Picture entry of its own)
    VectorArt,   // an SVG document of named groups (built-in vector art), `size` its viewport
    Film,        // an FLV film: `seconds` at `fps` drawn by a painter, with a synthesised sound
    Rigged,      // a skeletal figure: part atlas (PNG + JSON) and skeleton JSON (src/rig.h)
    Level,       // a race level file (level_writer.h)
    Text,        // a text file written as given: `lines` joined by line feeds, extension `ext`
};

struct Entry {
    std::string folder;  // relative to the output root, e.g. "textures/1x/Global"
    std::string name;    // asset name (file name without extension)
    Kind kind = Kind::Picture;
    std::string atlas;  // atlas file name (without extension) inside folder; empty: own file
    int width = 0, height = 0;
    int count = 0;          // frames
    std::string format;     // sounds: "wav" or "mp3"
    std::string source;     // manifest file it came from
    nlohmann::json params;  // everything that says how it is drawn or made
};

struct Manifest {
    std::vector<Entry> entries;
};

const char* kindName(Kind kind);

// Reads every *.json file of a folder in name order; throws std::runtime_error naming the file
// and entry on a malformed manifest.
Manifest loadManifestFolder(const std::string& folder);
// Parses one manifest document (exposed for tests).
void parseManifest(const std::string& text, const std::string& sourceName, Manifest& into);

// The file names an entry produces (relative to the output root), for listings and cleanup.
std::vector<std::string> producedFiles(const Entry& entry);
// One line of `assetgen --list`.
std::string describe(const Entry& entry);

}  // namespace assetgen
