/*
 * Gives the skeleton tests figures to animate and draw without asset files, and a way to keep log
 * output off stderr while collecting it. A rig packs its part specs into one texture page, hands
 * that page and the parsed JSON to its own factory, and then builds figures from them on request.
 * Skeleton data that fails to load marks the test as failed but does not stop it, since the
 * constructor uses an expectation.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/gpu/texture_atlas.h"
#include "platform/skeleton/factory.h"

namespace skeleton_test {

// Log lines written while it lives, kept off stderr.
class LogLines {
  public:
    LogLines() {
        core::Log::setEcho(false);
        // The observer holds this object's address, which is why copying is deleted and the
        // destructor unregisters it before the lines are destroyed.
        id_ = core::Log::addObserver(
            [this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() {
        core::Log::removeObserver(id_);
        core::Log::setEcho(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    bool contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

struct PartSpec {
    std::string name;
    int width, height;
    std::uint32_t rgb;
};

// An atlas whose parts are solid rectangles laid side by side, 2 pixels apart.
inline std::shared_ptr<gpu::TextureAtlas> solidAtlas(const std::vector<PartSpec>& parts) {
    // Starts from the left margin and from a height that keeps an empty list at a 2 x 2 page.
    // Parts of 20 x 10 and 10 x 10 give 2 + 22 + 12 = 36 wide and 10 + 4 = 14 high.
    int width = 2, height = 2;
    for (const auto& p : parts) {
        width += p.width + 2;
        height = std::max(height, p.height + 4);
    }
    core::Image page(width, height);
    int x = 2;
    std::vector<gpu::Rect> regions;
    for (const auto& p : parts) {
        for (int yy = 0; yy < p.height; ++yy) {
            for (int xx = 0; xx < p.width; ++xx) {
                std::uint8_t* px = page.pixel(x + xx, 2 + yy);
                // The colour is packed as 0xRRGGBB and each cast keeps the low byte, so 0xFF0000
                // becomes 255, 0, 0.
                px[0] = static_cast<std::uint8_t>(p.rgb >> 16);
                px[1] = static_cast<std::uint8_t>(p.rgb >> 8);
                px[2] = static_cast<std::uint8_t>(p.rgb);
                px[3] = 255;
            }
        }
        regions.push_back({static_cast<double>(x), 2, static_cast<double>(p.width),
                           static_cast<double>(p.height)});
        x += p.width + 2;
    }
    auto atlas = std::make_shared<gpu::TextureAtlas>(gpu::Texture::fromImage(std::move(page)));
    for (std::size_t i = 0; i < parts.size(); ++i) atlas->addRegion(parts[i].name, regions[i]);
    return atlas;
}

inline nlohmann::json parse(std::string_view text) {
    return nlohmann::json::parse(text);
}

// A factory with one skeleton (given as JSON text) and one atlas registered under "parts".
struct Rig {
    Rig(std::string_view skeletonJson, const std::vector<PartSpec>& parts) {
        EXPECT_TRUE(factory.addSkeletonData(parse(skeletonJson), "rig.json"));
        factory.addTextureAtlas(solidAtlas(parts), "parts");
    }
    skeleton::ArmaturePtr build(std::string_view name = "fig") {
        return factory.buildArmature(name);
    }
    skeleton::Factory factory;
};

}  // namespace skeleton_test
