#pragma once
// The target game's painters: the parts of its rigged figures (hunters and the player's
// dragon), its three stages' pictures, and its HUD, screens and effects.
#include "tools/assetgen/src/painters.h"

namespace assetgen {
class Canvas;
namespace art {

// One part of a target figure ("target_part"), filling its canvas; "shape" picks it:
//   tunic, head, helmet, arm, leg, weapon (kind "club", "spear", "net"), stars,
//   dragon_neck, dragon_head, dragon_ears.
// Colours: fill, fill2, outline, and per shape skin, beard, trim, metal, horn.
void targetPart(Canvas&, const PaintJob&);

// A stage picture ("target_land"): a filled silhouette under a top edge given as points in
// stage units ("top": [[x, y], ...], "at": the picture's stage position), in a "style":
// hill, rock, bush, tree, ice, pillar, spike, deck, crate, rope, cabin, canopy, doorway, wall.
void targetLand(Canvas&, const PaintJob&);
// A stage's backmost picture ("target_backdrop"): "style" forest, ice or ship.
void targetBackdrop(Canvas&, const PaintJob&);

// HUD and screens ("target_hud"): "shape" score_holder, misses_holder, strike, infinity,
// banner (with "text"), banana, orb, impact (frames), difficulty_bg, difficulty_button
// ("level" 1-3, "pushed"), loading_dragon, spark.
void targetHud(Canvas&, const PaintJob&);

}  // namespace art
}  // namespace assetgen
