// A child saving one coloring page over and over (the icon, the glitter layer, the canvas
// and the sticker layout, in the save's order) is killed with SIGKILL wherever it is, again
// and again. After every kill each of the four files opens and holds one whole version,
// never older than the last write the child acknowledged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/Utils.h"
#include "platform/assets/picture_codec.h"
#include "platform/core/frame_loop.h"
#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "scenes/ColoringBook/Page_Icon_Manager.h"
#include "tests/app/storage_fixture.h"
#include "tests/platform/files/test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPage = 2;

// The pictures of one round: the round number in the first pixel, the rest a pattern that
// depends on it, so a file torn between two rounds or cut short shows.
classic::BitmapDataPtr roundPicture(int width, int height, int round, std::uint32_t salt) {
    auto picture = classic::BitmapData::create(width, height, true, 0xFF000000);
    std::uint32_t* p = picture->mutablePixels();
    std::uint32_t state = std::uint32_t(round) * 2654435761u ^ salt;
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        p[i] = 0xFF000000u | (state >> 8);
    }
    p[0] = 0xFF000000u | std::uint32_t(round);
    return picture;
}

std::vector<Page_Sticker_Record> roundStickers(int round) {
    std::vector<Page_Sticker_Record> stickers;
    for (int i = 0; i <= round % 4; ++i) {
        stickers.push_back({round, 10.5 * i + round, 700.0 - i, 0.5 + 0.25 * i});
    }
    return stickers;
}

enum Kind { kIcon, kGlitter, kCanvas, kStickers, kKinds };
const char* const kKindNames[kKinds] = {"icon", "glitter", "canvas", "stickers"};

class PageSaveKilled : public ::testing::Test {
  protected:
    StorageFolder storage;  // the runtime's private storage, where the icon goes too
    Coloring_Page_Files files{files::Folder(storage.path(), true)};

    std::string iconName() const { return Page_Icon_Manager::IconFileName("Dimbletots", kPage); }

    void save(Kind kind, int round) const {
        switch (kind) {
            case kIcon:
                Utils::saveBinaryFile(roundPicture(Page_Icon_Manager::kIconWidth,
                                                   Page_Icon_Manager::kIconHeight, round, 1)
                                          ->encodePng(),
                                      iconName());
                break;
            case kGlitter:
                files.Save_Glitter(kPage, *roundPicture(1366, 768, round, 2));
                break;
            case kCanvas:
                files.Save_Canvas(kPage, *roundPicture(1366, 768, round, 3));
                break;
            default:
                files.Save_Stickers(kPage, roundStickers(round));
                break;
        }
    }

    // The round a picture holds when it is whole; nullopt when it is not one of them.
    static std::optional<int> roundOf(const classic::BitmapData* picture, std::uint32_t salt) {
        if (!picture || picture->empty()) return std::nullopt;
        const int round = int(picture->getPixel32(0, 0) & 0xFFFFFF);
        const auto expected = roundPicture(picture->width(), picture->height(), round, salt);
        for (int i = 0, n = picture->width() * picture->height(); i < n; ++i) {
            if (picture->pixels()[i] != expected->pixels()[i]) return std::nullopt;
        }
        return round;
    }

    classic::BitmapDataPtr readPage(bool glitter) const {
        classic::BitmapDataPtr got;
        auto done = [&](classic::BitmapDataPtr p) { got = std::move(p); };
        if (glitter) {
            files.Read_Glitter(kPage, done);
        } else {
            files.Read_Canvas(kPage, done);
        }
        core::FrameLoop::instance().runFrame();
        return got;
    }

    // The round each file holds, or -1 for a file that does not open as one whole version.
    std::optional<int> roundIn(Kind kind) const {
        switch (kind) {
            case kIcon: {
                std::ifstream in(storage.path() / iconName(), std::ios::binary);
                const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                      std::istreambuf_iterator<char>());
                auto image = assets::decodePicture(bytes);
                if (!image || image->width != Page_Icon_Manager::kIconWidth ||
                    image->height != Page_Icon_Manager::kIconHeight) {
                    return std::nullopt;
                }
                return roundOf(classic::BitmapData::fromImage(*image).get(), 1);
            }
            case kGlitter:
                return roundOf(readPage(true).get(), 2);
            case kCanvas:
                return roundOf(readPage(false).get(), 3);
            default: {
                const std::string text = storage.read(files.Sticker_Name(kPage));
                const auto records = Coloring_Page_Files::Parse_Sticker_Layout(text);
                if (records.empty()) return std::nullopt;
                const int round = records.front().id;
                if (text != Coloring_Page_Files::Sticker_Layout(roundStickers(round))) {
                    return std::nullopt;
                }
                return round;
            }
        }
    }
};

TEST_F(PageSaveKilled, EveryPageFileOpensAndHoldsTheOldOrTheNewVersion) {
    for (int kind = 0; kind < kKinds; ++kind) save(Kind(kind), 1);
    int held[kKinds] = {1, 1, 1, 1};
    int leftovers = 0;
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The round after the last whole one (the layout is written last): a round cut short
        // is written again from its first file.
        const int start = held[kStickers] + 1;
        const int acks = 1 + (run * 7) % 11;
        const int acknowledged = testsupport::runAndKill(
            [&](int fd) {
                for (int round = start; round < start + 1000; ++round) {
                    for (int kind = 0; kind < kKinds; ++kind) {
                        save(Kind(kind), round);
                        testsupport::ack(fd);
                    }
                }
            },
            acks);
        ASSERT_EQ(acknowledged, acks);

        int now[kKinds];
        for (int kind = 0; kind < kKinds; ++kind) {
            SCOPED_TRACE(kKindNames[kind]);
            const std::optional<int> round = roundIn(Kind(kind));
            ASSERT_TRUE(round) << "the file does not open as one whole version";
            // The writes of this file the child acknowledged: the last one is the oldest
            // version the file may hold now.
            const int writes = acks > kind ? (acks - kind + kKinds - 1) / kKinds : 0;
            const int oldest = writes > 0 ? start + writes - 1 : held[kind];
            EXPECT_GE(*round, oldest) << "an acknowledged write was lost";
            now[kind] = *round;
        }
        // Written in order, one file at a time: no file is ahead of the one written before it,
        // and no file lags more than one round behind the first.
        for (int kind = 1; kind < kKinds; ++kind) {
            EXPECT_LE(now[kind], now[kind - 1]) << kKindNames[kind];
            EXPECT_GE(now[kind], now[kIcon] - 1) << kKindNames[kind];
        }
        for (int kind = 0; kind < kKinds; ++kind) held[kind] = now[kind];
    }
    for (const auto& entry : fs::directory_iterator(storage.path())) {
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    }
    // How many kills fell inside a write (its temporary file left behind): for the record.
    RecordProperty("temporary_files_left", leftovers);
}

}  // namespace
