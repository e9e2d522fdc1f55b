#pragma once
// The coloring page's zoom: out, the page holder at scale 1 and (0, 0); in, scale 2 placed on
// one of six parts of the visible band ("TL", "TR", "BL", "BR" the quarters, "TM", "BM" the
// middle halves). S is how much of the page's width is cut off at each side, in page units.
#include <string>

#include "platform/classic/display_object.h"

struct Zoom_Placement {
    double scale = 1;
    double x = 0, y = 0;
};

class Coloring_Zoom {
  public:
    // The holder's placement; zooming in on an unknown location zooms out.
    static Zoom_Placement Placement(bool activate, const std::string& location, double S);
    // `Set_Zoom`: places the page holder.
    static void Set_Zoom(classic::DisplayObject& pageHolder, bool activate,
                         const std::string& location, double S);
};
