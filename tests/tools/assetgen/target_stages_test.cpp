// The target game's three stages as the game stacks them: each stage's pictures with its figures
// between them at their holes. Every figure must vanish wholly behind the pictures in front of
// it while down in its hole, and show clearly once risen. A picture of each stage with every
// figure risen goes to shots/target in the build folder, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/log.h"
#include "platform/gpu/quad.h"
#include "platform/skeleton/factory.h"
#include "tests/support/require_pack.h"
#include "tests/tools/assetgen/rigged_figures.h"

namespace fs = std::filesystem;

namespace {

// One layer of a stage: a picture (no idle) or a figure at its hole.
struct Entry {
    // For a picture this is the PNG's file name without its extension, looked up in the stage's
    // folder. For a figure it is the kind handed to buildFigure, so the same name may stand in
    // many entries.
    const char* name;
    double x, y;
    // Read for figures only, so picture entries leave them at 0 and are still drawn. A negative
    // scaleX mirrors the figure: -0.8, 0.8 draws it at four fifths of its size, facing the other
    // way.
    double scaleX = 0, scaleY = 0;
    // Null marks the entry as a picture. For a figure it names the animation played while it is
    // down, and it also chooses the rise: "idle" goes with "in1", any other name with "in2".
    const char* idle = nullptr;
    bool isFigure() const { return idle != nullptr; }
};

// The game's layouts, bottom to top.
const Entry kForest[] = {
    {"FOREST_SKY", 0, 0},
    {"Korrub", 424, 100, 0.8, 0.8, "idle"},
    {"Hunter01", 424, 91, 0.8, 0.8, "idle"},
    {"Hunter02", 430, 92, -0.8, 0.8, "idle"},
    {"SheepSize000", 292, 111, 0.8, 0.8, "idle"},
    {"Korrub", 556, 93, 0.8, 0.8, "idle"},
    {"Hunter01", 580, 81, 0.8, 0.8, "idle"},
    {"Hunter02", 569, 105, -0.8, 0.8, "idle"},
    {"SheepSize000", 526, 140, 0.8, 0.8, "idle"},
    {"Korrub", 741, 133, 0.8, 0.8, "idle"},
    {"Hunter01", 750, 121, 0.8, 0.8, "idle"},
    {"Hunter02", 746, 144, -0.8, 0.8, "idle"},
    {"SheepSize000", 729, 179, 0.8, 0.8, "idle"},
    {"Korrub", 1000, 85, -0.8, 0.8, "idle"},
    {"Hunter01", 1005, 81, -0.8, 0.8, "idle"},
    {"Hunter02", 1003, 89, 0.8, 0.8, "idle"},
    {"SheepSize000", 995, 102, -0.8, 0.8, "idle"},
    {"FOREST_BG", 0, 32},
    {"Korrub", 688, 523, 1, 1, "idle2"},
    {"Hunter01", 709, 549, 1, 1, "idle2"},
    {"Hunter02", 734, 536, 1, 1, "idle2"},
    {"Korrub", 232, 357, 1, 1, "idle"},
    {"Hunter01", 246, 338, 1, 1, "idle"},
    {"Hunter02", 240, 375, 1, 1, "idle"},
    {"SheepSize000", 214, 431, 1, 1, "idle"},
    {"Korrub", 434, 245, 1, 1, "idle"},
    {"Hunter01", 454, 228, 1, 1, "idle"},
    {"Hunter02", 445, 262, 1, 1, "idle"},
    {"SheepSize000", 409, 314, 1, 1, "idle"},
    {"Korrub", 924, 180, 1, 1, "idle"},
    {"Hunter01", 938, 164, 1, 1, "idle"},
    {"Hunter02", 932, 196, 1, 1, "idle"},
    {"SheepSize000", 907, 245, -1, 1, "idle"},
    {"Hunter02", 1098, 188, 1, 1, "idle"},
    {"Hunter01", 1123, 170, -1, 1, "idle"},
    {"Korrub", 1112, 206, -1, 1, "idle"},
    {"SheepSize000", 1068, 259, -1, 1, "idle"},
    {"FOREST_MG_L_ROCK", 0, 351},
    {"FOREST_HILL_MG_UL", 802, 272},
    {"FOREST_BUSH", 0, 606},
    {"FOREST_MG_R_ROCK", 659, 368},
    {"Korrub", 776, 565, -1.25, 1.25, "idle2"},
    {"Hunter01", 812, 591, -1.25, 1.25, "idle2"},
    {"Hunter02", 857, 578, 1.25, 1.25, "idle2"},
    {"FOREST_TREE_MG_A", 0, 430},
    {"FOREST_TREE_MG_B", 853, 338},
    {"FOREST_ROCK_A", 851, 542},
    {"FOREST_ROCK_B", 7, 631},
};
// An entry is drawn over those before it, so moving a picture changes which figures it can hide.
// ICE_HILL comes after the groups near 318, 428 and 461, 433, but before the group near 545, 549,
// which ICE_OL4 and the later pictures have to cover.
const Entry kIceCave[] = {
    {"ICE_BG", 0, 0},
    {"Korrub", 1032, 479, 1, 1, "idle2"},
    {"Hunter01", 1041, 493, 1, 1, "idle2"},
    {"Hunter02", 1111, 481, -1, 1, "idle2"},
    {"ICE_OL2", 798, 63},
    {"Korrub", 551, 143, 0.65, 0.65, "idle2"},
    {"Hunter01", 580, 140, 0.65, 0.65, "idle2"},
    {"Hunter02", 567, 145, -0.65, 0.65, "idle2"},
    {"SheepSize000", 516, 153, 0.65, 0.65, "idle"},
    {"Korrub", 726, 117, 0.65, 0.65, "idle"},
    {"Hunter01", 739, 106, 0.65, 0.65, "idle"},
    {"Hunter02", 733, 127, -0.65, 0.65, "idle"},
    {"SheepSize000", 710, 159, 0.65, 0.65, "idle"},
    {"Korrub", 856, 111, -0.65, 0.65, "idle"},
    {"Hunter01", 883, 100, -0.65, 0.65, "idle"},
    {"Hunter02", 871, 122, 0.65, 0.65, "idle"},
    {"SheepSize000", 824, 156, -0.65, 0.65, "idle"},
    {"ICE_OL3", 328, 6},
    {"Korrub", 318, 428, -0.65, 0.65, "idle"},
    {"Hunter01", 325, 419, -0.65, 0.65, "idle"},
    {"Hunter02", 322, 437, 0.65, 0.65, "idle"},
    {"SheepSize000", 310, 465, -0.65, 0.65, "idle"},
    {"Korrub", 461, 433, 0.65, 0.65, "idle"},
    {"Hunter01", 467, 424, 0.65, 0.65, "idle"},
    {"Hunter02", 464, 442, -0.65, 0.65, "idle"},
    {"SheepSize000", 454, 470, 0.65, 0.65, "idle"},
    {"ICE_HILL", 234, 408},
    {"Korrub", 545, 549, 1, 1, "idle"},
    {"Hunter01", 574, 533, 1, 1, "idle"},
    {"Hunter02", 561, 565, -1, 1, "idle"},
    {"SheepSize000", 509, 613, 1, 1, "idle"},
    {"Korrub", 842, 484, 1.1, 1.1, "idle"},
    {"Hunter01", 865, 463, 1.1, 1.1, "idle"},
    {"Hunter02", 855, 505, -1.1, 1.1, "idle"},
    {"SheepSize000", 813, 567, 1.1, 1.1, "idle"},
    {"ICE_OL4", 239, 358},
    {"ICE_SPIKE", 1119, 423},
    {"ICE_FG_PILLAR", 887, 0},
};
// A picture can also stand behind a figure: the three figures near 660, 471 come after
// BOAT_DOORWAY and before BOAT_CABIN, so the doorway is their background and only the cabin and
// later pictures can hide them.
const Entry kShip[] = {
    {"BOAT_BACKGROUND", 0, 0},
    {"Korrub", 357, 130, -0.8, 0.8, "idle"},
    {"Hunter01", 375, 112, -0.8, 0.8, "idle"},
    {"Hunter02", 367, 149, 0.8, 0.8, "idle"},
    {"SheepSize000", 335, 204, -0.8, 0.8, "idle"},
    {"Korrub", 520, 77, -0.6, 0.6, "idle"},
    {"Hunter01", 527, 70, -0.6, 0.6, "idle"},
    {"Hunter02", 524, 83, 0.6, 0.6, "idle"},
    {"SheepSize000", 511, 103, -0.6, 0.6, "idle"},
    {"Korrub", 703, 73, 0.6, 0.6, "idle"},
    {"Hunter01", 705, 70, 0.6, 0.6, "idle"},
    {"Hunter02", 704, 76, -0.6, 0.6, "idle"},
    {"SheepSize000", 700, 86, 0.6, 0.6, "idle"},
    {"Korrub", 860, 77, 0.6, 0.6, "idle"},
    {"Hunter01", 862, 70, 0.6, 0.6, "idle"},
    {"Hunter02", 861, 84, -0.6, 0.6, "idle"},
    {"SheepSize000", 857, 104, 0.6, 0.6, "idle"},
    {"Korrub", 1012, 119, 0.8, 0.8, "idle"},
    {"Hunter01", 1015, 111, 0.8, 0.8, "idle"},
    {"Hunter02", 1009, 144, -0.8, 0.8, "idle"},
    {"SheepSize000", 1011, 178, 0.6, 0.6, "idle"},
    {"Korrub", 225, 385, -0.8, 0.8, "idle2"},
    {"Hunter01", 231, 374, -0.8, 0.8, "idle2"},
    {"Hunter02", 228, 395, 0.8, 0.8, "idle2"},
    {"SheepSize000", 217, 427, -0.8, 0.8, "idle"},
    {"Korrub", 1148, 383, 0.8, 0.8, "idle2"},
    {"Hunter01", 1155, 374, 0.8, 0.8, "idle2"},
    {"Hunter02", 1152, 392, -0.8, 0.8, "idle2"},
    {"SheepSize000", 1140, 420, 0.8, 0.8, "idle"},
    {"BOAT_Backwall", 0, 0},
    {"Korrub", 503, 230, -0.85, 0.85, "idle2"},
    {"Hunter01", 542, 214, -0.85, 0.85, "idle2"},
    {"Hunter02", 525, 245, 0.85, 0.85, "idle2"},
    {"SheepSize000", 456, 292, -0.85, 0.85, "idle"},
    {"Korrub", 877, 230, 0.85, 0.85, "idle2"},
    {"Hunter01", 913, 214, 0.85, 0.85, "idle2"},
    {"Hunter02", 897, 245, -0.85, 0.85, "idle2"},
    {"SheepSize000", 834, 292, 0.85, 0.85, "idle"},
    {"BOAT_DECK", 0, 556},
    {"BOAT_DOORWAY", 620, 400},
    {"Korrub", 660, 471, 0.65, 0.65, "idle2"},
    {"Hunter01", 671, 496, 0.65, 0.65, "idle2"},
    {"Hunter02", 684, 484, 0.65, 0.65, "idle2"},
    {"BOAT_CABIN", 0, 0},
    {"BOAT_CANOPY", 428, 107},
    {"Korrub", 278, 529, 1.4, 1.4, "idle"},
    {"Hunter01", 291, 508, 1.4, 1.4, "idle"},
    {"Hunter02", 285, 550, -1.4, 1.4, "idle"},
    {"SheepSize000", 263, 612, 1.4, 1.4, "idle"},
    {"Korrub", 1113, 582, -1.6, 1.6, "idle"},
    {"Hunter01", 1118, 562, -1.6, 1.6, "idle"},
    {"Hunter02", 1116, 603, 1.6, 1.6, "idle"},
    {"SheepSize000", 1107, 664, -1.6, 1.6, "idle"},
    {"BOAT_CRATE_OL", 0, 566},
    {"BOAT_L_Rope", 0, 0},
    {"BOAT_R_Crate", 1045, 599},
    {"BOAT_R_Rope", 1048, 0},
};

// Ties a layout to its picture folder. The entries are not owned: the pointer refers to one of the
// constant tables above, and count must be that table's length.
struct Stage {
    // Used twice: as the folder the pictures are read from, and as the start of the file names of
    // the saved shots.
    const char* folder;
    const Entry* entries;
    std::size_t count;
};

// The counts come from std::size on the tables themselves, so adding or removing an entry needs no
// change here.
const Stage kStages[] = {
    {"Rock_BG PNGS", kForest, std::size(kForest)},
    {"ICECAVE_BG_PNGs", kIceCave, std::size(kIceCave)},
    {"Ship PNGs", kShip, std::size(kShip)},
};

// How many pixels of two frames differ in colour.
int differing(const core::Image& a, const core::Image& b) {
    int n = 0;
    // Steps through four bytes a pixel and stops at the end of the shorter frame. A pixel counts
    // once however many of its channels differ, and its alpha byte is not compared.
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
             a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

// Holds what the figures of one test share, and keeps the log quiet while the test runs.
class TargetStages : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder stands for the whole generated pack here. A picture missing from any stage is
        // caught later, when the test reads it.
        if (!fs::exists(figuretest::packDir() / "textures/1x/WhackAMonkey/Ship PNGs"))
            VARDEL2_SKIP_WITHOUT_PACK("no generated pack at " + figuretest::packDir().string());
        core::Log::setEcho(false);
    }
    // The echo setting is static, so it outlives the fixture and has to be turned on again for the
    // tests that follow.
    void TearDown() override { core::Log::setEcho(true); }

    // A figure as the game builds it: its kind's data registered just before.
    std::shared_ptr<skeleton::Armature> figure(const Entry& e) {
        auto armature = figuretest::buildFigure(factory, e.name);
        EXPECT_TRUE(armature) << e.name;
        // EXPECT_TRUE records the failure but goes on, and a function that returns a value cannot
        // use ASSERT_TRUE. The null returned here lets the caller's own ASSERT_TRUE end the test.
        if (!armature) return nullptr;
        armature->display()->setPosition(e.x, e.y);
        armature->display()->setScaleX(e.scaleX);
        armature->display()->setScaleY(e.scaleY);
        return armature;
    }
    // One factory builds all the figures of a test. As a fixture member it outlives the armatures
    // held by the test body.
    skeleton::Factory factory;
};

// For each stage, takes a frame of the bare pictures, then adds one figure at a time and counts
// the pixels that change. Down, a figure may change almost nothing; risen, it must change a fair
// share of what it changes on an empty stage.
TEST_F(TargetStages, EveryFigureHidesBehindThePicturesInFrontWhileDownAndShowsWhenRisen) {
    figuretest::Capture capture;
    // A reference to the stage inside the capture, so what is added here is what capture.shot()
    // draws. The same stage serves all three layouts and must be emptied between uses.
    auto& stage = *capture.layer().stage();
    const fs::path shots = figuretest::shotsFolder("target");
    for (const Stage& s : kStages) {
        SCOPED_TRACE(s.folder);
        // Each picture is decoded once per stage and its texture reused, because the pictures are
        // stacked again twice for every figure.
        std::map<std::string, std::shared_ptr<gpu::Texture>> textures;
        for (std::size_t i = 0; i < s.count; ++i) {
            const Entry& e = s.entries[i];
            if (e.isFigure()) continue;
            auto img = figuretest::readPng(figuretest::packDir() / "textures/1x/WhackAMonkey" /
                                           s.folder / (std::string(e.name) + ".png"));
            ASSERT_TRUE(img) << e.name;
            textures[e.name] = gpu::Texture::fromImage(std::move(*img));
        }
        // Stacks the stage's pictures with the given figures (by entry index) between them.
        auto stack =
            [&](const std::map<std::size_t, std::shared_ptr<skeleton::Armature>>& figures) {
                // Starting from an empty stage makes the order of adding the order of drawing, so
                // each entry lands above those before it in the table.
                stage.removeChildren();
                for (std::size_t i = 0; i < s.count; ++i) {
                    const Entry& e = s.entries[i];
                    if (!e.isFigure()) {
                        auto picture = std::make_shared<gpu::Image>(textures[e.name]);
                        picture->setPosition(e.x, e.y);
                        stage.addChild(picture);
                    } else if (auto it = figures.find(i); it != figures.end()) {
                        // Reached only for entries whose index is in the map. The other figures
                        // are left out, so with a single figure given, no other figure can hide it
                        // or add to the count.
                        stage.addChild(it->second->display());
                    }
                }
                return capture.shot();
            };
        // The frame with pictures alone, against which both counts of every figure in this stage
        // are made.
        const auto empty = stack({});
        // Keyed by entry index because names repeat within a stage. The map's sorted order also
        // makes begin() the figure lowest in the stack.
        std::map<std::size_t, std::shared_ptr<skeleton::Armature>> all;
        for (std::size_t i = 0; i < s.count; ++i) {
            const Entry& e = s.entries[i];
            if (!e.isFigure()) continue;
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(e.x) + ", " +
                         std::to_string(e.y));
            auto f = figure(e);
            ASSERT_TRUE(f);
            // Sets the down pose before anything is measured. The figure is stepped by hand with
            // advanceTime, so the pose in the shot does not depend on how fast the test runs.
            f->gotoAndPlay(e.idle, skeleton::kNoFade);
            f->advanceTime(0.5);
            // Up to 40 pixels of the whole frame may still change, so a stray edge pixel does not
            // fail the test.
            EXPECT_LE(differing(stack({{i, f}}), empty), 40) << "shows while down in its hole";
            // Risen: its own picture on an empty stage, then how much of it the stage lets show.
            f->gotoAndPlay(std::string(e.idle) == "idle" ? "in1" : "in2", skeleton::kNoFade);
            f->advanceTime(0.45);
            // The last stack is still on the stage. It has to go, or blank would hold the pictures
            // and the figure would not be measured alone.
            stage.removeChildren();
            const auto blank = capture.shot();
            stage.addChild(f->display());
            // The number of pixels the risen figure changes on the empty stage: the full amount
            // that could show.
            const int alone = differing(capture.shot(), blank);
            // Calling stack takes the figure off the empty stage and puts it back at its own place
            // among the pictures, in the same risen pose.
            const int shown = differing(stack({{i, f}}), empty);
            // The threshold is worked out in whole numbers: with alone at 1001, 45045 / 100 gives
            // 450, so 450 changed pixels are enough.
            EXPECT_GE(shown, alone * 45 / 100)
                << "hidden while risen: " << shown << " of " << alone;
            // Keeps the figure in its risen pose for the picture of the whole stage below.
            all[i] = f;
        }
        // To look at: every figure risen, the first of hole 1 struck, and the
        // player's dragon firing to the left from its place at the bottom.
        auto dragon = figure({"SablewingSize100", 683, 734, 1, 1, "idle"});
        ASSERT_TRUE(dragon);
        ASSERT_TRUE(dragon->gotoAndPlay("Fire Left", skeleton::kNoFade));
        dragon->advanceTime(0.1);
        // The first figure of each table stands at index 1, just after the backmost picture. It is
        // changed in place, after its own checks are done, so the new pose touches only the saved
        // picture.
        all.begin()->second->gotoAndPlay("hit1", skeleton::kNoFade);
        all.begin()->second->advanceTime(0.3);
        // The frame returned here is dropped; the call is made for the stage it leaves behind. The
        // dragon is added afterwards and so is drawn over all the pictures and figures.
        stack(all);
        stage.addChild(dragon->display());
        figuretest::writePng(capture.shot(), shots / (std::string(s.folder) + " risen.png"));
        figuretest::writePng(empty, shots / (std::string(s.folder) + ".png"));
        // Leaves nothing of this layout on the shared stage when the loop goes on to the next one.
        stage.removeChildren();
    }
}

}  // namespace
