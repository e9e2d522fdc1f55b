#pragma once
// The painter of rigged figures' parts ("rig_part"): one body part filling its canvas.
//   shape  "wool" (a fluffy puff: bodies, tufts, tails), "face", "eyes" (variant "open",
//          "closed" or "dizzy"), "ear", "leg" (with a hoof)
//   fill, fill2 (shading), outline, line (outline width), and per shape: bumps and curls
//   (wool), muzzle (face), inner (ear), hoof (leg)
#include "tools/assetgen/src/painters.h"

namespace assetgen {
class Canvas;
namespace art {

void rigPart(Canvas&, const PaintJob&);

}  // namespace art
}  // namespace assetgen
