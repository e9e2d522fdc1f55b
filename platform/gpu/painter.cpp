#include "platform/gpu/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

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

int gridSizeFor(const QuadVertex c[4], int textureWidth, int textureHeight) {
    double area = std::abs(static_cast<double>(c[1].x - c[0].x) * (c[2].y - c[0].y) -
                           static_cast<double>(c[1].y - c[0].y) * (c[2].x - c[0].x));
    double load = area * std::max(textureWidth, textureHeight);
    if (load <= kSafeAreaTimesTexels) return 1;
    return static_cast<int>(std::ceil(std::sqrt(load / kSafeAreaTimesTexels)));
}

}  // namespace

void Painter::drawQuad(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                       BlendMode blend) {
    if (source) {
        int n = gridSizeFor(corners, source->width(), source->height());
        if (n > 1) {
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    float s0 = static_cast<float>(i) / n, s1 = static_cast<float>(i + 1) / n;
                    float t0 = static_cast<float>(j) / n, t1 = static_cast<float>(j + 1) / n;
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
