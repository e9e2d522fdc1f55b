#include "platform/gpu/painter.h"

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

void Painter::drawQuad(const std::shared_ptr<TextureSource>& source, const QuadVertex corners[4],
                       BlendMode blend) {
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
