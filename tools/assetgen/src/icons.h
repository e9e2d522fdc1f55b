#pragma once
#include <cairo.h>

#include <string>

#include "tools/assetgen/src/draw.h"

namespace assetgen {

// Simple, bold pictograms centred on (cx, cy) in a square of `size`: home, gear, replay, next,
// back, book, palette, target, flag, trophy, music, speaker, voice, apps, parents, check, close,
// star, heart, question, crayon. Filled with `fill`, outlined with `outline`. Unknown names throw.
void drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double size, Rgba fill,
              Rgba outline);

// A friendly cartoon dragon facing right, about `size` tall, its body centred on (cx, cy).
void drawDragon(cairo_t* cr, double cx, double cy, double size, Rgba body, Rgba belly,
                bool flip = false);

}  // namespace assetgen
