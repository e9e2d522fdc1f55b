// The promotion's cache in private storage (the list, the options file, the icons) written
// through the same calls the promotion makes: a writer killed anywhere leaves each file
// whole, holding the old or the new content, and a full disk keeps the old file and logs.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "common/Utils.h"
#include "platform/core/image.h"
#include "platform/core/png_codec.h"
#include "tests/app/storage_fixture.h"
#include "tests/platform/files/test_support.h"
#include "tests/support/child_process.h"
#include "utils/MoreApps.h"
#include "utils/PromotionSafety.h"
#include "utils/clsOptions.h"

namespace {

// A list of `apps` entries: its size grows with the count, so old and new differ in length.
std::string listText(int version, int apps) {
    std::string x = "<MoreApps><Version>" + std::to_string(version) + "</Version>";
    for (int i = 0; i < apps; ++i)
        x += "<App><Name>Game " + std::to_string(i) + "</Name><Icon>g" + std::to_string(i) +
             ".png</Icon><SKU>com.example.g" + std::to_string(i) + "</SKU></App>";
    return x + "</MoreApps>";
}

// A square icon of `side` pixels whose first pixel's red channel is `red`.
std::string iconBytes(int side, std::uint8_t red) {
    core::Image image(side, side);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<std::uint8_t>(red + i / 4 % 7);
        image.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 251);
        image.rgba[i + 3] = 255;
    }
    image.rgba[0] = red;
    auto bytes = core::encodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// Content number n of the options file: the version 7, 77, 777, ... (longer with n).
int sevens(int n) {
    return std::stoi(std::string(static_cast<std::size_t>(n), '7'));
}

// One file kind: how the promotion writes content number `n`, the file's storage name, and
// which content number a stored file holds (-1: not a whole file of this kind).
struct FileKind {
    const char* what;
    std::function<std::string()> name;
    std::function<void(int n)> write;
    std::function<int(const std::string& bytes)> contentOf;
};

std::vector<FileKind> fileKinds() {
    return {
        {"the cached list", [] { return MoreApps::cacheFileName(); },
         [](int n) { Utils::saveStringFile(listText(n, n * 40), MoreApps::cacheFileName()); },
         [](const std::string& bytes) {
             pugi::xml_document doc;
             if (!doc.load_buffer(bytes.data(), bytes.size())) return -1;
             const int version = MoreApps::versionOf(doc);
             return bytes == listText(version, version * 40) ? version : -1;
         }},
        {"the options file", [] { return std::string(clsOptions::Filename); },
         [](int n) {
             clsOptions::moreAppsVersion = sevens(n);
             clsOptions::Save();
         },
         [](const std::string& bytes) {
             auto parsed = clsOptions::parse(bytes);
             if (!parsed || !parsed->moreAppsVersion || !parsed->versionMatches) return -1;
             const int n = static_cast<int>(std::to_string(*parsed->moreAppsVersion).size());
             return bytes == clsOptions::text(sevens(n)) ? n : -1;
         }},
        {"an icon", [] { return PromotionSafety::iconStorageName("game.png"); },
         [](int n) {
             const std::string png = iconBytes(8 * n, static_cast<std::uint8_t>(n));
             Utils::saveBinaryFile(std::vector<std::uint8_t>(png.begin(), png.end()),
                                   PromotionSafety::iconStorageName("game.png"));
         },
         [](const std::string& bytes) {
             auto image = core::decodePng(
                 std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
             if (!image || image->rgba.empty()) return -1;
             const int n = image->rgba[0];
             return bytes == iconBytes(8 * n, static_cast<std::uint8_t>(n)) ? n : -1;
         }},
    };
}

class PromotionFiles : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        MoreApps::resetAll();
        MoreApps::lang = "en";
    }
    void TearDown() override { MoreApps::resetAll(); }
    const FileKind& kind() const {
        static const std::vector<FileKind> kinds = fileKinds();
        return kinds[GetParam()];
    }
    StorageFolder storage;
};

TEST_P(PromotionFiles, AWriterKilledAnywhereLeavesTheOldOrTheNewFile) {
    const FileKind& k = kind();
    k.write(1);
    ASSERT_EQ(k.contentOf(storage.read(k.name())), 1);
    // The child writes contents 2, 3, 2, 3, ... acknowledging each finished write; it is
    // killed after a varying number of acknowledgements, most often in the middle of a write.
    for (int run = 0; run < 24; ++run) {
        const int acks = run % 5;
        const int acknowledged = testsupport::runAndKill(
            [&](int fd) {
                for (int i = 0;; ++i) {
                    k.write(2 + i % 2);
                    testsupport::ack(fd);
                }
            },
            acks);
        ASSERT_EQ(acknowledged, acks) << "run " << run;
        const int held = k.contentOf(storage.read(k.name()));
        if (acks == 0) {
            EXPECT_TRUE(held == 1 || held == 2 || held == 3) << k.what << ", run " << run;
        } else {
            // At least the acknowledged writes are in: never back to the first content.
            EXPECT_TRUE(held == 2 || held == 3) << k.what << " holds " << held << ", run " << run;
        }
        k.write(1);
    }
}

TEST_P(PromotionFiles, AFullDiskKeepsTheOldFileAndLogsTheFailure) {
    const FileKind& k = kind();
    k.write(1);
    const std::string old = storage.read(k.name());
    const testsupport::ChildResult child = testsupport::runInChild([&] {
        testsupport::LogRecorder log;
        // Room for the old size only; the new content is larger.
        if (!testsupport::limitFileSizeInChild(old.size())) return std::string("no limit");
        k.write(4);
        bool logged = false;
        for (const auto& line : log.lines)
            logged = logged ||
                     line.text.find("Failed to save file '" + k.name() + "'") != std::string::npos;
        return std::string(logged ? "logged" : "silent");
    });
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "logged") << k.what;
    EXPECT_EQ(storage.read(k.name()), old) << k.what << ": the old file was not kept";
    EXPECT_EQ(k.contentOf(storage.read(k.name())), 1) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Promotion, PromotionFiles, ::testing::Values(0u, 1u, 2u),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string n = fileKinds()[param.param].what;
                             for (char& ch : n)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

}  // namespace
