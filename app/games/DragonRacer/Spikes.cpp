/*
 * Builds two rows of spikes once and lets setUp choose which rows, spikes and boxes count from
 * then on. Both rows come from makeRow, each spike with its own jitter, and the bottom one is
 * turned over by a scale of -1. The constructor ends with setUp on empty strings, which shows both
 * rows in full, and hitboxArray holds just the boxes of the rows shown.
 */
#include "games/DragonRacer/Spikes.h"

#include <algorithm>

#include "Zentrova.h"
#include "platform/core/random.h"

double spikeJitter() {
    // A draw of 0.5 gives index 5; the cap at 10 keeps a draw of exactly 1 inside the list.
    const int index = std::min(10, static_cast<int>(core::Random::instance().uniform() * 11));
    return pillarPositions[static_cast<std::size_t>(index)];
}

gpu::SpritePtr Spikes::makeRow(const assets::AssetSet& parentAssets, double& rowHeight) {
    auto row = std::make_shared<gpu::Sprite>();
    auto texture = parentAssets.getTexture("spike1");
    double low = 0, high = 0;
    for (int i = 0; i < SPIKES_PER_ROW; ++i) {
        auto spike = row->addChild(racerImage(texture, "spike1"));
        spike->setX(i * spike->width());
        spikeWidth_ = spike->width();
        const double jitter = spikeJitter();
        spike->setY(-jitter);
        low = i == 0 ? jitter : std::min(low, jitter);
        high = i == 0 ? jitter : std::max(high, jitter);
    }
    const double h = texture ? texture->height() : 0;
    // The pivot lies at half the picture's height, so the bottom row flips about that line.
    row->setPivotY(h / 2);
    // The spread of the jitters adds to the height: with 5 as the lowest and 30 as the highest,
    // the row is 25 taller than the picture.
    rowHeight = h + (high - low);
    return row;
}

Spikes::Spikes(const assets::AssetSet& parentAssets) {
    setName("spikes");
    double topHeight = 0, bottomHeight = 0;
    topRow_ = addChild(makeRow(parentAssets, topHeight));
    bottomRow_ = addChild(makeRow(parentAssets, bottomHeight));
    bottomRow_->setScaleY(-1);
    topRow_->setPosition(0, topHeight / 2 - 10);
    bottomRow_->setPosition(0, Zentrova::STAGE_HEIGHT - bottomHeight / 2 + 15);
    const double rowWidth = SPIKES_PER_ROW * spikeWidth_;
    topBox_ = makeHitbox(rowWidth, topHeight, 0, 0);
    bottomBox_ = makeHitbox(rowWidth, topHeight, 0, bottomRow_->y());
    setPivotX(rowWidth / 2);
    hitboxArray.reserve(2);
    setUp("", "");
}

void Spikes::setUp(const std::string& position, const std::string& type) {
    // The list is rebuilt in place: its storage is kept, so a fill allocates nothing.
    hitboxArray.clear();
    const bool top = position != "floor";
    const bool bottom = position != "ceiling";
    if (top) hitboxArray.push_back(topBox_);
    if (bottom) hitboxArray.push_back(bottomBox_);
    topRow_->setVisible(top);
    bottomRow_->setVisible(bottom);
    topBox_->setVisible(top);
    bottomBox_->setVisible(bottom);

    const bool single = type == "single";
    const double objectWidth = getBounds(this).width;
    const double boxWidth = single ? spikeWidth_ : SPIKES_PER_ROW * spikeWidth_;
    // For an object seven spikes wide this is 3.5 - 0.5 = 3 spike widths, which is where
    // MIDDLE_SLOT stands.
    const double boxX = single ? objectWidth / 2 - spikeWidth_ / 2 : 0;
    for (const auto& box : {topBox_, bottomBox_}) {
        box->setWidth(boxWidth);
        box->setX(boxX);
    }
    for (const auto& row : {topRow_, bottomRow_})
        for (int i = 0; i < SPIKES_PER_ROW; ++i)
            row->getChildAt(i)->setVisible(!single || i == MIDDLE_SLOT);
}
