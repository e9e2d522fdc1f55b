/*
 * Finds the generated pack through environment variables, hands a figure's picture and JSON files
 * to a skeleton factory, and draws frames in software so that tests can read their pixels. Loading
 * problems come back as false or null instead of exceptions, while ErrorLines gathers what is
 * logged at error level. ErrorLines and Capture change process-wide state (log echo, frame loop,
 * clock, runtime output) when built and set it back to fixed defaults when destroyed, so objects
 * of the same kind must not overlap.
 */
#include "tests/tools/assetgen/rigged_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/host/runtime.h"

namespace figuretest {
namespace fs = std::filesystem;

fs::path packDir() {
    const char* pack = std::getenv("VARDEL2_PACK_DIR");
    return fs::path(pack ? pack : "pack");
}

fs::path figureFolder() {
    return packDir() / "textures/1x/WhackAMonkey/animations";
}

fs::path shotsFolder(std::string_view name) {
    const char* build = std::getenv("VARDEL2_BUILD_DIR");
    fs::path folder = fs::path(build ? build : ".") / "shots" / name;
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened gives an empty string, which the callers then meet as a picture or
// JSON that does not parse.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<core::Image> readPng(const fs::path& file) {
    const std::string bytes = readFile(file);
    return core::decodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void writePng(const core::Image& picture, const fs::path& file) {
    core::PngOptions fast;
    fast.compressionLevel = 1;
    fast.opaque = true;
    fast.upFilterOnly = true;
    const auto bytes = core::encodePng(picture, fast);
    // The stream is a temporary, so the file is flushed and closed when this statement ends. It
    // creates no folders; shotsFolder does that.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool registerFigure(skeleton::Factory& factory, std::string_view kind, std::string* why) {
    const fs::path folder = figureFolder();
    const std::string texture = std::string(kind) + "_texture";
    const std::string skeleton = std::string(kind) + "_skeleton";
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    auto page = readPng(folder / (texture + ".png"));
    if (!page) return fail(texture + ".png does not decode");
    // With exceptions turned off, bad or empty text gives a discarded value, tested below.
    const auto atlas =
        nlohmann::json::parse(readFile(folder / (texture + ".json")), nullptr, false);
    const auto data =
        nlohmann::json::parse(readFile(folder / (skeleton + ".json")), nullptr, false);
    if (atlas.is_discarded() || data.is_discarded()) return fail(std::string(kind) + ": bad JSON");
    // The image is moved out of the page, which must not be read afterwards.
    if (!factory.addTextureAtlas(gpu::Texture::fromImage(std::move(*page)), atlas, texture))
        return fail(texture + " is not taken as an atlas");
    if (!factory.addSkeletonData(data, skeleton)) return fail(skeleton + " is not taken");
    return true;
}

std::shared_ptr<skeleton::Armature> buildFigure(skeleton::Factory& factory, std::string_view kind) {
    if (!registerFigure(factory, kind)) return nullptr;
    return factory.buildArmature("!!Characters/" + std::string(kind));
}

ErrorLines::ErrorLines() {
    core::Log::setEcho(false);
    // The observer holds this object's address, so it has to be removed before the object goes.
    // Each line is copied, as the view is only lent for the call.
    id_ = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) lines_.emplace_back(line);
    });
}

ErrorLines::~ErrorLines() {
    core::Log::removeObserver(id_);
    core::Log::setEcho(true);
}

Capture::Capture() {
    core::FrameLoop::instance().clear();
    core::VirtualClock::instance().reset();
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, kStageWidth, kStageHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // The runtime needs its renderer and size before the layer starts, and the frame loop is
    // cleared before that, because frame() draws only by running the loop.
    host::Runtime::instance().setOutput(nullptr, renderer_);
    host::Runtime::instance().setOutputSize(kStageWidth, kStageHeight);
    layer_ = std::make_unique<gpu::DisplayLayer>();
    layer_->start();
}

Capture::~Capture() {
    // Taken down in reverse: the layer first, then the runtime's hold on the renderer, then the
    // renderer, and last the surface it draws into.
    layer_.reset();
    host::Runtime::instance().setOutput(nullptr, nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    core::FrameLoop::instance().clear();
    core::VirtualClock::instance().reset();
}

void Capture::frame() {
    core::FrameLoop::instance().runFrame();
}

core::Image Capture::pixels(gpu::Rect box) const {
    // Edges are widened to whole pixels and cut to the stage: x from 459.6 to 700.2 gives columns
    // 459 to 700, 241 wide. Using x0 and y0 as lower limits keeps a box off the stage at size
    // zero, never negative.
    const int x0 = std::clamp(static_cast<int>(box.x), 0, kStageWidth);
    const int y0 = std::clamp(static_cast<int>(box.y), 0, kStageHeight);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.right())), x0, kStageWidth);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.bottom())), y0, kStageHeight);
    core::Image img(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface_->pixels) +
            static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = img.pixel(x - x0, y - y0);
            // Red sits in bits 16 to 23 of the surface's format: 0x9AD7F0 gives 0x9A, 0xD7, 0xF0.
            p[0] = static_cast<std::uint8_t>(row[x] >> 16);
            p[1] = static_cast<std::uint8_t>(row[x] >> 8);
            p[2] = static_cast<std::uint8_t>(row[x]);
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace figuretest
