/*
 * Releases display objects and derives new pictures from existing ones. The picture builders leave
 * their source untouched and return a fresh bitmap or shape, usually a transparent canvas that is
 * then drawn on. Outline and highlight both start from a one-colour copy carrying the source's
 * alpha, so their colour follows the visible shape. The overlap test compares stage rectangles
 * first and renders both objects just when these meet, since reading pixels costs far more.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/App.h"
#include "support/clsGradient.h"
#include "support/clsSupport.h"

// Disposal routines, picture effects and the pixel-exact overlap test.

namespace {

// src's opacity in one colour: every pixel StrokeColor with src's alpha.
classic::BitmapDataPtr silhouette(const classic::BitmapData& src, std::uint32_t rgb) {
    auto out = classic::BitmapData::create(src.width(), src.height(), true, 0);
    std::uint32_t* px = out->mutablePixels();
    const std::uint32_t* in = src.pixels();
    const auto n = static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(src.height());
    // The top byte of rgb is masked off, so opacity comes from src alone, including soft edges.
    // Colour is stored without being multiplied by alpha.
    for (std::size_t i = 0; i < n; ++i) px[i] = (in[i] & 0xFF000000u) | (rgb & 0xFFFFFFu);
    return out;
}

}  // namespace

// Empties the sprite and detaches it. Children are merely removed, not disposed of in turn, so
// bitmaps they show keep their pixel data.
void clsSupport::DisposeOfSprite(classic::Sprite* obj) {
    if (!obj) return;
    while (obj->numChildren() > 0) obj->removeChildAt(0);
    obj->graphics().clear();
    obj->setFilters({});
    obj->removeFromParent();
    obj->setMatrix({});
}

void clsSupport::DisposeOfBitmap(classic::Bitmap* obj, bool DisposeOfBitmapData) {
    if (!obj) return;
    // Must come before the pointer is cleared below, as the pixel data is reached through obj.
    // Pass false when another bitmap still shows the same data.
    if (DisposeOfBitmapData && obj->bitmapData()) obj->bitmapData()->dispose();
    obj->setBitmapData(nullptr);
    obj->setFilters({});
    obj->removeFromParent();
    obj->setMatrix({});
}

void clsSupport::DisposeOfBitmapData(classic::BitmapData* obj) {
    if (obj) obj->dispose();
}

// Disposes of each picture and leaves the vector itself empty but usable. Null entries are dropped
// without a call.
void clsSupport::DisposeOfVectorBitmapData(std::vector<BitmapDataPtr>* v) {
    if (!v) return;
    while (!v->empty()) {
        if (v->front()) v->front()->dispose();
        v->erase(v->begin());
    }
}

// Returns a vector shape with a gradient-filled rectangle rather than pixels; the caller has to
// draw it to get a bitmap.
std::shared_ptr<classic::Shape> clsSupport::CreateGradientBitmapData(double width, double height,
                                                                     const clsGradient& grad) {
    classic::GradientFill fill;
    // The comparison is case-sensitive, and any other type leaves the radial flag off. Likewise an
    // unknown spread falls back to Pad below.
    fill.radial = grad.type == "radial";
    fill.colors = grad.colors;
    fill.alphas = grad.alphas;
    fill.ratios = grad.ratios;
    fill.spread = grad.spread == "reflect"  ? classic::GradientFill::Spread::Reflect
                  : grad.spread == "repeat" ? classic::GradientFill::Spread::Repeat
                                            : classic::GradientFill::Spread::Pad;
    fill.matrix =
        classic::GradientFill::gradientBox(width, height, grad.rotation * std::numbers::pi / 180,
                                           grad.translation.x, grad.translation.y);
    auto shape = classic::Shape::create();
    shape->graphics().beginGradientFill(fill);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    return shape;
}

// Makes an outline by stamping the silhouette at every whole offset within StrokeSize. The offsets
// form a square, so corners come out square, and the number of draws grows quadratically: size 2
// takes 25. KnockOut takes precedence over MergeSource; with neither, the result is the filled,
// widened silhouette.
clsSupport::BitmapDataPtr clsSupport::CreateBitmapDataStroke(const classic::BitmapData& src,
                                                             int StrokeSize,
                                                             std::uint32_t StrokeColor,
                                                             bool MergeSource, bool KnockOut,
                                                             bool Smoothing) {
    auto shape = silhouette(src, StrokeColor);
    auto canvas = classic::BitmapData::create(src.width() + 2 * StrokeSize,
                                              src.height() + 2 * StrokeSize, true, StrokeColor);
    // Equals StrokeSize for odd widths too: a source of 5 with stroke 2 gives a canvas of 9, and 4
    // - 2 = 2. Stamps therefore start at 0 and stay within the canvas.
    const int cx = canvas->width() / 2 - src.width() / 2;
    const int cy = canvas->height() / 2 - src.height() / 2;
    for (int dx = -StrokeSize; dx <= StrokeSize; ++dx) {
        for (int dy = -StrokeSize; dy <= StrokeSize; ++dy) {
            canvas->draw(*shape, classic::Matrix::translation(cx + dx, cy + dy), nullptr, nullptr,
                         Smoothing);
        }
    }
    if (KnockOut) {
        // The source's opaque shape is cut out of the outline.
        std::uint32_t* px = canvas->mutablePixels();
        for (int y = 0; y < src.height(); ++y) {
            for (int x = 0; x < src.width(); ++x) {
                // The share of the outline that survives: 0 under an opaque source pixel, 255
                // under a clear one. A source alpha of 128 leaves 127/255, which keeps the inner
                // edge smooth.
                std::uint32_t keep = 255 - (src.getPixel32(x, y) >> 24);
                std::uint32_t& p = px[static_cast<std::size_t>(y + cy) *
                                          static_cast<std::size_t>(canvas->width()) +
                                      static_cast<std::size_t>(x + cx)];
                p = (classic::pixel::div255((p >> 24) * keep) << 24) | (p & 0xFFFFFF);
            }
        }
    } else if (MergeSource) {
        // The source goes on last, since the stamps also cover the area beneath it.
        canvas->draw(src, classic::Matrix::translation(cx, cy), nullptr, nullptr, true);
    }
    return canvas;
}

// Enlarges a frame picture without distorting its corners: quarters of src go to the corners, and
// strips one unit thick fill the space between.
clsSupport::BitmapDataPtr clsSupport::CreateDialogBitmapData(const classic::BitmapData& src,
                                                             int Width, int Height) {
    auto out = classic::BitmapData::create(Width, Height, true, 0);
    // Rounding up makes the two halves of an odd size share the middle column: width 5 gives 3,
    // and the right half starts at 2.
    const int cw = static_cast<int>(std::ceil(src.width() / 2.0));
    const int ch = static_cast<int>(std::ceil(src.height() / 2.0));
    const int sw = src.width(), sh = src.height();
    auto block = [&](double sx, double sy, double w, double h, double dx, double dy) {
        out->copyPixels(src, {sx, sy, w, h}, {dx, dy});
    };
    // Corners unscaled.
    block(0, 0, cw, ch, 0, 0);
    block(sw - cw, 0, cw, ch, Width - cw, 0);
    block(0, sh - ch, cw, ch, 0, Height - ch);
    block(sw - cw, sh - ch, cw, ch, Width - cw, Height - ch);
    // One-unit strips stretched between them, with smoothing.
    auto stretch = [&](double sx, double sy, double w, double h, double dx, double dy, double dw,
                       double dh) {
        // A target no larger than the two corners has no middle, so there is nothing to stretch.
        if (dw <= 0 || dh <= 0) return;
        classic::Rect clip{dx, dy, dw, dh};
        // Scales about the strip so that sx lands on dx. For a source width of 5 and a target of
        // 20, midW is 14, and source 3 to 4 maps to 3 to 17, where the right corner begins. The
        // whole of src is drawn through this matrix, so the clip is what protects the corners.
        classic::Matrix m{dw / w, 0, 0, dh / h, dx - sx * dw / w, dy - sy * dh / h};
        out->draw(src, m, nullptr, &clip, true);
    };
    const double midW = Width - 2 * cw, midH = Height - 2 * ch;
    stretch(cw, 0, 1, ch, cw, 0, midW, ch);
    stretch(cw, sh - ch, 1, ch, cw, Height - ch, midW, ch);
    stretch(0, ch, cw, 1, 0, ch, cw, midH);
    stretch(sw - cw, ch, cw, 1, Width - cw, ch, cw, midH);
    stretch(cw, ch, 1, 1, cw, ch, midW, midH);
    return out;
}

clsSupport::BitmapDataPtr clsSupport::ResizeBitmapData(const classic::BitmapData& src, int newWidth,
                                                       int newHeight, bool Smoothing) {
    auto out = classic::BitmapData::create(newWidth, newHeight, true, 0);
    // Returns a clear picture before the divisions by the source size. Both axes scale
    // independently, so proportions can change.
    if (src.empty()) return out;
    out->draw(
        src,
        classic::Matrix::scaling(double(newWidth) / src.width(), double(newHeight) / src.height()),
        nullptr, nullptr, Smoothing);
    return out;
}

clsSupport::BitmapDataPtr clsSupport::CreateHighlightedImage(const classic::BitmapData& src,
                                                             std::uint32_t color, double alpha) {
    auto out = src.clone();
    classic::ColorTransform fade;
    fade.alphaMultiplier = alpha;
    // The silhouette has the source's alpha, so the tint stays off clear areas. An alpha of 0
    // leaves the copy as it was, higher values cover it more strongly.
    out->draw(*silhouette(src, color), {}, &fade);
    return out;
}

clsSupport::BitmapDataPtr clsSupport::CreateBitmapDataFromSprite(
    const classic::DisplayObject& spr) {
    classic::Rect b = spr.localBounds();
    auto out = classic::BitmapData::create(static_cast<int>(std::ceil(b.width)),
                                           static_cast<int>(std::ceil(b.height)), true, 0);
    // Content may start left of or above the sprite's origin. With bounds starting at -20,
    // shifting by 20 brings that part into the picture, which would otherwise cut it off.
    out->draw(spr, classic::Matrix::translation(-b.x, -b.y));
    return out;
}

// Adds to the existing drawing, since nothing is cleared first.
void clsSupport::FillSprite(classic::Sprite& src, std::uint32_t Color, double x, double y,
                            double width, double height) {
    src.graphics().lineStyle(0, Color);
    src.graphics().beginFill(Color);
    src.graphics().drawRect(x, y, width, height);
    src.graphics().endFill();
}

bool clsSupport::DoSpritesIntersect(const classic::DisplayObject& s1,
                                    const classic::DisplayObject& s2) {
    classic::Rect b1 = s1.getBounds(nullptr), b2 = s2.getBounds(nullptr);
    if (b1.width <= 0 || b1.height <= 0 || b2.width <= 0 || b2.height <= 0) return false;
    const double left = std::max(b1.x, b2.x), right = std::min(b1.x + b1.width, b2.x + b2.width);
    const double top = std::max(b1.y, b2.y), bottom = std::min(b1.y + b1.height, b2.y + b2.height);
    // An overlap thinner than one unit in either direction counts as no contact.
    if (right - left < 1 || bottom - top < 1) return false;
    auto snapshot = [](const classic::DisplayObject& s, const classic::Rect& stageBounds) {
        classic::Rect local = s.localBounds();
        auto pic =
            classic::BitmapData::create(static_cast<int>(std::ceil(stageBounds.width)),
                                        static_cast<int>(std::ceil(stageBounds.height)), true, 0);
        // Moves the top left corner of the content to 0,0, so pixel positions can be counted from
        // the corner of the bounds.
        pic->draw(s, classic::Matrix::translation(-local.x, -local.y));
        return pic;
    };
    auto p1 = snapshot(s1, b1), p2 = snapshot(s2, b2);
    const int w = static_cast<int>(std::ceil(right - left));
    const int h = static_cast<int>(std::ceil(bottom - top));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Turns a position in the overlap into one in each picture. If the bounds start at x
            // 10 and 30, the overlap starts at 30, which is column 20 in the first and 0 in the
            // second.
            auto a1 = p1->getPixel32(static_cast<int>(left - b1.x) + x,
                                     static_cast<int>(top - b1.y) + y) >>
                      24;
            auto a2 = p2->getPixel32(static_cast<int>(left - b2.x) + x,
                                     static_cast<int>(top - b2.y) + y) >>
                      24;
            // Any opacity above zero counts, so faint edge pixels collide too. The first shared
            // pixel ends the search.
            if (a1 != 0 && a2 != 0) return true;
        }
    }
    return false;
}
