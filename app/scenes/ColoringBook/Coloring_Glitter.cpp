/*
 * Keeps a picture of where glitter was sprayed and turns random hits on its marks into short-lived
 * sparkles. Edit_Glitter_Grid sets marks, Update_Glitter_Grid samples them, and Spawn_Glitter adds
 * a sparkle to the holder and records it with its tween in live_. The tween's end leads to
 * Glitter_Complete, while Clear_Glitter_Grid ends all sparkles at once. The stamp bank is
 * independent of this and is built only when Create_Glitter_Bank is called.
 */
#include "scenes/ColoringBook/Coloring_Glitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"

Coloring_Glitter::Coloring_Glitter(int width, int height, double scale, bool slowDevice)
    : width_(width), height_(height), scale_(scale), slow_(slowDevice) {
    // A null grid_ is how the marking and sampling methods recognise a slow device.
    if (!slow_) grid_ = classic::BitmapData::create(width_, height_, false, kEmpty);
    // All sparkles share this single white pixel and differ only in scale.
    sparklePixel_ = classic::BitmapData::create(1, 1, false, 0xFFFFFFFF);
}

Coloring_Glitter::~Coloring_Glitter() {
    Clear_Glitter_Grid();
}

classic::BitmapDataPtr Coloring_Glitter::Create_Glitter_Swatch(double size, double rotation,
                                                               std::uint32_t colour) {
    // The turned square's cover of each pixel, sampled 16 x 16 times (smoothing), so that a
    // partly covered pixel keeps the exact colour with a partial alpha.
    constexpr int kSamples = 16;
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    auto stamp = classic::BitmapData::create(2, 2, true, 0);
    for (int py = 0; py < 2; ++py) {
        for (int px = 0; px < 2; ++px) {
            int covered = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double x = px + (i + 0.5) / kSamples, y = py + (j + 0.5) / kSamples;
                    // Back into the square's own frame.
                    const double u = cs * x + sn * y, v = -sn * x + cs * y;
                    // The lower edges count and the upper ones do not, so a sample lying exactly
                    // on a border is not claimed from both sides.
                    covered += u >= 0 && u < size && v >= 0 && v < size;
                }
            }
            // Of 256 samples, 128 covered give 127.5, which rounds to alpha 128.
            const auto alpha =
                static_cast<std::uint32_t>(std::lround(covered * 255.0 / (kSamples * kSamples)));
            if (alpha) stamp->setPixel32(px, py, (alpha << 24) | (colour & 0xFFFFFF));
        }
    }
    return stamp;
}

std::uint32_t Coloring_Glitter::Get_Color_Alpha(std::uint32_t colour, int range) {
    auto alpha = static_cast<std::uint32_t>(core::Random::instance().uniform() * range);
    return (alpha << 24) | (colour & 0xFFFFFF);
}

void Coloring_Glitter::Create_Glitter_Bank() {
    bank_.clear();
    const int turns = slow_ ? 1 : 360;
    for (int k = 0; k < turns; ++k) {
        for (std::uint32_t colour : kBankColours) {
            // The opaque square drops the random alpha the colour is given.
            bank_.push_back(Create_Glitter_Swatch(1, k + 1, Get_Color_Alpha(colour, 180)));
        }
    }
}

void Coloring_Glitter::Edit_Glitter_Grid(int x, int y) {
    if (!grid_) return;
    grid_->setPixel32(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1),
                      Glitter_Restricted_Color_Uint);
}

void Coloring_Glitter::Update_Glitter_Grid(classic::DisplayObjectContainer& holder) {
    if (!grid_) return;
    if (!armed_) {
        armed_ = true;
        return;
    }
    armed_ = false;
    auto& random = core::Random::instance();
    // Pixels are drawn with repetition, so one mark may sparkle twice in a pass. At scale 1, a
    // layer with one percent marked yields about 30 sparkles.
    const int samples = static_cast<int>(3000 * scale_);
    for (int i = 0; i < samples; ++i) {
        int x = random.integer(0, width_ - 1);
        int y = random.integer(0, height_ - 1);
        if (grid_->getPixel32(x, y) == Glitter_Restricted_Color_Uint) Spawn_Glitter(holder, x, y);
    }
}

void Coloring_Glitter::Spawn_Glitter(classic::DisplayObjectContainer& holder, int x, int y) {
    auto& random = core::Random::instance();
    auto sparkle = classic::Bitmap::create(sparklePixel_, true);
    sparkle->setScale(random.integer(1, 3));
    sparkle->setPosition(x, y);
    // The counter restarts only after live_ is emptied, so a name never refers to two live
    // sparkles.
    const std::string name = "glit" + std::to_string(counter_++);
    sparkle->setName(name);
    holder.addChildAt(sparkle, 1);
    const double duration = random.uniform();
    const double rise = random.integer(0, 2);
    live_[name] = {sparkle, &holder, {}};
    // The callback holds a plain `this`, so the tweens must be killed before this object goes; the
    // destructor does that through Clear_Glitter_Grid.
    live_[name].tween = tween::Tweener::instance().to(
        sparkle, duration,
        {{"alpha", 0.1}, {"scaleX", 0.1}, {"scaleY", 0.1}, {"y", y - rise}, {"rotation", 360}},
        {.onComplete = [this, name] { Glitter_Complete(name); }});
}

void Coloring_Glitter::Glitter_Complete(const std::string& name) {
    auto it = live_.find(name);
    if (it == live_.end()) return;
    // Sparkle and holder are copied out first, because erasing the entry invalidates the iterator.
    auto sparkle = it->second.sparkle.lock();
    classic::DisplayObjectContainer* holder = it->second.holder;
    it->second.tween.kill();
    live_.erase(it);
    // The stored holder is only compared, not dereferenced, and a sparkle that has since moved to
    // another parent is left there.
    if (sparkle && sparkle->parent() == holder) sparkle->removeFromParent();
}

void Coloring_Glitter::Clear_Glitter_Grid() {
    for (auto& [name, live] : live_) {
        // Killing the tween first keeps a later completion from reaching an entry that is gone.
        live.tween.kill();
        auto sparkle = live.sparkle.lock();
        if (sparkle && sparkle->parent() == live.holder) sparkle->removeFromParent();
    }
    live_.clear();
    counter_ = 0;
    if (grid_) grid_->fillRect(grid_->rect(), kEmpty);
}

void Coloring_Glitter::Dispose() {
    Clear_Glitter_Grid();
    bank_.clear();
    if (grid_) grid_->dispose();
}
