/*
 * Sends scripted touches to a settings panel and checks where its thumbs stop, which volumes in
 * Zentrova change and what reaches the saved-settings store. Each test starts from reset settings
 * and a store in its own temporary folder, then calls build(), which hangs a new panel in a parent
 * sprite. The volumes must be set before build(), because the thumbs take their first positions
 * from them. Dragging changes the live volumes when the finger lifts, and only the OK button
 * carries them on to the store.
 */
#include "app/ui/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "Vardel2.h"
#include "Zentrova.h"
#include "boot.h"
#include "platform/store/store.h"
#include "tests/app/menu/touches.h"
#include "tests/support/temp_dir.h"

namespace {

using core::TouchPhase;
using menutest::dragTo;
using menutest::touch;

gpu::TexturePtr blank(int w, int h) {
    return gpu::Texture::fromImage(core::Image(w, h));
}

// The panel inside a parent at the stage position the menu gives it (the frame 600 by 420
// centred on the stage), with its own saved-settings store.
class SettingsPanel : public ::testing::Test {
  protected:
    void SetUp() override {
        app::resetSettings();
        saved = store::Store::open("Vardel2SavedData", dir.path() / "stores.sqlite3");
        Vardel2::savedVariablesObject = saved;
    }
    // The global reference is dropped so that the store does not stay reachable from the next
    // test. The holder is null if a test never called build().
    void TearDown() override {
        Vardel2::savedVariablesObject.reset();
        if (holder) holder->dispose();
    }

    // A second call replaces both panel and holder, so a test that builds repeatedly disposes of
    // the old holder first. The texture sizes feed the layout: a 150-wide button in a 600-wide
    // frame starts at x = 225.
    std::shared_ptr<Settings> build() {
        panel = Settings::make({blank(600, 420), blank(48, 48), blank(150, 76)});
        holder = std::make_shared<gpu::Sprite>();
        holder->addChild(panel);
        panel->setPosition(kPanelX, kPanelY);
        return panel;
    }

    gpu::ImagePtr thumb(const std::string& name) const {
        if (name == "music") return panel->musicSlider();
        if (name == "sound") return panel->soundSlider();
        return panel->voiceSlider();
    }
    static double volume(const std::string& name) {
        if (name == "music") return Zentrova::musicVolume;
        if (name == "sound") return Zentrova::soundVolume;
        return Zentrova::voiceVolume;
    }

    // Half the 1366 by 768 stage less half the frame gives (383, 174). Adding these turns a panel
    // coordinate into the stage coordinate a touch carries.
    static constexpr double kPanelX = 683 - 300;
    static constexpr double kPanelY = 384 - 210;
    testsupport::TempDir dir;
    std::shared_ptr<store::Store> saved;
    std::shared_ptr<gpu::Sprite> holder;
    std::shared_ptr<Settings> panel;
};

TEST_F(SettingsPanel, LayoutFollowsTheArtAndTheVolumes) {
    Zentrova::musicVolume = 0.2;
    Zentrova::soundVolume = 0;
    Zentrova::voiceVolume = 1;
    build();
    EXPECT_EQ(panel->musicSlider()->name(), "music");
    EXPECT_EQ(panel->soundSlider()->name(), "sound");
    EXPECT_EQ(panel->voiceSlider()->name(), "voice");
    // The track runs from 185 to 490, and a thumb sits at its volume's share of the maximum. Music
    // at 0.2 out of 0.4 is half way: 185 + 0.5 * 305 = 337.5.
    EXPECT_DOUBLE_EQ(panel->musicSlider()->x(), 337.5);
    EXPECT_DOUBLE_EQ(panel->soundSlider()->x(), 185);
    EXPECT_DOUBLE_EQ(panel->voiceSlider()->x(), 490);
    EXPECT_DOUBLE_EQ(panel->musicSlider()->y(), 89);
    EXPECT_DOUBLE_EQ(panel->soundSlider()->y(), 89 + 48 + 15);
    EXPECT_DOUBLE_EQ(panel->voiceSlider()->y(), 89 + 48 + 15 + 48 + 14);
    EXPECT_DOUBLE_EQ(panel->musicSlider()->pivotX(), 24);
    EXPECT_DOUBLE_EQ(panel->okButton()->x(), (600 - 150) / 2.0);
    EXPECT_DOUBLE_EQ(panel->okButton()->y(), 420 - 105);
}

TEST_F(SettingsPanel, FullMusicVolumeStartsTheThumbAtTheEnd) {
    build();
    EXPECT_DOUBLE_EQ(panel->musicSlider()->x(), 490);
}

struct Release {
    double x;       // where the finger lets go, in the panel's space
    double thumbX;  // where the thumb stops
    double share;   // the volume share it sets
};

TEST_F(SettingsPanel, ReleasingAThumbSetsItsVolume) {
    // The last two rows let go beyond the ends of the track, at 100 and 700, and the thumb must
    // clamp to 185 and 490.
    const Release releases[] = {
        {185, 185, 0}, {337.5, 337.5, 0.5}, {490, 490, 1}, {100, 185, 0}, {700, 490, 1},
    };
    for (const std::string name : {"music", "sound", "voice"}) {
        // Music alone is scaled to its own maximum, so a release at half way gives 0.2 for music
        // and 0.5 for the other two.
        const double max = name == "music" ? Zentrova::musicVolumeMax : 1.0;
        for (const Release& r : releases) {
            SCOPED_TRACE(name + " released at " + std::to_string(r.x));
            build();
            // Start away from the target so that every release is a change.
            Zentrova::musicVolume = Zentrova::soundVolume = Zentrova::voiceVolume = 0.123;
            // The finger lets go at panel height 300, away from the thumbs' rows, so an unchanged
            // y shows that a thumb follows the finger only sideways.
            const double before = thumb(name)->y();
            dragTo(thumb(name), kPanelX + r.x, kPanelY + 300);
            EXPECT_DOUBLE_EQ(thumb(name)->x(), r.thumbX);
            EXPECT_DOUBLE_EQ(thumb(name)->y(), before);
            EXPECT_DOUBLE_EQ(volume(name), r.share * max);
            EXPECT_FALSE(panel->dragging());
            holder->dispose();
        }
    }
    // Exactly zero at the start of the track.
    build();
    dragTo(panel->musicSlider(), kPanelX + 185, kPanelY);
    EXPECT_EQ(Zentrova::musicVolume, 0.0);
}

TEST_F(SettingsPanel, AThumbStillHeldHasChangedNoVolume) {
    build();
    auto music = panel->musicSlider();
    touch(music, TouchPhase::Began, kPanelX + 490, kPanelY + 89);
    EXPECT_TRUE(panel->dragging());
    touch(music, TouchPhase::Moved, kPanelX + 337.5, kPanelY + 89);
    EXPECT_DOUBLE_EQ(music->x(), 337.5);
    // The thumb is already half way along but the volume still holds its full 0.4; the Ended touch
    // below is what brings it to 0.2.
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.4);
    touch(music, TouchPhase::Ended, kPanelX + 337.5, kPanelY + 89);
    EXPECT_DOUBLE_EQ(Zentrova::musicVolume, 0.2);
}

TEST_F(SettingsPanel, OkSavesAllThreeVolumesFlushedAndAsksToHide) {
    saved->setNumber("musicVolume", 0.4);
    saved->setNumber("voiceVolume", 1);
    saved->setNumber("soundVolume", 1);
    // Flushing here leaves nothing pending before the panel acts, so the later check on pending
    // changes concerns the OK button's own writes.
    saved->flush();
    build();
    dragTo(panel->soundSlider(), kPanelX + 337.5, kPanelY);
    int hides = 0;
    bool bubbled = false;
    // Listening on the parent proves that the event bubbles, while its target must still be the
    // panel.
    holder->addEventListener(Settings::HIDE_SETTINGS, [&](core::Event& e) {
        ++hides;
        bubbled = e.target == panel.get();
    });
    // The press alone triggers OK, with no release needed. The point (300, 350) lies inside the
    // button, which covers 225 to 375 across and 315 to 391 down.
    touch(panel->okButton(), TouchPhase::Began, kPanelX + 300, kPanelY + 350);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(bubbled);
    EXPECT_FALSE(saved->hasPendingChanges());
    EXPECT_EQ(saved->number("musicVolume"), 0.4);
    EXPECT_EQ(saved->number("voiceVolume"), 1.0);
    EXPECT_EQ(saved->number("soundVolume"), 0.5);
    // The panel does not hide itself: the menu does.
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->parent(), holder.get());
}

TEST_F(SettingsPanel, SlidingWithoutOkSavesNothing) {
    build();
    dragTo(panel->voiceSlider(), kPanelX + 185, kPanelY);
    EXPECT_EQ(Zentrova::voiceVolume, 0.0);
    EXPECT_FALSE(saved->has("voiceVolume"));
}

}  // namespace
