#pragma once
// The race's dragons: the two player dragons' body parts (rigged in the manifests), the three
// rivals' whole frames and every dragon's face, all drawn from the same parts so that the
// five read as one family, each with its own colours and shape.
#include <cairo.h>

#include <string>

#include "tools/assetgen/src/canvas.h"
#include "tools/assetgen/src/draw.h"
#include "tools/assetgen/src/painters.h"

namespace assetgen::art {

struct DragonLook {
    Rgba body, belly, wing, wingBone, horn, spot;
    std::string wings = "bat";    // "bat", "leaf", "flame"
    std::string tip = "spade";    // "spade", "leaf", "club", "flame"
    std::string crest = "none";   // "spines", "thorns", "plates", "flames"
    std::string snout = "round";  // "round", "long", "square", "wide"
    std::string horns = "nubs";   // "nubs", "long", "curled"
    int heads = 1;
};

// "sablewing", "thornglide", "cragpaw", "snargsnorl" or "embermaw"; any other name throws.
DragonLook dragonLook(const std::string& who);
std::string dragonOf(const PaintJob& job);  // the job's "dragon", lower-cased

// Parts, each filling a w x h box (y down, the dragon facing right):
// the body with its belly and crest; the head with its neck at the lower left ("eyes" open,
// blink, dizzy, happy); a wing with its root at the lower right, pointing up and back; a leg
// hanging from its top with the claws at the bottom; the tail with its root at the right.
void dragonBody(cairo_t* cr, double w, double h, const DragonLook& look);
void dragonHead(cairo_t* cr, double w, double h, const DragonLook& look, const std::string& eyes,
                bool second = false);
void dragonWing(cairo_t* cr, double w, double h, const DragonLook& look, bool far);
void dragonLeg(cairo_t* cr, double w, double h, const DragonLook& look, bool far);
void dragonTail(cairo_t* cr, double w, double h, const DragonLook& look);

// Painters (art_racer_dragons.cpp): one part of a player dragon ("dragon", "shape": body,
// head, wing, leg, tail; "eyes"; "far"), and the burst of the player's impact clip.
void racerDragonPart(Canvas&, const PaintJob&);
void racerImpact(Canvas&, const PaintJob&);
// Painters (art_racer_rivals.cpp): a rival's frame ("dragon", "mode" idle or flying) and a
// dragon's face for the position markers and the tally.
void racerRival(Canvas&, const PaintJob&);
void racerFace(Canvas&, const PaintJob&);

}  // namespace assetgen::art
