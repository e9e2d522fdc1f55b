/*
 * Holds the drawing order and coordinates of three stages as constant tables and answers questions
 * about them by stage number. An entry's place in its table is its depth, so moving a line changes
 * what hides what. The list of holes and the list of released pictures are derived from the same
 * tables, so an added figure or picture appears there without further work. The folder and atlas
 * names are separate switches and must be extended by hand for a new stage. A number that is
 * neither ICE_CAVE nor SHIP gets the forest's table and names.
 */
#include "games/WhackAMonkey/StageLayouts.h"

namespace StageLayouts {
namespace {

// The braces fill LayoutEntry by position, so a change to the order of its fields must be repeated
// here. Swapped numbers would still compile. The empty idle state and hole 0 go with isFigure
// being false.
LayoutEntry picture(const char* name, double x, double y) {
    return {false, name, x, y, 1, 1, {}, 0};
}

LayoutEntry figure(int hole, const char* kind, double x, double y, double scaleX, double scaleY,
                   const char* idle) {
    return {true, kind, x, y, scaleX, scaleY, idle, hole};
}

// Each figure stands at the rim of its hole; the span of a hole's points is the group's.
const std::vector<LayoutEntry> kForest = {
    picture("FOREST_SKY", 0, 0),
    figure(1, "Korrub", 424, 100, 0.8, 0.8, "idle"),
    figure(1, "Hunter01", 424, 91, 0.8, 0.8, "idle"),
    figure(1, "Hunter02", 430, 92, -0.8, 0.8, "idle"),
    figure(1, "SheepSize000", 292, 111, 0.8, 0.8, "idle"),
    figure(2, "Korrub", 556, 93, 0.8, 0.8, "idle"),
    figure(2, "Hunter01", 580, 81, 0.8, 0.8, "idle"),
    figure(2, "Hunter02", 569, 105, -0.8, 0.8, "idle"),
    figure(2, "SheepSize000", 526, 140, 0.8, 0.8, "idle"),
    figure(3, "Korrub", 741, 133, 0.8, 0.8, "idle"),
    figure(3, "Hunter01", 750, 121, 0.8, 0.8, "idle"),
    figure(3, "Hunter02", 746, 144, -0.8, 0.8, "idle"),
    figure(3, "SheepSize000", 729, 179, 0.8, 0.8, "idle"),
    figure(4, "Korrub", 1000, 85, -0.8, 0.8, "idle"),
    figure(4, "Hunter01", 1005, 81, -0.8, 0.8, "idle"),
    figure(4, "Hunter02", 1003, 89, 0.8, 0.8, "idle"),
    figure(4, "SheepSize000", 995, 102, -0.8, 0.8, "idle"),
    picture("FOREST_BG", 0, 32),
    figure(5, "Korrub", 688, 523, 1, 1, "idle2"),
    figure(5, "Hunter01", 709, 549, 1, 1, "idle2"),
    figure(5, "Hunter02", 734, 536, 1, 1, "idle2"),
    figure(6, "Korrub", 232, 357, 1, 1, "idle"),
    figure(6, "Hunter01", 246, 338, 1, 1, "idle"),
    figure(6, "Hunter02", 240, 375, 1, 1, "idle"),
    figure(6, "SheepSize000", 214, 431, 1, 1, "idle"),
    figure(7, "Korrub", 434, 245, 1, 1, "idle"),
    figure(7, "Hunter01", 454, 228, 1, 1, "idle"),
    figure(7, "Hunter02", 445, 262, 1, 1, "idle"),
    figure(7, "SheepSize000", 409, 314, 1, 1, "idle"),
    figure(8, "Korrub", 924, 180, 1, 1, "idle"),
    figure(8, "Hunter01", 938, 164, 1, 1, "idle"),
    figure(8, "Hunter02", 932, 196, 1, 1, "idle"),
    figure(8, "SheepSize000", 907, 245, -1, 1, "idle"),
    figure(9, "Hunter02", 1098, 188, 1, 1, "idle"),
    figure(9, "Hunter01", 1123, 170, -1, 1, "idle"),
    figure(9, "Korrub", 1112, 206, -1, 1, "idle"),
    figure(9, "SheepSize000", 1068, 259, -1, 1, "idle"),
    picture("FOREST_MG_L_ROCK", 0, 351),
    picture("FOREST_HILL_MG_UL", 802, 272),
    picture("FOREST_BUSH", 0, 606),
    picture("FOREST_MG_R_ROCK", 659, 368),
    figure(10, "Korrub", 776, 565, -1.25, 1.25, "idle2"),
    figure(10, "Hunter01", 812, 591, -1.25, 1.25, "idle2"),
    figure(10, "Hunter02", 857, 578, 1.25, 1.25, "idle2"),
    picture("FOREST_TREE_MG_A", 0, 430),
    picture("FOREST_TREE_MG_B", 853, 338),
    picture("FOREST_ROCK_A", 851, 542),
    picture("FOREST_ROCK_B", 7, 631),
};

// Hole 1 has three figures and no sheep; holes 2 to 8 have four each, which makes 31 figures. The
// figures of a hole must be followed by the picture that hides them: those of hole 1 come right
// after the backdrop, so ICE_OL2 and all later layers are drawn over them.
const std::vector<LayoutEntry> kIceCave = {
    picture("ICE_BG", 0, 0),
    figure(1, "Korrub", 1032, 479, 1, 1, "idle2"),
    figure(1, "Hunter01", 1041, 493, 1, 1, "idle2"),
    figure(1, "Hunter02", 1111, 481, -1, 1, "idle2"),
    picture("ICE_OL2", 798, 63),
    figure(2, "Korrub", 551, 143, 0.65, 0.65, "idle2"),
    figure(2, "Hunter01", 580, 140, 0.65, 0.65, "idle2"),
    figure(2, "Hunter02", 567, 145, -0.65, 0.65, "idle2"),
    figure(2, "SheepSize000", 516, 153, 0.65, 0.65, "idle"),
    figure(3, "Korrub", 726, 117, 0.65, 0.65, "idle"),
    figure(3, "Hunter01", 739, 106, 0.65, 0.65, "idle"),
    figure(3, "Hunter02", 733, 127, -0.65, 0.65, "idle"),
    figure(3, "SheepSize000", 710, 159, 0.65, 0.65, "idle"),
    figure(4, "Korrub", 856, 111, -0.65, 0.65, "idle"),
    figure(4, "Hunter01", 883, 100, -0.65, 0.65, "idle"),
    figure(4, "Hunter02", 871, 122, 0.65, 0.65, "idle"),
    figure(4, "SheepSize000", 824, 156, -0.65, 0.65, "idle"),
    picture("ICE_OL3", 328, 6),
    figure(5, "Korrub", 318, 428, -0.65, 0.65, "idle"),
    figure(5, "Hunter01", 325, 419, -0.65, 0.65, "idle"),
    figure(5, "Hunter02", 322, 437, 0.65, 0.65, "idle"),
    figure(5, "SheepSize000", 310, 465, -0.65, 0.65, "idle"),
    figure(6, "Korrub", 461, 433, 0.65, 0.65, "idle"),
    figure(6, "Hunter01", 467, 424, 0.65, 0.65, "idle"),
    figure(6, "Hunter02", 464, 442, -0.65, 0.65, "idle"),
    figure(6, "SheepSize000", 454, 470, 0.65, 0.65, "idle"),
    picture("ICE_HILL", 234, 408),
    figure(7, "Korrub", 545, 549, 1, 1, "idle"),
    figure(7, "Hunter01", 574, 533, 1, 1, "idle"),
    figure(7, "Hunter02", 561, 565, -1, 1, "idle"),
    figure(7, "SheepSize000", 509, 613, 1, 1, "idle"),
    figure(8, "Korrub", 842, 484, 1.1, 1.1, "idle"),
    figure(8, "Hunter01", 865, 463, 1.1, 1.1, "idle"),
    figure(8, "Hunter02", 855, 505, -1.1, 1.1, "idle"),
    figure(8, "SheepSize000", 813, 567, 1.1, 1.1, "idle"),
    picture("ICE_OL4", 239, 358),
    picture("ICE_SPIKE", 1119, 423),
    picture("ICE_FG_PILLAR", 887, 0),
};

// Twelve holes, of which hole 10 has no sheep, so there are 47 figures. Holes 1 to 7 come before
// BOAT_Backwall and are covered by it where they overlap; holes 8 and 9 stand in front of it.
// Several pictures share the position 0, 0, so only their order here decides which one is on top.
// Scales run from 0.6 for the figures highest on the picture to 1.6 for hole 12 near its bottom.
const std::vector<LayoutEntry> kShip = {
    picture("BOAT_BACKGROUND", 0, 0),
    figure(1, "Korrub", 357, 130, -0.8, 0.8, "idle"),
    figure(1, "Hunter01", 375, 112, -0.8, 0.8, "idle"),
    figure(1, "Hunter02", 367, 149, 0.8, 0.8, "idle"),
    figure(1, "SheepSize000", 335, 204, -0.8, 0.8, "idle"),
    figure(2, "Korrub", 520, 77, -0.6, 0.6, "idle"),
    figure(2, "Hunter01", 527, 70, -0.6, 0.6, "idle"),
    figure(2, "Hunter02", 524, 83, 0.6, 0.6, "idle"),
    figure(2, "SheepSize000", 511, 103, -0.6, 0.6, "idle"),
    figure(3, "Korrub", 703, 73, 0.6, 0.6, "idle"),
    figure(3, "Hunter01", 705, 70, 0.6, 0.6, "idle"),
    figure(3, "Hunter02", 704, 76, -0.6, 0.6, "idle"),
    figure(3, "SheepSize000", 700, 86, 0.6, 0.6, "idle"),
    figure(4, "Korrub", 860, 77, 0.6, 0.6, "idle"),
    figure(4, "Hunter01", 862, 70, 0.6, 0.6, "idle"),
    figure(4, "Hunter02", 861, 84, -0.6, 0.6, "idle"),
    figure(4, "SheepSize000", 857, 104, 0.6, 0.6, "idle"),
    figure(5, "Korrub", 1012, 119, 0.8, 0.8, "idle"),
    figure(5, "Hunter01", 1015, 111, 0.8, 0.8, "idle"),
    figure(5, "Hunter02", 1009, 144, -0.8, 0.8, "idle"),
    figure(5, "SheepSize000", 1011, 178, 0.6, 0.6, "idle"),
    figure(6, "Korrub", 225, 385, -0.8, 0.8, "idle2"),
    figure(6, "Hunter01", 231, 374, -0.8, 0.8, "idle2"),
    figure(6, "Hunter02", 228, 395, 0.8, 0.8, "idle2"),
    figure(6, "SheepSize000", 217, 427, -0.8, 0.8, "idle"),
    figure(7, "Korrub", 1148, 383, 0.8, 0.8, "idle2"),
    figure(7, "Hunter01", 1155, 374, 0.8, 0.8, "idle2"),
    figure(7, "Hunter02", 1152, 392, -0.8, 0.8, "idle2"),
    figure(7, "SheepSize000", 1140, 420, 0.8, 0.8, "idle"),
    picture("BOAT_Backwall", 0, 0),
    figure(8, "Korrub", 503, 230, -0.85, 0.85, "idle2"),
    figure(8, "Hunter01", 542, 214, -0.85, 0.85, "idle2"),
    figure(8, "Hunter02", 525, 245, 0.85, 0.85, "idle2"),
    figure(8, "SheepSize000", 456, 292, -0.85, 0.85, "idle"),
    figure(9, "Korrub", 877, 230, 0.85, 0.85, "idle2"),
    figure(9, "Hunter01", 913, 214, 0.85, 0.85, "idle2"),
    figure(9, "Hunter02", 897, 245, -0.85, 0.85, "idle2"),
    figure(9, "SheepSize000", 834, 292, 0.85, 0.85, "idle"),
    picture("BOAT_DECK", 0, 556),
    picture("BOAT_DOORWAY", 620, 400),
    figure(10, "Korrub", 660, 471, 0.65, 0.65, "idle2"),
    figure(10, "Hunter01", 671, 496, 0.65, 0.65, "idle2"),
    figure(10, "Hunter02", 684, 484, 0.65, 0.65, "idle2"),
    picture("BOAT_CABIN", 0, 0),
    picture("BOAT_CANOPY", 428, 107),
    figure(11, "Korrub", 278, 529, 1.4, 1.4, "idle"),
    figure(11, "Hunter01", 291, 508, 1.4, 1.4, "idle"),
    figure(11, "Hunter02", 285, 550, -1.4, 1.4, "idle"),
    figure(11, "SheepSize000", 263, 612, 1.4, 1.4, "idle"),
    figure(12, "Korrub", 1113, 582, -1.6, 1.6, "idle"),
    figure(12, "Hunter01", 1118, 562, -1.6, 1.6, "idle"),
    figure(12, "Hunter02", 1116, 603, 1.6, 1.6, "idle"),
    figure(12, "SheepSize000", 1107, 664, -1.6, 1.6, "idle"),
    picture("BOAT_CRATE_OL", 0, 566),
    picture("BOAT_L_Rope", 0, 0),
    picture("BOAT_R_Crate", 1045, 599),
    picture("BOAT_R_Rope", 1048, 0),
};

}  // namespace

// Returns a reference to a table that lives as long as the program, so nothing is copied and the
// caller may keep it. The tables are filled during static initialisation, so another source file
// must not call this from its own static initialisers, whose order relative to these is not fixed.
const std::vector<LayoutEntry>& layout(int stage) {
    switch (stage) {
        case ICE_CAVE:
            return kIceCave;
        case SHIP:
            return kShip;
        // Takes FOREST and also any unknown number, so a caller gets a usable table in every case.
        default:
            return kForest;
    }
}

// Builds a new vector on each call, so keep the result rather than calling this in a loop. The
// table is needed because groups differ in size: in the forest, holes 1 to 4 have four figures and
// hole 5 has three, so figure 19, counted from 0, belongs to hole 6. Dividing by four would give
// hole 5.
std::vector<int> holeTable(int stage) {
    std::vector<int> holes;
    // Pictures are skipped, so an index here counts figures and not layout entries. In the ice
    // cave, layout entry 5 is the first figure of hole 2 but is figure 3 of this list.
    for (const LayoutEntry& entry : layout(stage))
        if (entry.isFigure) holes.push_back(entry.hole);
    return holes;
}

// The text becomes part of a path, so its spaces and capitals belong to the name and must match
// the folder.
std::string artFolder(int stage) {
    switch (stage) {
        case ICE_CAVE:
            return "ICECAVE_BG_PNGs";
        case SHIP:
            return "Ship PNGs";
        default:
            return "Rock_BG PNGS";
    }
}

// Collects the names from the layout, so a picture added to a table is released with its stage.
// Figures are left out, as their names are kinds and not pictures. The ice cave gives seven names.
std::vector<std::string> releasedPictures(int stage) {
    std::vector<std::string> names;
    for (const LayoutEntry& entry : layout(stage))
        if (!entry.isFigure) names.push_back(entry.name);
    // No table places this picture, so the loop cannot find it and it is named by hand. The
    // forest's ten placed pictures and this one make eleven. The test is for FOREST itself, so an
    // unknown number gets the ten without it.
    if (stage == FOREST) names.push_back("FOREST_BG_BUSH");
    return names;
}

// One atlas name per stage, chosen by the same rule as the layout, so that pictures and atlas
// belong to the same stage.
std::string releasedAtlas(int stage) {
    switch (stage) {
        case ICE_CAVE:
            return "IceAssets";
        case SHIP:
            return "BoatAssets";
        default:
            return "RockAssets";
    }
}

}  // namespace StageLayouts
