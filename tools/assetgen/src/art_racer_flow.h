#pragma once
// The race's own screens around the races: the dragon choice, the how-to-play load screen and
// the score tally (art_racer_flow.cpp, art_racer_flow_score.cpp).
#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen::art {

void racerFlowSelectBackground(Canvas&, const PaintJob&);  // "CharSelect_BG"
void racerFlowDragonButton(Canvas&, const PaintJob&);      // a dragon on its badge, up or down
void racerFlowInstructions(Canvas&, const PaintJob&);      // "LoadingScreen": how to play
void racerFlowLoadingText(Canvas&, const PaintJob&);       // "loading_text", "loading_text2"
void racerFlowScoreBackground(Canvas&, const PaintJob&);   // "Score_BG"
void racerFlowScoreIcon(Canvas&, const PaintJob&);         // "Sheep_Bonus", "Track1_pts"

// Shared pieces: a pointing hand (finger tip at (x, y)) and a fat arrow.
void racerFlowHand(cairo_t* cr, double x, double y, double size);
void racerFlowArrow(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
                    Rgba fill);
// A sheep picture (the race's own sheep painter) with its top-left at (x, y).
void racerFlowSheep(cairo_t* cr, double x, double y, double scale, bool black);

}  // namespace assetgen::art
