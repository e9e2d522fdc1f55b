#pragma once
// The rigged-figure builder: from a short description (parts as cairo drawings, bones, slots,
// named poses and keys), the figure's part atlas (a PNG and its JSON description) and its
// skeleton data, in the format of docs/skeleton-format.md.
//
// Description (the fields of a manifest entry of kind "rigged"):
//   armature    the armature's name (default "!!Characters/" + the entry's name)
//   skeleton    the skeleton file's name (default name + "_skeleton")
//   texture     the atlas files' name (default name + "_texture")
//   atlasName   the atlas's own name in its description (default: the texture name)
//   fadeTime    the armature's default cross-fade
//   parts       [{"name", "size": [w, h], "draw": {painter and its fields}}]
//   bones       [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}]
//   slots       [{"name", "bone", "part" or "parts": [...], "pivot": [x, y], "x", "y",
//                 "rotation", "scaleX", "scaleY", "displayIndex", "visible"}], back to front;
//               the placement and pivot hold for each of the slot's pictures
//   poses       {"pose": {"bone": {"x", "y", "rotation", "scaleX", "scaleY"}}}: offsets
//   animations  [{"name", "duration", "playTimes", "fadeTime",
//                 "keys": [{"time", "pose", "ease"}],   every bone that any of its poses
//                                                        moves gets a key at each key
//                 "bones": [{"name", "frame": [...]}],  timelines as written (other bones)
//                 "slots": [{"name", "frame": [...]}], "events": [{"time", "label"}]}]
//   preview     a pose to show on the contact sheet (default: the rest pose)
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/image.h"
#include "tools/assetgen/src/atlas.h"

namespace assetgen {

struct RiggedFigure {
    core::Image page;          // the atlas picture
    std::string atlasJson;     // its description
    std::string skeletonJson;  // the skeleton data
    core::Image preview;       // the figure drawn in its preview pose
};

std::string riggedSkeletonName(const std::string& name, const nlohmann::json& description);
std::string riggedTextureName(const std::string& name, const nlohmann::json& description);

// The skeleton data of a description, without drawing anything. Throws std::runtime_error
// naming the flaw: an unknown bone, part, pose or slot, a bone named twice, a key without
// a time.
nlohmann::json riggedSkeleton(const std::string& name, const nlohmann::json& description);

// Draws the parts, packs them and writes everything out as text. Throws as above.
RiggedFigure buildRiggedFigure(const std::string& name, const nlohmann::json& description);

}  // namespace assetgen
