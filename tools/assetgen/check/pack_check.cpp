/*
 * Checks a generated asset pack against a written list of what it must hold. parseList turns the
 * list's text into entries and collects an error for each line it cannot accept. checkPack then
 * takes the entries in order, indexes each folder the first time it is named, and looks every
 * entry up by its kind. While indexing, atlases, fonts and particle files are opened as well, so a
 * file that is there but refers to a missing picture is also reported. Problems are returned as
 * text; an empty result means that none was found.
 */
#include "tools/assetgen/check/pack_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// The kinds parseList accepts. checkPack needs a branch for each of them: a kind added here alone
// would match no branch and never be reported.
const std::set<std::string> kKinds = {"picture",   "frames", "sound", "font",
                                      "particles", "xml",    "file"};

// The character goes through unsigned char because tolower is undefined for negative values, which
// a plain char can hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What one folder (with its subfolders) offers, by kind.
struct FolderIndex {
    // Pictures are both the names of image files without extension and the names of the pieces
    // inside atlases, so a list entry need not say which it means. checkPack relies on the set
    // being sorted.
    std::set<std::string> pictures, sounds, xml;
    std::map<std::string, std::string> fontProblems;      // face -> "" when complete
    std::map<std::string, std::string> particleProblems;  // name -> "" when complete
    std::vector<std::string> problems;                    // broken atlases
};

FolderIndex indexFolder(const fs::path& dir) {
    FolderIndex index;
    std::error_code ec;
    // A missing folder gives an empty index and no error of its own; the entries that expect
    // something in it are then reported one by one.
    if (!fs::is_directory(dir, ec)) return index;
    // The error_code forms end the walk when a folder cannot be read, where the plain forms would
    // throw.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path& path = it->path();
        // Only the extension is put in lower case. "Sheep.PNG" is indexed as the picture "Sheep",
        // and a list entry must match that spelling.
        const std::string ext = lower(path.extension().string()), stem = path.stem().string();
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg")
            index.pictures.insert(stem);
        else if (ext == ".mp3" || ext == ".wav" || ext == ".ogg")
            index.sounds.insert(stem);
        else if (ext == ".xml" || ext == ".fnt" || ext == ".pex") {
            // Entered before the file is parsed, so the kind "xml" asks only that the file exists.
            // Just .fnt and .pex files are reported when they are not well-formed.
            if (ext == ".xml") index.xml.insert(stem);
            pugi::xml_document doc;
            if (!doc.load_file(path.c_str())) {
                if (ext != ".xml")
                    index.problems.push_back(path.filename().string() + " is not well-formed XML");
                continue;
            }
            const pugi::xml_node root = doc.document_element();
            const std::string rootName = root.name();
            if (rootName == "TextureAtlas") {
                // The content decides what a file is, not its extension. The page's path is taken
                // relative to the atlas file's own folder.
                const std::string page = root.attribute("imagePath").value();
                if (page.empty() || !fs::exists(path.parent_path() / page))
                    index.problems.push_back(path.filename().string() + ": atlas page \"" + page +
                                             "\" is missing");
                for (auto sub : root.children("SubTexture"))
                    index.pictures.insert(sub.attribute("name").value());
            } else if (rootName == "font") {
                // Fonts are found by the face written inside the file, so the file's own name does
                // not matter to the list.
                const std::string face = root.child("info").attribute("face").value();
                std::string problem;
                // One message is kept per font, and a later check replaces an earlier one: a font
                // with a missing page and no characters is reported as having no characters.
                if (!root.child("pages").child("page")) problem = "has no page";
                for (auto page : root.child("pages").children("page"))
                    if (!fs::exists(path.parent_path() / page.attribute("file").value()))
                        problem = std::string("page \"") + page.attribute("file").value() +
                                  "\" is missing";
                if (!root.child("chars").child("char")) problem = "has no characters";
                index.fontProblems[face] = problem;
            } else if (rootName == "particleEmitterConfig") {
                const std::string texture = root.child("texture").attribute("name").value();
                index.particleProblems[stem] =
                    texture.empty() || !fs::exists(path.parent_path() / texture)
                        ? "texture \"" + texture + "\" is missing"
                        : "";
            }
        }
    }
    return index;
}

}  // namespace

// Reads one entry per line as folder, kind and name. A line that is not accepted adds a message
// with its number to errors and is left out, and reading goes on, so one run shows all the bad
// lines.
std::vector<Expected> parseList(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Expected> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the line feed, so a list saved with Windows line ends would
        // otherwise keep a carriage return at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Expected e;
        e.line = number;
        // A folder with spaces in its name is written in double quotes.
        std::string rest = line.substr(first);
        if (rest[0] == '"') {
            const auto close = rest.find('"', 1);
            // For "Ship PNGs" in quotes, close is 10 and substr(1, 9) takes the nine characters
            // between the quotes. The kind and name are then read from what follows.
            if (close != std::string::npos) {
                e.folder = rest.substr(1, close - 1);
                rest = rest.substr(close + 1);
            } else {
                // A quote that is never closed leaves nothing to read, so kind and name stay empty
                // and the check below rejects the line.
                rest.clear();
            }
        }
        std::istringstream fields(rest);
        if (e.folder.empty() && !rest.empty()) fields >> e.folder;
        fields >> e.kind;
        // The name is the rest of the line, so it may contain blanks without quotes; only those
        // around it are trimmed.
        std::getline(fields, e.name);
        const auto start = e.name.find_first_not_of(" \t");
        e.name = start == std::string::npos ? "" : e.name.substr(start);
        while (!e.name.empty() && (e.name.back() == ' ' || e.name.back() == '\t'))
            e.name.pop_back();
        if (e.folder.empty() || e.name.empty() || !kKinds.count(e.kind)) {
            errors.push_back(std::to_string(number) +
                             ": expected FOLDER KIND NAME with KIND one of picture, frames, "
                             "sound, font, particles, xml, file");
            continue;
        }
        // Refuses two dots in a row anywhere, not only as a path step, so a name such as "a..b" is
        // turned away too.
        if (e.folder.find("..") != std::string::npos || e.name.find("..") != std::string::npos) {
            errors.push_back(std::to_string(number) +
                             ": folder and name must stay inside the pack");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> checkPack(const std::string& packDir,
                                   const std::vector<Expected>& expected) {
    std::vector<std::string> problems;
    std::map<std::string, FolderIndex> folders;
    // Folder problems come up again with every entry that names the folder; this set lets each
    // through once.
    std::set<std::string> reported;
    for (const auto& e : expected) {
        const fs::path dir = fs::path(packDir) / e.folder;
        // try_emplace adds an empty index only when the folder is new, and fresh tells which case
        // it was. Many entries for one folder thus cost a single walk through it.
        auto [it, fresh] = folders.try_emplace(e.folder);
        if (fresh) it->second = indexFolder(dir);
        const FolderIndex& index = it->second;
        for (const auto& p : index.problems)
            if (reported.insert(e.folder + ": " + p).second)
                problems.push_back(e.folder + ": " + p);
        const std::string what = e.folder + " " + e.kind + " " + e.name;
        std::string problem;
        if (e.kind == "picture") {
            if (!index.pictures.count(e.name)) problem = "missing";
        } else if (e.kind == "frames") {
            // In a sorted set the first name not below the prefix is the only one that needs
            // checking. With "run01", "walk01" and "walk02", the prefix "walk" lands on "walk01",
            // and rfind at position 0 confirms the match.
            const auto first = index.pictures.lower_bound(e.name);
            if (first == index.pictures.end() || first->rfind(e.name, 0) != 0)
                problem = "no picture begins with it";
        } else if (e.kind == "sound") {
            if (!index.sounds.count(e.name)) problem = "missing";
        } else if (e.kind == "xml") {
            if (!index.xml.count(e.name)) problem = "missing";
        } else if (e.kind == "font") {
            // A face that was found carries its own message, which is empty when the font is
            // complete, so a complete font adds no problem.
            auto f = index.fontProblems.find(e.name);
            problem = f == index.fontProblems.end() ? "no bitmap font with this face" : f->second;
        } else if (e.kind == "particles") {
            auto p = index.particleProblems.find(e.name);
            problem = p == index.particleProblems.end() ? "missing" : p->second;
        } else if (e.kind == "file") {
            // Looked up on disk and not in the index, so the name needs its extension and, for a
            // file in a subfolder, the path to it.
            std::error_code ec;
            if (!fs::is_regular_file(dir / e.name, ec)) problem = "missing";
        }
        if (!problem.empty())
            problems.push_back(what + ": " + problem + " (line " + std::to_string(e.line) + ")");
    }
    return problems;
}

}  // namespace assetcheck
