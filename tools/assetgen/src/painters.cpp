/*
 * Draws a picture by looking up a painter function under the name given in the job's draw settings
 * and calling it on a canvas. One constant table serves both the drawing and the listing of names,
 * so a painter added there is available to both. Callers with a canvas of their own use paint
 * directly, while paintImage makes one, paints through the same path and hands back the finished
 * image.
 */
#include "tools/assetgen/src/painters.h"

#include <map>
#include <stdexcept>

#include "tools/assetgen/src/art.h"
#include "tools/assetgen/src/art_coloring.h"
#include "tools/assetgen/src/art_promo.h"
#include "tools/assetgen/src/art_racer.h"
#include "tools/assetgen/src/art_racer_dragons.h"
#include "tools/assetgen/src/art_racer_flow.h"
#include "tools/assetgen/src/art_racer_hud.h"
#include "tools/assetgen/src/art_rig.h"
#include "tools/assetgen/src/art_target.h"
#include "tools/assetgen/src/canvas.h"

namespace assetgen {
namespace {

using PainterFn = void (*)(Canvas&, const PaintJob&);

// The table is built on the first call, and C++ guarantees that this happens once even if several
// threads arrive together. It is constant afterwards, so lookups need no lock.
const std::map<std::string, PainterFn>& painters() {
    // Each function must match PainterFn exactly, which the compiler checks. Keys are not checked:
    // of two entries with the same key the map keeps just one, without an error, so a new key must
    // be unique. Renaming a key makes jobs that still use the old name throw in paint.
    static const std::map<std::string, PainterFn> table = {
        {"button", art::button},
        {"card", art::card},
        {"label", art::label},
        {"scene", art::scene},
        {"settings_frame", art::settingsFrame},
        {"knob", art::knob},
        {"panel", art::panel},
        {"tab", art::tab},
        {"star_frame", art::starFrame},
        {"shine_frame", art::shineFrame},
        {"help_page", art::helpPage},
        {"credits_page", art::creditsPage},
        {"progress_frame", art::progressFrame},
        {"progress_bar", art::progressBar},
        {"sparkle", art::sparkle},
        {"placeholder", art::placeholder},
        {"sign", art::sign},
        {"coloring_loading", art::coloringLoading},
        {"cb_plate", art::cbPlate},
        {"cb_button", art::cbButton},
        {"cb_strip_part", art::cbStripPart},
        {"cb_box", art::cbBox},
        {"cb_swatch", art::cbSwatch},
        {"cb_page_backdrop", art::cbPageBackdrop},
        {"cb_title", art::cbTitle},
        {"cb_frame", art::cbFrame},
        {"cb_page_thumb", art::cbPageThumb},
        {"cb_size_preview", art::cbSizePreview},
        {"cb_sticker", art::cbSticker},
        {"splash_film", art::splashFilm},
        {"rig_part", art::rigPart},
        {"racer_floor", art::racerFloor},
        {"racer_pillar", art::racerPillar},
        {"racer_tree", art::racerTree},
        {"racer_statue", art::racerStatue},
        {"racer_house", art::racerHouse},
        {"racer_finish_line", art::racerFinishLine},
        {"racer_flag", art::racerFlag},
        {"racer_boat", art::racerBoat},
        {"racer_shark", art::racerShark},
        {"racer_cave_water", art::racerCaveWater},
        {"racer_spike", art::racerSpike},
        {"racer_boulder", art::racerBoulder},
        {"racer_sky", art::racerSky},
        {"racer_clouds", art::racerClouds},
        {"racer_mountains", art::racerMountains},
        {"racer_fog", art::racerFog},
        {"racer_far_pillar", art::racerFarPillar},
        {"racer_far_trees", art::racerFarTrees},
        {"racer_cave_strip", art::racerCaveStrip},
        {"racer_wind", art::racerWind},
        {"racer_sheep", art::racerSheep},
        {"racer_rope", art::racerRope},
        {"racer_catapult_arm", art::racerCatapultArm},
        {"racer_catapult_base", art::racerCatapultBase},
        {"racer_net", art::racerNet},
        {"racer_basket", art::racerBasket},
        {"racer_poof", art::racerPoof},
        {"racer_flow_select_bg", art::racerFlowSelectBackground},
        {"racer_flow_dragon_button", art::racerFlowDragonButton},
        {"racer_flow_instructions", art::racerFlowInstructions},
        {"racer_flow_loading_text", art::racerFlowLoadingText},
        {"racer_flow_score_bg", art::racerFlowScoreBackground},
        {"racer_flow_score_icon", art::racerFlowScoreIcon},
        {"racer_dragon_part", art::racerDragonPart},
        {"racer_impact", art::racerImpact},
        {"racer_rival", art::racerRival},
        {"racer_face", art::racerFace},
        {"racer_tap_meter", art::racerTapMeter},
        {"racer_meter_knob", art::racerMeterKnob},
        {"racer_lap_holder", art::racerLapHolder},
        {"racer_place_holder", art::racerPlaceHolder},
        {"racer_place_text", art::racerPlaceText},
        {"racer_place_circle", art::racerPlaceCircle},
        {"racer_sheep_counter", art::racerSheepCounter},
        {"racer_sheep_popup", art::racerSheepPopup},
        {"racer_tap_hint", art::racerTapHint},
        {"racer_banner", art::racerBanner},
        {"promo_captcha", art::promoCaptcha},
        {"promo_parents_page", art::promoParentsPage},
        {"promo_header", art::promoHeader},
        {"promo_background", art::promoBackground},
        {"promo_tile", art::promoTile},
        {"promo_app_icon", art::promoAppIcon},
        {"target_part", art::targetPart},
        {"target_land", art::targetLand},
        {"target_backdrop", art::targetBackdrop},
        {"target_hud", art::targetHud},
    };
    // The reference stays valid until the program ends, and each call returns the same map, so
    // iterators from separate calls can be compared.
    return table;
}

}  // namespace

void paint(Canvas& canvas, const PaintJob& job) {
    // A job without a "painter" setting gets an empty name here, which matches no key, so it ends
    // in the same exception as a misspelt one.
    const std::string name = job.draw.value("painter", std::string());
    auto it = painters().find(name);
    // The message carries the job's name as well as the painter's, because many jobs may share a
    // painter and the name alone wouldn't show which one to correct.
    if (it == painters().end())
        throw std::runtime_error(job.name + ": unknown painter \"" + name + "\"");
    // The painter receives the whole job, not just its name, so it can read its own settings from
    // it.
    it->second(canvas, job);
}

// The canvas lives only for this call. If the painter is unknown or throws, the exception passes
// through and no half-drawn image is returned.
core::Image paintImage(int width, int height, const PaintJob& job) {
    Canvas canvas(width, height);
    paint(canvas, job);
    return canvas.toImage();
}

// The names come out in the map's sorted order, not in the order of the table above: "button" is
// first and "target_part" last. The result is a copy that the caller may change without affecting
// the table.
std::vector<std::string> painterNames() {
    std::vector<std::string> out;
    for (const auto& [k, v] : painters()) out.push_back(k);
    return out;
}

}  // namespace assetgen
