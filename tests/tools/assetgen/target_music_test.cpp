// The target game's three stage musics in the pack: each is a whole number of bars long and
// wraps round without a click, so that looping it 999 times sounds like one piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/require_pack.h"

namespace fs = std::filesystem;

namespace {

// The samples of a 16-bit mono PCM WAV file (empty when it is not one).
std::vector<int> readWav(const fs::path& file, int* rate) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    std::vector<int> out;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return out;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    std::size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        if (id == "fmt ") {
            std::uint16_t c, b;
            std::memcpy(&c, bytes.data() + at + 10, 2);
            std::memcpy(&b, bytes.data() + at + 22, 2);
            channels = c;
            bits = b;
            *rate = static_cast<int>(u32(at + 12));
        } else if (id == "data" && channels == 1 && bits == 16) {
            for (std::size_t i = 0; i + 1 < size && at + 8 + i + 1 < bytes.size(); i += 2) {
                std::int16_t s;
                std::memcpy(&s, bytes.data() + at + 8 + i, 2);
                out.push_back(s);
            }
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

TEST(TargetMusic, EachStageMusicIsWholeBarsAndWrapsWithoutAClick) {
    const char* pack = std::getenv("VARDEL2_PACK_DIR");
    const fs::path folder = fs::path(pack ? pack : "pack") / "audio/games/WhackAMonkey";
    if (!fs::exists(folder / "target game 1.wav")) VARDEL2_SKIP_WITHOUT_PACK("no generated pack");
    struct Case {
        const char* name;
        double seconds;  // 8 bars of 4 beats at its tempo
    };
    const Case cases[] = {{"target game 1", 8 * 4 * 60.0 / 132},
                          {"target game 2", 8 * 4 * 60.0 / 100},
                          {"target game 3", 8 * 4 * 60.0 / 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rate = 0;
        const auto s = readWav(folder / (std::string(c.name) + ".wav"), &rate);
        ASSERT_GT(s.size(), 1000u);
        EXPECT_NEAR(static_cast<double>(s.size()) / rate, c.seconds, 2.0 / rate);
        // The step from the last sample back to the first is no bigger than the music's own
        // steps from one sample to the next usually are.
        double mean = 0;
        for (std::size_t i = 1; i < s.size(); ++i) mean += std::abs(s[i] - s[i - 1]);
        mean /= static_cast<double>(s.size() - 1);
        EXPECT_LE(std::abs(s.back() - s.front()), 6 * mean + 1);
        // And it is music all the way through: no silent stretch of a second at either end.
        auto loudest = [&](std::size_t from, std::size_t count) {
            int m = 0;
            for (std::size_t i = from; i < from + count; ++i) m = std::max(m, std::abs(s[i]));
            return m;
        };
        const auto second = static_cast<std::size_t>(rate);
        EXPECT_GT(loudest(0, second), 3000);
        EXPECT_GT(loudest(s.size() - second, second), 3000);
    }
}

}  // namespace
