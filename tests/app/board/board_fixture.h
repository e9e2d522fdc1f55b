/*
 * Sets up what a test of the high-score board needs: generated pictures and sounds in a temporary
 * application folder, a headless runtime, a software output and a scene that notes the board's
 * events. A test derives from the fixture, may fill a score table, opens a board, then drives it
 * with taps, typed text and frames run by hand. The runtime, the tweener, the settings and the
 * saved-variables store outlive a single test, so SetUp() resets or replaces them each time.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Vardel2.h"
#include "boot.h"
#include "platform/core/input.h"
#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/store/store.h"
#include "platform/tween/tweener.h"
#include "tests/app/pack_files.h"
#include "tests/platform/gpu/software_output.h"
#include "tests/support/temp_dir.h"
#include "ui/HighScore.h"

namespace board_test {

using pack_files::writePng;

// A tenth of a second of a quiet tone, 16-bit stereo at 44.1 kHz.
inline void writeSound(const std::filesystem::path& file) {
    std::vector<std::int16_t> samples;
    // The sign flips every 50 frames, a period of 100, which at 44100 frames a second is 441 Hz;
    // each value is added twice, for left and right.
    for (int i = 0; i < 4410; ++i) {
        const std::int16_t s = (i / 50) % 2 ? 800 : -800;
        samples.insert(samples.end(), {s, s});
    }
    pack_files::writeWav(file, 2, 44100, samples);
}

// The star has 6 frames (0.5 s at 12 a second), its shine 4 (1/3 s).
inline constexpr int kStarFrames = 6;
inline constexpr int kShineFrames = 4;

inline void writeBoardPack(const std::filesystem::path& app) {
    const auto art = app / "textures/1x/HighScore";
    writePng(art / "MainBG.png", 1366, 768, 0x1B2A6B);
    writePng(art / "Score_BG.png", 800, 520, 0x6A3FA0);
    writePng(art / "EnterName_BG.png", 800, 520, 0x3F8FA0);
    writePng(art / "HighScore_BG.png", 820, 560, 0x8F3F60);
    for (const char* name : {"Home_BTN", "Retry_BTN", "Next_BTN"}) {
        writePng(art / (std::string(name) + ".png"), 110, 110, 0x30C050);
        writePng(art / (std::string(name) + "_Push.png"), 110, 110, 0x208030);
    }
    writePng(art / "Dragon_Hunters_glow.png", 220, 80, 0xFFE070);
    writePng(art / "Dragon_Racing_glow.png", 220, 80, 0x70E0FF);
    for (int i = 0; i < kStarFrames; ++i) {
        // Adding i gives each frame its own colour, so the frames differ as pictures.
        writePng(art / ("star_0" + std::to_string(i) + ".png"), 160, 160, 0xFFD000 + i);
    }
    for (int i = 0; i < kShineFrames; ++i) {
        writePng(art / ("star2_0" + std::to_string(i) + ".png"), 160, 160, 0xFFFFFF - i);
    }
    for (const char* name : {"star1", "star2", "star3", "HighscoreNextButton",
                             "huntersButton_Highscore", "racingButton_Highscore"}) {
        writeSound(app / "audio/Highscore" / (std::string(name) + ".wav"));
    }
}

// A running GPU layer on an output of half the stage's size, a scene on it that records the board's
// events, the board's pack in a fresh application folder and a fresh private storage.
class BoardTest : public testing::Test {
  protected:
    void SetUp() override {
        writeBoardPack(appDir.path());
        host::Options options;
        options.appDir = appDir.path();
        options.storageDir = storage.path();
        options.headless = true;
        host::Runtime::instance().configure(options);
        // After configure(), which resets the output size.
        output = std::make_unique<gpu_test::SoftwareOutput>(683, 384);
        // Tweens left by an earlier test would otherwise stay in the shared engine.
        tween::Tweener::instance().killAll();
        app::resetSettings();
        Vardel2::savedVariablesObject = store::Store::open("Vardel2SavedData");
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
        scene = std::make_shared<gpu::Sprite>();
        layer->stage()->addChild(scene);
        for (const char* type : {HighScore::RESTART_GAME, HighScore::GO_HOME}) {
            scene->addEventListener(type, [this, type](core::Event&) { events.push_back(type); });
        }
    }
    // Takes things down from the board outwards: the board and scene go before the layer that
    // shows them, and the layer before its output. A test that opened no board leaves `board`
    // null.
    void TearDown() override {
        if (board) board->destroy();
        board.reset();
        scene->removeFromParent(true);
        scene.reset();
        layer.reset();
        output.reset();
        tween::Tweener::instance().killAll();
        Vardel2::savedVariablesObject.reset();
        host::Runtime::instance().configure(host::Options{});
    }

    std::shared_ptr<store::Store> table(const char* name) { return store::Store::open(name); }
    void presetTable(const char* name, const std::vector<std::pair<int, std::string>>& rows) {
        auto t = table(name);
        // Rows count from 0 and keys from 1: rows[0] goes to highScore1 and name1.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            t->setWhole("highScore" + std::to_string(i + 1), rows[i].first);
            t->setText("name" + std::to_string(i + 1), rows[i].second);
        }
        t->flush();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
    }
    // Runs frames until `done` holds; the frames it took, or -1 after `limit`.
    int runUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds gives 0 and runs
        // nothing.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            frames(1);
        }
        return done() ? limit : -1;
    }

    std::shared_ptr<HighScore> open(const std::string& game, int score, bool justDisplay,
                                    int stars = 3) {
        board = std::make_shared<HighScore>(game, score, justDisplay, stars);
        scene->addChild(board);
        // EXPECT, because GoogleTest's ASSERT macros return without a value and this function has
        // one to return.
        EXPECT_GE(runUntil([&] { return board->built(); }), 0) << "the board's assets never loaded";
        return board;
    }

    // A board in name entry: the score earns a place, the count-up is over and Next was tapped.
    void openNameEntry(int score = 300) {
        // The default score of 300 ties with the third row and beats the fourth and fifth.
        presetTable("Hunter", {{500, "Ann"}, {400, "Bo"}, {300, "Cy"}, {200, "Di"}, {100, "Ed"}});
        open("Hunter", score, false, 1);
        // Waits for the button to exist and to stand at 615 exactly. A failed ASSERT leaves only
        // this helper, so the test itself goes on.
        ASSERT_GE(
            runUntil([&] { return board->nextButton() && board->nextButton()->y() == 615.0; }), 0);
        tapOn(*board->nextButton());
        ASSERT_EQ(board->phase(), 1);
    }

    // At a stage point (the output is half the stage's size, to draw quickly).
    void tap(double x, double y) {
        // Stage point (700, 400) becomes output point (350, 200).
        x *= 0.5;
        y *= 0.5;
        // Press and release each get a frame of their own.
        gpu_test::pointer(0, core::TouchPhase::Began, x, y);
        frames(1);
        gpu_test::pointer(0, core::TouchPhase::Ended, x, y);
        frames(1);
    }
    void tapOn(const gpu::DisplayObject& object) {
        // The centre of the object's bounds: a 110 by 110 button at (100, 560) is tapped at (155,
        // 615).
        gpu::Rect r = object.getBounds(nullptr);
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    void type(const std::string& utf8) { core::Input::instance().text.emit({utf8}); }
    void editKey(const std::string& key) { core::Input::instance().editKey.emit(key); }

    // Members are destroyed in reverse order, so the two folders outlive everything declared below
    // them.
    testsupport::TempDir appDir{"vardel2-board-app"};
    testsupport::TempDir storage{"vardel2-board-storage"};
    std::unique_ptr<gpu_test::SoftwareOutput> output;
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<gpu::Sprite> scene;
    std::shared_ptr<HighScore> board;
    std::vector<std::string> events;
};

}  // namespace board_test
