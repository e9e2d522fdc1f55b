// Saved settings and scores as a damaged or foreign store can hold them: numbers that are
// NaN, infinite, negative, beyond the slider or beyond 32 bits, and values of another kind
// than the setting's. Each value is written to the database file, read back from it at
// start-up, and the settings panel is then built and drawn from what was read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Vardel2.h"
#include "Zentrova.h"
#include "boot.h"
#include "platform/gpu/display_layer.h"
#include "platform/store/store.h"
#include "tests/platform/gpu/software_output.h"
#include "tests/support/temp_dir.h"
#include "ui/Settings.h"
#include "ui/board/ScoreTable.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class StoredValues : public ::testing::Test {
  protected:
    void SetUp() override { app::resetSettings(); }
    void TearDown() override { app::resetSettings(); }

    std::shared_ptr<store::Store> open(const char* name = "Vardel2SavedData") {
        return store::Store::open(name, dir.path() / "stores.sqlite3");
    }
    // Writes one value durably and closes the store, so that it is read back from the file.
    void storeOnly(const char* name, const std::string& key, store::Value value) {
        auto s = open(name);
        s->set(key, std::move(value));
        ASSERT_TRUE(s->flush());
    }
    // Start-up's reading of the saved settings, from the file.
    std::shared_ptr<store::Store> startUp() {
        auto saved = open();
        Vardel2::setSharedData(*saved);
        return saved;
    }

    testsupport::TempDir dir{"vardel2-stored"};
};

struct VolumeRow {
    const char* key;
    double stored;
    double member;                // the volume the run uses
    double thumbX;                // where the settings panel puts its thumb
    std::optional<double> after;  // what the store holds afterwards (nullopt: unreadable)
};

class StoredVolume : public StoredValues, public ::testing::WithParamInterface<VolumeRow> {};

double volumeOf(const std::string& key) {
    if (key == "musicVolume") return Zentrova::musicVolume;
    if (key == "soundVolume") return Zentrova::soundVolume;
    return Zentrova::voiceVolume;
}

TEST_P(StoredVolume, IsReadSafelyAndThePanelShowsItsThumbOnTheBar) {
    const VolumeRow& row = GetParam();
    storeOnly("Vardel2SavedData", row.key, row.stored);
    auto saved = startUp();
    EXPECT_DOUBLE_EQ(volumeOf(row.key), row.member);
    if (row.after) {
        EXPECT_EQ(saved->number(row.key), row.after);
    } else {
        EXPECT_EQ(saved->number(row.key), std::nullopt);
    }
    EXPECT_EQ(open()->number(row.key), saved->number(row.key));  // the same in the file

    gpu_test::resetFrameWorld();
    {
        gpu_test::SoftwareOutput output(1366, 768);
        gpu::DisplayLayer layer;
        layer.start();
        auto panel = Settings::make({gpu::Texture::fromImage(core::Image(600, 420)),
                                     gpu::Texture::fromImage(core::Image(48, 48)),
                                     gpu::Texture::fromImage(core::Image(150, 76))});
        layer.stage()->addChild(panel);
        gpu_test::runFrames(2);
        const std::string key = row.key;
        const gpu::ImagePtr& thumb = key == "musicVolume"   ? panel->musicSlider()
                                     : key == "soundVolume" ? panel->soundSlider()
                                                            : panel->voiceSlider();
        EXPECT_DOUBLE_EQ(thumb->x(), row.thumbX);
        panel->dispose();
    }
    gpu_test::resetFrameWorld();
}

// Music's slider runs from 0 to 0.4, sound's and voice's from 0 to 1; a thumb sits at
// 185 + 305 × volume / maximum.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StoredVolume,
    ::testing::Values(
        // Ordinary values are taken and kept.
        VolumeRow{"musicVolume", 0.2, 0.2, 337.5, 0.2},
        VolumeRow{"soundVolume", 0.5, 0.5, 337.5, 0.5},
        // NaN cannot be stored (it reads as missing); infinities and negatives are replaced.
        VolumeRow{"musicVolume", kNaN, 0.4, 490, 0.4},
        VolumeRow{"musicVolume", kInf, 0.4, 490, 0.4}, VolumeRow{"voiceVolume", -kInf, 1, 490, 1},
        VolumeRow{"soundVolume", kInf, 1, 490, 1}, VolumeRow{"soundVolume", -1, 1, 490, 1},
        VolumeRow{"musicVolume", -1, 0.4, 490, 0.4},
        // Beyond the slider: cut to its top for the run, the store left as it was.
        VolumeRow{"musicVolume", 1e308, 0.4, 490, 1e308}, VolumeRow{"musicVolume", 2, 0.4, 490, 2},
        VolumeRow{"musicVolume", 0.5, 0.4, 490, 0.5}, VolumeRow{"voiceVolume", 2, 1, 490, 2},
        VolumeRow{"soundVolume", 3e9, 1, 490, 3e9}, VolumeRow{"voiceVolume", -3e9, 1, 490, 1}));

// Every damaged number for every volume: replaced by the default (0.4 for music, 1 for the
// others, each its slider's top, so the thumb sits at 490), or cut to the slider's top for the
// run with the stored number kept.
std::vector<VolumeRow> everyVolumeRows() {
    struct Key {
        const char* name;
        double top;
    };
    std::vector<VolumeRow> rows;
    for (Key key : {Key{"musicVolume", 0.4}, Key{"soundVolume", 1}, Key{"voiceVolume", 1}}) {
        for (double replaced : {kNaN, kInf, -kInf, -1.0, -3e9, -1e308}) {
            rows.push_back({key.name, replaced, key.top, 490, key.top});
        }
        for (double beyond : {1e308, 2.0, 3e9}) {
            rows.push_back({key.name, beyond, key.top, 490, beyond});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryVolume, StoredVolume, ::testing::ValuesIn(everyVolumeRows()));

struct PageRow {
    double stored;
    int member;
    double after;
};

class StoredPage : public StoredValues, public ::testing::WithParamInterface<PageRow> {};

TEST_P(StoredPage, IsAPageOfTheBookOrMissing) {
    storeOnly("Vardel2SavedData", "lastPageRead", GetParam().stored);
    startUp();
    EXPECT_EQ(Zentrova::lastPageRead, GetParam().member);
    EXPECT_EQ(open()->number("lastPageRead"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Numbers, StoredPage,
                         ::testing::Values(PageRow{2, 2, 2}, PageRow{37, 37, 37},
                                           PageRow{12.7, 12, 12.7}, PageRow{38, 0, 0},
                                           PageRow{-1, 0, 0}, PageRow{kNaN, 0, 0},
                                           PageRow{kInf, 0, 0}, PageRow{-kInf, 0, 0},
                                           PageRow{1e308, 0, 0}, PageRow{3e9, 0, 0},
                                           PageRow{-3e9, 0, 0}));

struct ScoreRow {
    double stored;
    std::int32_t score;  // the first row's score as read
    std::string name;    // and its name
};

class StoredScore : public StoredValues, public ::testing::WithParamInterface<ScoreRow> {};

TEST_P(StoredScore, IsAScoreAGameCanGiveOrTheRowIsEmpty) {
    for (const char* table : {"Hunter", "Racing"}) {
        SCOPED_TRACE(table);
        storeOnly(table, "highScore1", GetParam().stored);
        storeOnly(table, "name1", std::string("Mia"));
        {
            auto scores = open(table);
            ScoreTable::Rows rows = ScoreTable::read(*scores);
            EXPECT_EQ(rows[0].score, GetParam().score);
            EXPECT_EQ(rows[0].name, GetParam().name);
            ASSERT_TRUE(scores->flush());
        }
        auto reopened = open(table);
        EXPECT_EQ(reopened->text("name1"), GetParam().name);
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, StoredScore,
                         ::testing::Values(ScoreRow{2, 2, "Mia"}, ScoreRow{120.9, 120, "Mia"},
                                           ScoreRow{2147483647, 2147483647, "Mia"},
                                           ScoreRow{2147483648.0, 0, ""}, ScoreRow{3e9, 0, ""},
                                           ScoreRow{-3e9, 0, ""}, ScoreRow{-1, 0, ""},
                                           ScoreRow{kNaN, 0, ""}, ScoreRow{kInf, 0, ""},
                                           ScoreRow{-kInf, 0, ""}, ScoreRow{1e308, 0, ""}));

// Values of another kind than the setting's are read the way the application's runtime read
// them, and the store keeps them as they were.
TEST_F(StoredValues, AValueOfAnotherKindIsConvertedNotReplaced) {
    {
        auto saved = open();
        saved->setText("musicVolume", "0.2");
        saved->setText("soundVolume", " 0.75 ");
        saved->setWhole("voiceVolume", 0);
        saved->setNumber("lastNameEntered", 3);
        saved->setText("lastPageRead", "12");
        ASSERT_TRUE(saved->flush());
    }
    auto saved = startUp();
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.2);
    EXPECT_DOUBLE_EQ(Zentrova::soundVolume, 0.75);
    EXPECT_DOUBLE_EQ(Zentrova::voiceVolume, 0);
    EXPECT_EQ(Zentrova::lastNameEntered, "3");
    EXPECT_EQ(Zentrova::lastPageRead, 12);
    auto reopened = open();
    EXPECT_EQ(reopened->text("musicVolume"), "0.2");
    EXPECT_EQ(reopened->number("lastNameEntered"), 3.0);
    EXPECT_EQ(reopened->text("lastPageRead"), "12");
}

TEST_F(StoredValues, ANameStoredAsANumberIsItsText) {
    struct Row {
        store::Value stored;
        std::string name;  // "" when it counts as unset and the default is written back
    };
    const Row rows[] = {{0.5, "0.5"},    {std::int64_t{-7}, "-7"},
                        {1e21, "1e+21"}, {3e9, "3000000000"},
                        {2.0, "2"},      {0.0, ""},
                        {kInf, ""},      {true, "true"},
                        {false, ""}};
    for (const Row& row : rows) {
        app::resetSettings();
        storeOnly("Vardel2SavedData", "lastNameEntered", row.stored);
        auto saved = startUp();
        EXPECT_EQ(Zentrova::lastNameEntered, row.name) << row.name;
        if (row.name.empty()) {
            EXPECT_EQ(open()->text("lastNameEntered"), "");
        }
    }
}

TEST_F(StoredValues, TextThatIsNoNumberCountsAsMissing) {
    {
        auto saved = open();
        saved->setText("musicVolume", "loud");
        saved->setText("lastPageRead", "12 pages");
        ASSERT_TRUE(saved->flush());
    }
    startUp();
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.4);
    EXPECT_EQ(Zentrova::lastPageRead, 0);
    auto reopened = open();
    EXPECT_EQ(reopened->number("musicVolume"), 0.4);
    EXPECT_EQ(reopened->number("lastPageRead"), 0.0);
}

TEST_F(StoredValues, ScoresStoredAsTextAndNamesAsNumbersAreRead) {
    {
        auto hunter = open("Hunter");
        hunter->setText("highScore1", "500");
        hunter->setNumber("name1", 7);
        hunter->setText("highScore2", "400.5");
        hunter->setText("name2", "Bo");
        hunter->setText("highScore3", "many");
        hunter->setText("name3", "Ann");
        ASSERT_TRUE(hunter->flush());
    }
    auto hunter = open("Hunter");
    ScoreTable::Rows rows = ScoreTable::read(*hunter);
    EXPECT_EQ(rows[0], (ScoreEntry{500, "7"}));
    EXPECT_EQ(rows[1], (ScoreEntry{400, "Bo"}));
    EXPECT_EQ(rows[2], (ScoreEntry{0, ""}));
    EXPECT_EQ(hunter->text("highScore1"), "500");  // kept as it was stored
}

}  // namespace
