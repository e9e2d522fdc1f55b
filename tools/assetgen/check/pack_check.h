#pragma once
// Checks that the names the application looks up exist in an application folder (the asset
// pack). The list is data: one "FOLDER KIND NAME" per line (NAME is the rest of the line and may
// hold spaces; '#' starts a comment line). KIND is one of
//   picture    a PNG or JPEG file NAME in FOLDER or below, or a SubTexture NAME of a texture
//              atlas there (whose page picture must exist)
//   frames     at least one picture whose name begins with NAME
//   sound      an .mp3, .wav or .ogg file NAME
//   font       a bitmap font (.fnt) whose info face is NAME, with every page picture it names
//   particles  a .pex emitter description NAME, with the texture it names
//   xml        an .xml file NAME
//   file       FOLDER/NAME itself (NAME with its extension)
#include <string>
#include <vector>

namespace assetcheck {

struct Expected {
    std::string folder, kind, name;
    int line = 0;
};

// Parses a list; lines it cannot read go to `errors` as "LINE: reason".
std::vector<Expected> parseList(const std::string& text, std::vector<std::string>& errors);

// Every problem found, one line each ("textures/1x/menu picture Story: missing"); empty when
// every expected asset is there.
std::vector<std::string> checkPack(const std::string& packDir,
                                   const std::vector<Expected>& expected);

}  // namespace assetcheck
