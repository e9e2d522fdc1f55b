/*
 * Checks how Vardel2::setSharedData carries settings from a key-value store into the Zentrova
 * globals and repairs the store on the way. A missing key or a negative volume is replaced by a
 * default in both places; other values are taken as they stand. Each test opens a store in its own
 * temporary folder, fills it, makes the call, then reads globals and store back. The globals
 * outlive a test, so they are reset before each one.
 */
#include <gtest/gtest.h>

#include "Vardel2.h"
#include "Zentrova.h"
#include "boot.h"
#include "log_capture.h"
#include "platform/store/store.h"
#include "tests/support/temp_dir.h"

namespace {

class SavedSettings : public testing::Test {
  protected:
    void SetUp() override { app::resetSettings(); }
    std::shared_ptr<store::Store> open() {
        return store::Store::open("Vardel2SavedData", dir.path() / "stores.sqlite3");
    }

    // Outlives the store handles the tests hold, since those are locals and go before the
    // fixture's members.
    testsupport::TempDir dir{"vardel2-settings"};
    LogCapture log;
};

TEST_F(SavedSettings, EmptyStoreGetsEveryDefaultWrittenDurably) {
    {
        auto saved = open();
        Vardel2::setSharedData(*saved);
        // The test never flushes, so having nothing pending means setSharedData wrote the defaults
        // out itself.
        EXPECT_FALSE(saved->hasPendingChanges());
    }
    // The first handle went with the block above, so these values are read through a new open().
    auto reopened = open();
    EXPECT_EQ(reopened->number("musicVolume"), 0.4);
    EXPECT_EQ(reopened->number("voiceVolume"), 1.0);
    EXPECT_EQ(reopened->number("soundVolume"), 1.0);
    EXPECT_EQ(reopened->text("lastNameEntered"), "");
    EXPECT_EQ(reopened->number("lastPageRead"), 0.0);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.4);
    EXPECT_EQ(Zentrova::lastPageRead, 0);
}

TEST_F(SavedSettings, OrdinaryValuesAreTakenAndLeftAlone) {
    auto saved = open();
    saved->setNumber("musicVolume", 0.25);
    saved->setNumber("voiceVolume", 0.5);
    saved->setNumber("soundVolume", 0.75);
    saved->setText("lastNameEntered", "Mia");
    saved->setWhole("lastPageRead", 12);
    saved->flush();
    Vardel2::setSharedData(*saved);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.25);
    EXPECT_DOUBLE_EQ(Zentrova::voiceVolume, 0.5);
    EXPECT_DOUBLE_EQ(Zentrova::soundVolume, 0.75);
    EXPECT_EQ(Zentrova::lastNameEntered, "Mia");
    EXPECT_EQ(Zentrova::lastPageRead, 12);
    EXPECT_EQ(saved->number("soundVolume"), 0.75);
    EXPECT_EQ(saved->text("lastNameEntered"), "Mia");
}

TEST_F(SavedSettings, ZeroVolumeSurvivesARestartAndZeroPageIsRewritten) {
    auto saved = open();
    saved->setNumber("musicVolume", 0);
    saved->setNumber("voiceVolume", 0);
    saved->setNumber("soundVolume", 0);
    saved->setWhole("lastPageRead", 0);
    saved->setText("lastNameEntered", "");
    Vardel2::setSharedData(*saved);
    // Zero is the lowest volume accepted: it stays 0 here, while -0.1 in the next test turns into
    // 0.4.
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0);
    EXPECT_DOUBLE_EQ(Zentrova::voiceVolume, 0);
    EXPECT_DOUBLE_EQ(Zentrova::soundVolume, 0);
    EXPECT_EQ(saved->number("musicVolume"), 0.0);
    EXPECT_EQ(saved->number("lastPageRead"), 0.0);
    EXPECT_EQ(saved->text("lastNameEntered"), "");
    EXPECT_FALSE(saved->hasPendingChanges());
}

TEST_F(SavedSettings, NegativeVolumesAreReplacedByTheirDefaults) {
    auto saved = open();
    saved->setNumber("musicVolume", -0.1);
    saved->setNumber("voiceVolume", -1);
    saved->setNumber("soundVolume", -5);
    Vardel2::setSharedData(*saved);
    // Music falls back to 0.4, voice and sound to 1, however far below zero the value was.
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.4);
    EXPECT_DOUBLE_EQ(Zentrova::voiceVolume, 1);
    EXPECT_DOUBLE_EQ(Zentrova::soundVolume, 1);
    EXPECT_EQ(saved->number("musicVolume"), 0.4);
    EXPECT_EQ(saved->number("voiceVolume"), 1.0);
    EXPECT_EQ(saved->number("soundVolume"), 1.0);
}

}  // namespace
