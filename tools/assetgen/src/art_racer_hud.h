#pragma once
// The race's HUD painters (art_racer_hud.cpp). Places ("place" 1 to 4) are gold, silver,
// bronze and sky blue.
#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/painters.h"

namespace assetgen::art {

void racerTapMeter(Canvas&, const PaintJob&);      // the start meter's bar: 4th ... 1st
void racerMeterKnob(Canvas&, const PaintJob&);     // its slider at "stage" 1 to 4
void racerLapHolder(Canvas&, const PaintJob&);     // the lap panel
void racerPlaceHolder(Canvas&, const PaintJob&);   // the place badge behind it
void racerPlaceText(Canvas&, const PaintJob&);     // "1st" ... "4th" ("place")
void racerPlaceCircle(Canvas&, const PaintJob&);   // a position marker's circle ("place")
void racerSheepCounter(Canvas&, const PaintJob&);  // held ("netted" false) or banked sheep
void racerSheepPopup(Canvas&, const PaintJob&);    // "sign" + or -, "count" 1 or 3
void racerTapHint(Canvas&, const PaintJob&);       // a hand tapping (frames)
void racerBanner(Canvas&, const PaintJob&);        // "text" on a ribbon; "flags", "stars"

}  // namespace assetgen::art
