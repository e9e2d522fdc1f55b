/*
 * Turns a JSON description of a jointed figure into skeleton JSON, a packed atlas page with its
 * own JSON, and a preview picture. riggedSkeleton works in order of dependency: part sizes and
 * bones first, then slots, which refer to both, then animations, which refer to bones and slots.
 * The name sets filled by one step are the lookup tables of the next. buildRiggedFigure calls it
 * before painting, so the later steps can rely on part names and sizes that have already been
 * checked. drawPreview then works from the finished skeleton and takes only the pose from the
 * description.
 */
#include "tools/assetgen/src/rig.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/painters.h"

namespace assetgen {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("rigged figure: " + what);
}

// A missing key counts as an empty list, while a value of another type is an error. The result
// refers into d or to the static empty array, so d must outlive it.
const json& listOr(const json& d, const char* key) {
    static const json empty = json::array();
    auto it = d.find(key);
    if (it == d.end()) return empty;
    if (!it->is_array()) fail(std::string("\"") + key + "\" must be a list");
    return *it;
}

std::string nameOf(const json& item, const char* what) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
        fail(std::string("a ") + what + " without a name");
    return item["name"].get<std::string>();
}

const char* const kPlacement[] = {"x", "y", "rotation", "scaleX", "scaleY"};

// An absent key stays absent in the output instead of being filled in. drawPreview, for one, then
// takes 0 for a position or rotation and 1 for a scale.
void copyPlacement(const json& from, json& to) {
    for (const char* k : kPlacement)
        if (from.contains(k)) to[k] = from[k];
}

struct PartSize {
    int width, height;
};

// Fills names along the way, for slotsOf and animationOf to look up. The output keeps the order of
// the description, which matters because drawPreview composes the matrices in a single pass and
// needs a parent's matrix before its child's.
json bonesOf(const json& d, std::set<std::string>& names) {
    json out = json::array();
    for (const json& b : listOr(d, "bones")) {
        std::string name = nameOf(b, "bone");
        if (!names.insert(name).second) fail("bone '" + name + "' named twice");
        json bone = {{"name", name}};
        if (b.contains("parent")) {
            std::string parent = b["parent"].get<std::string>();
            if (!names.count(parent))
                fail("bone '" + name + "': parent '" + parent + "' must come before it");
            bone["parent"] = parent;
        }
        copyPlacement(b, bone);
        out.push_back(bone);
    }
    if (out.empty()) fail("no bones");
    return out;
}

json slotsOf(const json& d, const std::set<std::string>& bones,
             const std::map<std::string, PartSize>& parts, std::set<std::string>& names) {
    json out = json::array();
    for (const json& s : listOr(d, "slots")) {
        std::string name = nameOf(s, "slot");
        if (!names.insert(name).second) fail("slot '" + name + "' named twice");
        std::string bone = s.value("bone", std::string());
        if (!bones.count(bone)) fail("slot '" + name + "': unknown bone '" + bone + "'");
        // The single part comes first, then the list, and displayIndex counts in that merged
        // order: part a with parts b and c puts c at index 2. A slot with neither gets an empty
        // display list, which drawPreview skips.
        std::vector<std::string> pictures;
        if (s.contains("part")) pictures.push_back(s["part"].get<std::string>());
        for (const json& p : listOr(s, "parts")) pictures.push_back(p.get<std::string>());
        json displays = json::array();
        for (const auto& part : pictures) {
            auto size = parts.find(part);
            if (size == parts.end()) fail("slot '" + name + "': unknown part '" + part + "'");
            json display = {{"part", part}};
            copyPlacement(s, display);
            // The pivot is a point in the picture's own pixels, measured from its top left corner.
            // Without one the keys are left out, and drawPreview uses the centre, such as 20, 30
            // for a 40 by 60 picture.
            if (s.contains("pivot")) {
                display["pivotX"] = s["pivot"].at(0);
                display["pivotY"] = s["pivot"].at(1);
            }
            displays.push_back(display);
        }
        json slot = {{"name", name}, {"bone", bone}, {"display", displays}};
        for (const char* k : {"displayIndex", "visible"})
            if (s.contains(k)) slot[k] = s[k];
        out.push_back(slot);
    }
    return out;
}

// Bone timelines come from two sources: keys that name poses, expanded here, and timelines copied
// as written. The expansion takes two passes, since the full set of moved bones must be known
// before any frames are made. If the first key's pose moves only an arm and the second's only a
// leg, both bones get two frames.
json animationOf(const json& a, const json& poses, const std::set<std::string>& bones,
                 const std::set<std::string>& slots) {
    std::string name = nameOf(a, "animation");
    auto where = [&](const std::string& what) { return "animation '" + name + "': " + what; };
    json out = {{"name", name}};
    for (const char* k : {"duration", "playTimes", "fadeTime"})
        if (a.contains(k)) out[k] = a[k];
    // Bones moved by the poses of the keys, in the order first met.
    const json& keys = listOr(a, "keys");
    std::vector<std::string> moved;
    for (const json& k : keys) {
        if (!k.is_object() || !k.contains("time")) fail(where("a key without a time"));
        std::string pose = k.value("pose", std::string());
        if (!poses.contains(pose)) fail(where("unknown pose '" + pose + "'"));
        for (auto it = poses[pose].begin(); it != poses[pose].end(); ++it) {
            if (!bones.count(it.key()))
                fail("pose '" + pose + "': unknown bone '" + it.key() + "'");
            // A linear search over a vector keeps the order in which bones are first met, which a
            // set would lose. Within one pose that order is alphabetical, as the JSON object sorts
            // its keys.
            if (std::find(moved.begin(), moved.end(), it.key()) == moved.end())
                moved.push_back(it.key());
        }
    }
    json timelines = json::array();
    for (const auto& bone : moved) {
        json frames = json::array();
        for (const json& k : keys) {
            json frame = {{"time", k["time"]}};
            // Indexing a const object requires the key to exist, so this depends on the loop above
            // having rejected unknown poses. A bone the pose leaves out gets a frame without
            // placement, which stands for no offset at that time.
            const json& pose = poses[k["pose"].get<std::string>()];
            if (pose.contains(bone)) copyPlacement(pose[bone], frame);
            if (k.contains("ease")) frame["ease"] = k["ease"];
            frames.push_back(frame);
        }
        timelines.push_back({{"name", bone}, {"frame", frames}});
    }
    for (const json& t : listOr(a, "bones")) {
        std::string bone = nameOf(t, "bone timeline");
        if (!bones.count(bone)) fail(where("unknown bone '" + bone + "'"));
        // A bone driven by poses already has a timeline in the output, so a second one from this
        // list would compete with it. Only the names are checked here; the frames pass through
        // untouched.
        if (std::find(moved.begin(), moved.end(), bone) != moved.end())
            fail(where("bone '" + bone + "' has keys from poses and its own"));
        timelines.push_back(t);
    }
    if (!timelines.empty()) out["bone"] = timelines;
    json slotTimelines = json::array();
    for (const json& t : listOr(a, "slots")) {
        std::string slot = nameOf(t, "slot timeline");
        if (!slots.count(slot)) fail(where("unknown slot '" + slot + "'"));
        slotTimelines.push_back(t);
    }
    if (!slotTimelines.empty()) out["slot"] = slotTimelines;
    if (a.contains("events")) out["event"] = a["events"];
    return out;
}

// The map serves both as the check on sizes and as the list of known part names for slotsOf. Each
// side must lie between 1 and 2048 inclusive, and a missing size throws from the JSON library's
// at.
std::map<std::string, PartSize> partSizes(const json& d) {
    std::map<std::string, PartSize> out;
    for (const json& p : listOr(d, "parts")) {
        std::string name = nameOf(p, "part");
        int w = p.at("size").at(0).get<int>(), h = p.at("size").at(1).get<int>();
        if (w <= 0 || h <= 0 || w > 2048 || h > 2048) fail("part '" + name + "': bad size");
        if (!out.emplace(name, PartSize{w, h}).second) fail("part '" + name + "' named twice");
    }
    return out;
}

// The smallest part of a picture holding every pixel that is not fully transparent, with a
// margin.
core::Image cropToDrawn(const core::Image& image, int margin) {
    // The box starts inside out, so the first drawn pixel sets all four edges. If right is still
    // -1 after the scan, nothing was drawn and the picture is returned whole. With drawn columns
    // 100 to 199 and a margin of 8, the result spans 92 to 207, which is 116 pixels wide.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return image;
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(image.width - 1, right + margin);
    bottom = std::min(image.height - 1, bottom + margin);
    core::Image out(right - left + 1, bottom - top + 1);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(image.pixel(left, top + y), static_cast<std::size_t>(out.width) * 4,
                    out.pixel(0, y));
    return out;
}

// The rest pose plus one pose's offsets, drawn with cairo: bone matrices composed as the
// runtime composes them.
core::Image drawPreview(const json& skeleton, const json& description,
                        const std::map<std::string, core::Image>& pictures) {
    const json& armature = skeleton["armature"][0];
    const std::string poseName = description.value("preview", std::string());
    // An empty name means the rest pose. A name that is not among the poses throws from at, since
    // riggedSkeleton does not look at the preview field.
    const json pose = poseName.empty() ? json::object() : description.at("poses").at(poseName);
    std::map<std::string, cairo_matrix_t> world;
    for (const json& b : armature["bone"]) {
        const std::string name = b["name"];
        // Positions and rotations of the pose are added to the bone's own, while scales are
        // multiplied. A bone at 30 degrees with an offset of 15 ends at 45, and a scale of 2 with
        // 0.5 ends at 1. An unlisted bone keeps its rest placement.
        const json offset = pose.value(name, json::object());
        const double rot = (b.value("rotation", 0.0) + offset.value("rotation", 0.0)) * M_PI / 180;
        const double sx = b.value("scaleX", 1.0) * offset.value("scaleX", 1.0);
        const double sy = b.value("scaleY", 1.0) * offset.value("scaleY", 1.0);
        cairo_matrix_t local;
        // The matrix scales first, then rotates, then translates. With y pointing down, a positive
        // angle turns clockwise on screen.
        cairo_matrix_init(&local, sx * std::cos(rot), sx * std::sin(rot), -sy * std::sin(rot),
                          sy * std::cos(rot), b.value("x", 0.0) + offset.value("x", 0.0),
                          b.value("y", 0.0) + offset.value("y", 0.0));
        if (b.contains("parent")) {
            cairo_matrix_t parent = world.at(b["parent"].get<std::string>());
            // Cairo applies the first operand first, so a point goes through the bone's own matrix
            // and then its parent's. With a parent at x 10 turned by 90 degrees, a child at x 5
            // lands at 10, 5. Swapping the operands would place it wrongly.
            cairo_matrix_multiply(&local, &local, &parent);
        }
        world[name] = local;
    }
    // Draw into a generous square around the origin, then crop to what was drawn.
    const int side = 600;
    Canvas canvas(side, side);
    cairo_t* cr = canvas.cr();
    for (const json& s : armature["slot"]) {
        const int index = s.value("displayIndex", 0);
        // An index outside the display list hides the slot instead of failing, which also covers a
        // slot that has no pictures.
        if (!s.value("visible", true) || index < 0 ||
            index >= static_cast<int>(s["display"].size()))
            continue;
        const json& d = s["display"][static_cast<std::size_t>(index)];
        const core::Image& img = pictures.at(d["part"].get<std::string>());
        const double rot = d.value("rotation", 0.0) * M_PI / 180;
        const double sx = d.value("scaleX", 1.0), sy = d.value("scaleY", 1.0);
        cairo_matrix_t m;
        cairo_matrix_init(&m, sx * std::cos(rot), sx * std::sin(rot), -sy * std::sin(rot),
                          sy * std::cos(rot), d.value("x", 0.0), d.value("y", 0.0));
        cairo_matrix_t bone = world.at(s["bone"].get<std::string>());
        cairo_matrix_multiply(&m, &m, &bone);
        cairo_save(cr);
        // The figure's origin goes to 300, 450 on the canvas, leaving 450 pixels above it and 150
        // below; anything beyond the square is lost. Points pass through m before this shift,
        // although the shift is issued first.
        cairo_translate(cr, side / 2.0, side * 0.75);
        cairo_transform(cr, &m);
        // Drawing at minus the pivot puts the pivot on the local origin, so the slot's rotation
        // and scale turn about that point.
        paintImage(cr, img, -d.value("pivotX", img.width / 2.0),
                   -d.value("pivotY", img.height / 2.0), 1);
        cairo_restore(cr);
    }
    return cropToDrawn(canvas.toImage(), 8);
}

}  // namespace

std::string riggedSkeletonName(const std::string& name, const json& d) {
    return d.value("skeleton", name + "_skeleton");
}

std::string riggedTextureName(const std::string& name, const json& d) {
    return d.value("texture", name + "_texture");
}

json riggedSkeleton(const std::string& name, const json& d) {
    if (!d.is_object()) fail("the description must be an object");
    const auto parts = partSizes(d);
    std::set<std::string> bones, slots;
    // The atlas name must match the one buildRiggedFigure writes into the atlas description, so
    // the same default is used in both places and they have to change together.
    json armature = {{"name", d.value("armature", "!!Characters/" + name)},
                     {"atlas", d.value("atlasName", riggedTextureName(name, d))}};
    if (d.contains("fadeTime")) armature["fadeTime"] = d["fadeTime"];
    armature["bone"] = bonesOf(d, bones);
    armature["slot"] = slotsOf(d, bones, parts, slots);
    const json poses = d.value("poses", json::object());
    json animations = json::array();
    std::set<std::string> animationNames;
    for (const json& a : listOr(d, "animations")) {
        json anim = animationOf(a, poses, bones, slots);
        if (!animationNames.insert(anim["name"].get<std::string>()).second)
            fail("animation '" + anim["name"].get<std::string>() + "' named twice");
        animations.push_back(anim);
    }
    armature["animation"] = animations;
    return {{"name", name}, {"armature", json::array({armature})}};
}

RiggedFigure buildRiggedFigure(const std::string& name, const json& d) {
    json skeleton = riggedSkeleton(name, d);
    std::vector<AtlasItem> items;
    std::map<std::string, core::Image> pictures;
    for (const json& p : listOr(d, "parts")) {
        PaintJob job{p["name"].get<std::string>(), p.value("draw", json::object()), 0, 1};
        core::Image img = paintImage(p["size"][0].get<int>(), p["size"][1].get<int>(), job);
        // The copy for the preview has to be taken before the image is moved into the atlas items
        // on the next line.
        pictures[job.name] = img;
        items.push_back({job.name, std::move(img)});
    }
    PackedAtlas atlas = packAtlas(std::move(items));
    json sub = json::array();
    for (const auto& pl : atlas.placements)
        sub.push_back({{"name", pl.name},
                       {"x", pl.x},
                       {"y", pl.y},
                       {"width", pl.width},
                       {"height", pl.height}});
    json description = {{"name", d.value("atlasName", riggedTextureName(name, d))},
                        {"imagePath", "texture.png"},
                        {"SubTexture", sub}};
    RiggedFigure out;
    out.page = std::move(atlas.page);
    out.atlasJson = description.dump(1) + "\n";
    out.skeletonJson = skeleton.dump(1) + "\n";
    out.preview = drawPreview(skeleton, d, pictures);
    return out;
}

}  // namespace assetgen
