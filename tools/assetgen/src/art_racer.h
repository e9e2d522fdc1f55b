#pragma once
// The dragon race's painters: the world of both levels ("theme" "meadow" or "cave").
#include <string>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen::art {

// Ground, obstacles and the start line (art_racer_ground.cpp).
void racerFloor(Canvas&, const PaintJob&);
void racerPillar(Canvas&, const PaintJob&);
void racerTree(Canvas&, const PaintJob&);
void racerStatue(Canvas&, const PaintJob&);
void racerHouse(Canvas&, const PaintJob&);
void racerFinishLine(Canvas&, const PaintJob&);
void racerFlag(Canvas&, const PaintJob&);
// Sea and cave obstacles (art_racer_sea.cpp).
void racerBoat(Canvas&, const PaintJob&);
void racerShark(Canvas&, const PaintJob&);
void racerCaveWater(Canvas&, const PaintJob&);
void racerSpike(Canvas&, const PaintJob&);
void racerBoulder(Canvas&, const PaintJob&);
// Background layers (art_racer_sky.cpp).
void racerSky(Canvas&, const PaintJob&);
void racerClouds(Canvas&, const PaintJob&);
void racerMountains(Canvas&, const PaintJob&);
void racerFog(Canvas&, const PaintJob&);
void racerFarPillar(Canvas&, const PaintJob&);
void racerFarTrees(Canvas&, const PaintJob&);
void racerCaveStrip(Canvas&, const PaintJob&);
// Pick-ups and the catapult (art_racer_pickups.cpp).
void racerWind(Canvas&, const PaintJob&);
void racerSheep(Canvas&, const PaintJob&);
void racerRope(Canvas&, const PaintJob&);
void racerCatapultArm(Canvas&, const PaintJob&);
void racerCatapultBase(Canvas&, const PaintJob&);
void racerNet(Canvas&, const PaintJob&);
void racerBasket(Canvas&, const PaintJob&);
void racerPoof(Canvas&, const PaintJob&);

// Shared pieces.
bool racerCave(const PaintJob& job);
// A rock column from (x0, top) to (x1, bottom), rounded on top, with cracks and shading.
void racerRockColumn(cairo_t* cr, double x0, double x1, double top, double bottom, bool cave,
                     std::uint64_t seed);
// A leafy tree (or, in the cave, a glowing blue pine) standing on (cx, base).
void racerTreeShape(cairo_t* cr, double cx, double base, double w, double h, bool cave,
                    const std::string& kind, std::uint64_t seed);

}  // namespace assetgen::art
