#pragma once
// What the tests of the pack's rigged figures share: where the pack and its figures are, the
// figure registration the game does before building one, a software-rendered frame of the
// GPU display layer to read pixels from, and the error lines the figures' loading wrote.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"
#include "platform/gpu/display_layer.h"
#include "platform/skeleton/factory.h"

namespace figuretest {

constexpr int kStageWidth = 1366, kStageHeight = 768;

// The generated pack (VARDEL2_PACK_DIR), its figures' folder, and a folder for pictures to
// look at under the build folder (VARDEL2_BUILD_DIR), made when missing.
std::filesystem::path packDir();
std::filesystem::path figureFolder();
std::filesystem::path shotsFolder(std::string_view name);

std::string readFile(const std::filesystem::path& path);
std::optional<core::Image> readPng(const std::filesystem::path& file);
// An opaque picture, written fast (these are pictures to look at, not saves).
void writePng(const core::Image& picture, const std::filesystem::path& file);

// Registers one kind's atlas ("<kind>_texture") and skeleton data ("<kind>_skeleton") from the
// figure folder, as the game does before each figure. False with the reason when either fails.
bool registerFigure(skeleton::Factory& factory, std::string_view kind, std::string* why = nullptr);
// Registers the kind, then builds its figure ("!!Characters/<kind>"); null when either fails.
std::shared_ptr<skeleton::Armature> buildFigure(skeleton::Factory& factory, std::string_view kind);

// The error lines logged while it exists (the log's echo is off meanwhile).
class ErrorLines {
  public:
    ErrorLines();
    ~ErrorLines();
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    std::string first() const { return lines_.empty() ? std::string() : lines_.front(); }

  private:
    std::vector<std::string> lines_;
    int id_ = 0;
};

// A GPU display layer drawn by SDL's software renderer into a stage-sized surface, on a
// fresh frame loop and virtual clock.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    gpu::DisplayLayer& layer() { return *layer_; }
    void frame();
    // The pixels of a rectangle of the last frame (the whole stage by default), opaque.
    core::Image pixels(gpu::Rect box = {0, 0, kStageWidth, kStageHeight}) const;
    // Runs a frame and gives the whole stage's pixels.
    core::Image shot() {
        frame();
        return pixels();
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<gpu::DisplayLayer> layer_;
};

}  // namespace figuretest
