/*
 * Builds the scenery when first added to the stage, then slides it left in Update, which does
 * nothing before that. Level 1 gets nine layers with mountains and fog among them; any other level
 * gets seven layers and two cave strips. Pictures are drawn in the order they are added, back to
 * front, while the number given to addLayer is just the slot by which Update finds the layer
 * again.
 */
#include "games/DragonRacer/Background.h"

#include "Zentrova.h"
#include "games/DragonRacer/RacerObject.h"

namespace {
constexpr double kResetPosition = Zentrova::STAGE_WIDTH + 300;
}

Background::Background(std::shared_ptr<assets::AssetSet> newAssets, int level)
    : assets_(std::move(newAssets)), level_(level) {
    addEventListener(gpu::events::kAddedToStage, [this](core::Event&) { build(); }, {this, 1});
}

// The slot is not checked and must stay below the ten entries of layers_. Mirroring flips the
// layer about its own x, so what lay to the right of x then lies to the left.
std::shared_ptr<BgLayer> Background::addLayer(int n, const char* picture, double height, double x,
                                              double parallax, bool mirrored) {
    auto layer = addChild(std::make_shared<BgLayer>(racerImage(*assets_, picture), height));
    layer->setX(x);
    layer->parallax = parallax;
    if (mirrored) layer->setScaleX(-1);
    layers_[static_cast<std::size_t>(n)] = layer;
    return layer;
}

void Background::build() {
    // Being added to the stage again must not stack a second set of pictures on the first.
    if (built_) return;
    built_ = true;
    // The sky covers the stage and is opaque: copied, not blended.
    addChild(racerImage(*assets_, "BG"))->setBlendMode(gpu::BlendMode::None);
    if (level_ == 1)
        buildLevel1();
    else
        buildOther();
}

void Background::buildLevel1() {
    const double farPillar1 =
        assets_->getTexture("PillarsFar01") ? assets_->getTexture("PillarsFar01")->width() : 0;
    const double farPillar3 =
        assets_->getTexture("PillarsFar03") ? assets_->getTexture("PillarsFar03")->width() : 0;
    addLayer(1, "Clouds01", 0, 0, 0.95);
    addLayer(3, "Clouds03", 130, 750, 0.8);
    addLayer(2, "Clouds02", 100, 1000, 0.7);
    auto mountains = addChild(racerImage(*assets_, "Mountains"));
    mountains->setY(-25);
    fog_ = addChild(std::make_shared<BG_Fog>(assets_->getTexture("Fog")));
    fog_->setY(375);
    fog_->parallax = 0.2;
    addLayer(4, "PillarsFar01", 250, 600, 0.6);
    addLayer(5, "PillarsFar03", 25, Zentrova::STAGE_WIDTH, 0.6);
    addLayer(6, "PillarsFar03", 50, 400, 0.6, true);
    // Trees share the pillars' parallax of 0.6, so they keep their place beside them until one of
    // the two wraps. With a pillar 200 wide this layer starts at 600 - 100 + 50 = 550.
    addLayer(7, "TreesFar03", 540, 600 - farPillar1 / 2 + 50, 0.6);
    addLayer(8, "TreesFar02", 385, Zentrova::STAGE_WIDTH - farPillar3 / 2 - 50, 0.6);
    addLayer(9, "TreesFar01", 530, 400 - farPillar3, 0.6);
}

void Background::buildOther() {
    addLayer(1, "Clouds01", 50, 0, 0.95);
    addLayer(3, "Clouds01", 200, 750, 0.8);
    addLayer(4, "PillarsFar01", 150, 100, 0.3);
    addLayer(5, "PillarsFar01", 325, 900, 0.3, true);
    addLayer(7, "Trees03", 390, 100, 0.35);
    addLayer(8, "Trees03", 400, 450, 0.35);
    addLayer(9, "Trees04", 425, 1000, 0.4);
    auto texture = assets_->getTexture("CaveBG");
    caves_[0] = addChild(racerImage(texture, "CaveBG"));
    caves_[0]->setX(0 + Zentrova::STAGE_OFFSET);
    caves_[1] = addChild(racerImage(texture, "CaveBG"));
    caves_[1]->setX(caves_[0]->x() + caves_[0]->width() - 10);
}

void Background::Update(double timePassed) {
    if (!built_) return;
    // At the default rate a frame of 0.02 seconds gives s = 2, and a layer with parallax 0.6 moves
    // 1.2.
    const double s = _scrollSpeed * timePassed;
    if (level_ == 1) {
        for (int n : {1, 2, 3, 4, 5, 6})
            layers_[static_cast<std::size_t>(n)]->Move(s, kResetPosition);
        fog_->Move(s);
        for (int n : {7, 8, 9}) layers_[static_cast<std::size_t>(n)]->Move(s, kResetPosition);
        return;
    }
    // Slots 2 and 6 stay null outside level 1, so this list must match the slots buildOther fills.
    for (int n : {1, 3, 4, 5, 7, 8, 9})
        layers_[static_cast<std::size_t>(n)]->Move(s, kResetPosition);
    for (auto& strip : caves_) strip->setX(strip->x() - s * CAVE_SHARE);
    // At most one strip wraps in a frame, 20 units into the end of the other.
    if (caves_[0]->x() < -caves_[0]->width())
        caves_[0]->setX(caves_[1]->x() + caves_[1]->width() - CAVE_WRAP_OVERLAP);
    else if (caves_[1]->x() < -caves_[1]->width())
        caves_[1]->setX(caves_[0]->x() + caves_[0]->width() - CAVE_WRAP_OVERLAP);
}
