#pragma once
// The painters: each draws one kind of picture onto a canvas from the manifest's parameters.
#include <cairo.h>

#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/painters.h"

namespace assetgen {
class Canvas;
namespace art {

void button(Canvas&, const PaintJob&);         // round or rounded-rectangle button with icon/label
void card(Canvas&, const PaintJob&);           // big activity card with a picture
void label(Canvas&, const PaintJob&);          // outlined caption
void knob(Canvas&, const PaintJob&);           // slider thumb
void tab(Canvas&, const PaintJob&);            // board tab, plain or glowing
void sign(Canvas&, const PaintJob&);           // wooden sign with an icon and words
void placeholder(Canvas&, const PaintJob&);    // simple card with words
void progressFrame(Canvas&, const PaintJob&);  // progress bar's frame
void progressBar(Canvas&, const PaintJob&);    // progress bar's fill
void scene(Canvas&, const PaintJob&);          // full-stage backdrops
void coloringLoading(Canvas&, const PaintJob&);  // the coloring book's loading picture
void settingsFrame(Canvas&, const PaintJob&);    // volume panel frame
void panel(Canvas&, const PaintJob&);            // high-score panels
void helpPage(Canvas&, const PaintJob&);
void creditsPage(Canvas&, const PaintJob&);
void starFrame(Canvas&, const PaintJob&);   // one frame of the star award
void shineFrame(Canvas&, const PaintJob&);  // one frame of the star's shine
void sparkle(Canvas&, const PaintJob&);     // particle texture
void splashFilm(Canvas&, const PaintJob&);  // one picture of the maker's splash film

// Shared pieces.
void cloud(cairo_t* cr, double x, double y, double s);
void panelBody(cairo_t* cr, double x, double y, double w, double h, Rgba border, Rgba top,
               Rgba bottom);
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgba c, const std::string& text,
            double textSize);

}  // namespace art
}  // namespace assetgen
