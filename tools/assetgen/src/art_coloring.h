#pragma once
// The coloring book's painters: toolbar, strips, buttons, chooser pieces and stickers.
#include "tools/assetgen/src/art.h"

namespace assetgen::art {

void cbPlate(Canvas&, const PaintJob&);         // the toolbar plates (bottom, top tab)
void cbButton(Canvas&, const PaintJob&);        // round toolbar buttons with a tool pictogram
void cbStripPart(Canvas&, const PaintJob&);     // strip window, swatch fill and outline, dot
void cbBox(Canvas&, const PaintJob&);           // the erase-all box, the size popup's box
void cbSwatch(Canvas&, const PaintJob&);        // brush tips (white shapes, tinted in use)
void cbPageBackdrop(Canvas&, const PaintJob&);  // the page chooser's full-page backdrop
void cbTitle(Canvas&, const PaintJob&);         // the page chooser's title
void cbFrame(Canvas&, const PaintJob&);         // chooser selection frame, icon overlay, mask
void cbPageThumb(Canvas&, const PaintJob&);     // default page icons
void cbSizePreview(Canvas&, const PaintJob&);   // the size popup's stroke previews
void cbSticker(Canvas&, const PaintJob&);       // stickers

// A tool pictogram centred on (cx, cy) in a square of `s`.
void cbToolIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s);

}  // namespace assetgen::art
