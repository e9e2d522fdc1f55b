#include "platform/gpu/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/whole_number.h"
#include "platform/gpu/software_canvas.h"

namespace gpu {

SDL_BlendMode toSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Painter::~Painter() {
    dropTextures(true);
}

void Painter::dropTextures(bool destroy) {
    flush();
    if (destroy) {
        for (auto& [id, up] : uploads_) {
            if (up.texture) SDL_DestroyTexture(up.texture);
        }
    }
    uploads_.clear();
    batchSource_ = nullptr;
    batchTexture_ = nullptr;
}

void Painter::sweep() {
    flush();
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
    batchSource_ = nullptr;
    batchTexture_ = nullptr;
}

SDL_Texture* Painter::textureFor(const std::shared_ptr<TextureSource>& source) {
    Upload& up = uploads_[source->id()];
    const core::Image& px = source->pixels();
    if (up.texture && up.version == source->version()) return up.texture;
    if (px.empty()) return nullptr;
    if (up.texture && (up.width != px.width || up.height != px.height)) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       px.width, px.height);
        if (!up.texture) {
            core::Log::error(std::string("could not upload a texture: ") + SDL_GetError());
            uploads_.erase(source->id());
            return nullptr;
        }
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.width = px.width;
        up.height = px.height;
        up.source = source;
    }
    SDL_UpdateTexture(up.texture, nullptr, px.rgba.data(), px.width * 4);
    up.version = source->version();
    return up.texture;
}

namespace {

// SDL's software renderer steps textured triangles in 32-bit fixed point; the step
// overflows, and it writes outside the target, once a triangle's area in pixels times the
// texture's larger side nears 2^30. Quads above this bound are drawn as a grid of smaller
// ones, which is exact because every quad here is an affine image of a rectangle.
constexpr double kSafeAreaTimesTexels = 1 << 27;

// Upright pictures at least this large (in output pixels) are copied rather than filled as
// triangles on the software renderer.
constexpr float kCopyAreaAtLeast = 128 * 128;

QuadVertex lerp(const QuadVertex& a, const QuadVertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto mixByte = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(p + (static_cast<float>(q) - p) * t + 0.5f);
    };
    return {mix(a.x, b.x),     mix(a.y, b.y),     mix(a.u, b.u),     mix(a.v, b.v),
            mixByte(a.r, b.r), mixByte(a.g, b.g), mixByte(a.b, b.b), mixByte(a.a, b.a)};
}

// Corners are top-left, top-right, bottom-left, bottom-right.
QuadVertex at(const QuadVertex c[4], float s, float t) {
    return lerp(lerp(c[0], c[1], s), lerp(c[2], c[3], s), t);
}

// The most cells a side of the grid may have; a quad that would need more (far larger than
// any screen) is not drawn.
constexpr int kMaxGridSize = 256;

// Cells per side for drawing a quad safely: 1 for an ordinary quad, 0 when it cannot be
// drawn (a corner is not a finite position, or it is too large for any grid).
int gridSizeFor(const QuadVertex c[4], int textureWidth, int textureHeight) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return 0;
    }
    double area = std::abs(static_cast<double>(c[1].x - c[0].x) * (c[2].y - c[0].y) -
                           static_cast<double>(c[1].y - c[0].y) * (c[2].x - c[0].x));
    double load = area * std::max(textureWidth, textureHeight);
    if (!(load > kSafeAreaTimesTexels)) return 1;
    int n = core::truncatedOr<int>(std::ceil(std::sqrt(load / kSafeAreaTimesTexels)), 0);
    return n <= kMaxGridSize ? n : 0;
}

}  // namespace

bool Painter::copyUpright(const std::shared_ptr<TextureSource>& source, const QuadVertex c[4],
                          BlendMode blend) {
    auto sameColour = [](const QuadVertex& a, const QuadVertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x &&
                   c[0].v == c[1].v && c[2].v == c[3].v && c[0].u == c[2].u && c[1].u == c[3].u;
    if (!upright || !sameColour(c[0], c[1]) || !sameColour(c[0], c[2]) || !sameColour(c[0], c[3])) {
        return false;
    }
    // Only whole source pixels can be named by a copy's source rectangle.
    float u0 = std::min(c[0].u, c[1].u), v0 = std::min(c[0].v, c[2].v);
    float du = std::abs(c[1].u - c[0].u), dv = std::abs(c[2].v - c[0].v);
    // Small pictures stay batched: per call, a copy costs more than it saves.
    if (std::abs(c[1].x - c[0].x) * std::abs(c[2].y - c[0].y) < kCopyAreaAtLeast) return false;
    if (u0 != std::floor(u0) || v0 != std::floor(v0) || du != std::floor(du) ||
        dv != std::floor(dv) || du == 0 || dv == 0) {
        return false;
    }
    SDL_Texture* texture = textureFor(source);
    if (texture == nullptr) return true;  // logged by textureFor: drawn as nothing

    flush();
    batchSource_ = nullptr;
    batchTexture_ = nullptr;
    int flip = SDL_FLIP_NONE;
    if ((c[1].x < c[0].x) != (c[1].u < c[0].u)) flip |= SDL_FLIP_HORIZONTAL;
    if ((c[2].y < c[0].y) != (c[2].v < c[0].v)) flip |= SDL_FLIP_VERTICAL;
    SDL_Rect from{core::truncatedOr<int>(u0, 0), core::truncatedOr<int>(v0, 0),
                  core::truncatedOr<int>(du, 0), core::truncatedOr<int>(dv, 0)};
    SDL_FRect to{std::min(c[0].x, c[1].x), std::min(c[0].y, c[2].y), std::abs(c[1].x - c[0].x),
                 std::abs(c[2].y - c[0].y)};
    SDL_SetTextureBlendMode(texture, toSdlBlend(blend));
    SDL_SetTextureColorMod(texture, c[0].r, c[0].g, c[0].b);
    SDL_SetTextureAlphaMod(texture, c[0].a);
    SDL_RenderCopyExF(renderer_, texture, &from, &to, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    // Triangles modulate by their vertex colours only.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++drawCalls_;
    return true;
}

void Painter::drawInto(SoftwareCanvas* canvas) {
    flush();
    canvas_ = canvas;
    batchSource_ = nullptr;
    batchTexture_ = nullptr;
}

void Painter::drawQuad(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                       BlendMode blend) {
    // A quad placed at NaN or an infinity (a broken position) has nowhere to be drawn.
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return;
    }
    if (canvas_) {
        if (source && source->pixels().empty()) return;
        const TextureSource* key = source.get();
        if (drawCalls_ == 0 || key != batchSource_ || blend != batchBlend_) {
            batchSource_ = key;
            batchBlend_ = blend;
            ++drawCalls_;
        }
        if (source)
            canvas_->drawQuad(source, corners, blend);
        else
            canvas_->drawQuad(nullptr, corners, blend);
        return;
    }
    if (source && software_ && copyUpright(source, corners, blend)) return;
    if (source) {
        int n = gridSizeFor(corners, source->width(), source->height());
        if (n == 0) return;
        if (n > 1) {
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    float s0 = static_cast<float>(i) / static_cast<float>(n),
                          s1 = static_cast<float>(i + 1) / static_cast<float>(n);
                    float t0 = static_cast<float>(j) / static_cast<float>(n),
                          t1 = static_cast<float>(j + 1) / static_cast<float>(n);
                    const QuadVertex cell[4] = {at(corners, s0, t0), at(corners, s1, t0),
                                                at(corners, s0, t1), at(corners, s1, t1)};
                    drawQuadUnsplit(source, cell, blend);
                }
            }
            return;
        }
    }
    drawQuadUnsplit(source, corners, blend);
}

void Painter::drawQuadUnsplit(const std::shared_ptr<TextureSource>& source,
                              const QuadVertex corners[4], BlendMode blend) {
    const TextureSource* key = source.get();
    if (key != batchSource_ || blend != batchBlend_ ||
        (key != nullptr && batchTexture_ == nullptr)) {
        flush();
        batchSource_ = key;
        batchBlend_ = blend;
        batchTexture_ = nullptr;
        if (key != nullptr) {
            batchTexture_ = textureFor(source);
            if (batchTexture_ == nullptr) {
                batchSource_ = nullptr;
                return;
            }
            batchInvW_ = 1.0f / static_cast<float>(source->width());
            batchInvH_ = 1.0f / static_cast<float>(source->height());
        }
    }
    if (key != nullptr && batchTexture_ == nullptr) return;
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = corners[i];
        SDL_Vertex v;
        v.position = {c.x, c.y};
        v.color = {c.r, c.g, c.b, c.a};
        v.tex_coord = {c.u * batchInvW_, c.v * batchInvH_};
        vertices_.push_back(v);
    }
    const int quad[6] = {0, 1, 2, 1, 3, 2};
    for (int q : quad) indices_.push_back(base + q);
}

void Painter::flush() {
    if (vertices_.empty()) return;
    SDL_BlendMode mode = toSdlBlend(batchBlend_);
    if (batchTexture_) {
        SDL_SetTextureBlendMode(batchTexture_, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace gpu
