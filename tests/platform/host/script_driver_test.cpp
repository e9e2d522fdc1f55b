/*
 * Plays small scripts on a headless host and checks what reaches the input signals, the runtime,
 * the log and the image files, and in which frame. play() starts a host, parses the text, gives
 * the commands to a ScriptDriver and lets host.run() step until the script ends, quits or fails;
 * its result is the exit code. A test that needs listeners of its own puts them into beforeRun_,
 * as the host is not started until play() is called. A test that plays more than once must call
 * TearDown and SetUp in between. The last test steps the driver by hand.
 */
#include "platform/host/script_driver.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/host/runtime.h"

namespace host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One touch as the GPU layer receives it, with the frame it arrived in.
struct Touch {
    std::int64_t frame;
    int id;
    core::TouchPhase phase;
    // In device pixels, as the pointer event carries them, not in stage units.
    double x, y;
};

class ScriptDriverTest : public HeadlessHostTest {
  protected:
    // Runs a script to its end on a fresh host and returns the exit code.
    int play(const std::string& source, const char* device = "desktop") {
        Host& host = start(device);
        Script script = parseScript(source, "demo.txt");
        EXPECT_TRUE(script.ok()) << script.error;
        // Kept in a member so that a test can ask for failed() and failure() after the run. The
        // name given here is the one that opens failure messages, as in "demo.txt:2: ".
        driver_ = std::make_unique<ScriptDriver>(host, "demo.txt");
        driver_->append(script.commands);
        // Stays connected until the process state is reset. A second play() without that reset
        // would record every touch twice.
        core::Input::instance().pointer.connect([this](core::PointerEvent& e) {
            touches_.push_back({frame(), e.id, e.phase, e.x, e.y});
        });
        // Runs after the host has started and before its first frame, so whatever a hook connects
        // sees the whole run.
        for (auto& hook : beforeRun_) hook();
        return host.run(driver_.get());
    }
    static std::int64_t frame() { return core::VirtualClock::instance().frames(); }
    void TearDown() override {
        // The driver was built on the host, so it goes first; the base TearDown then destroys the
        // host.
        driver_.reset();
        HeadlessHostTest::TearDown();
    }

    std::unique_ptr<ScriptDriver> driver_;
    std::vector<Touch> touches_;
    std::vector<std::function<void()>> beforeRun_;
};

TEST_F(ScriptDriverTest, FramesAndWaitAdvanceExactly) {
    struct Row {
        const char* script;
        std::int64_t frames;
    };
    // Seconds count as 60 frames each: 1.5 gives 90, and 0.5 with 3 more frames and a wait of 0
    // gives 30 + 3 + 0 = 33. A script with only a comment runs no frame at all.
    for (Row row : {Row{"frames 30\n", 30}, Row{"wait 1.5\n", 90},
                    Row{"wait 0.5\nframes 3\nwait 0\n", 33}, Row{"# nothing\n", 0}}) {
        EXPECT_EQ(play(row.script), 0) << row.script;
        EXPECT_EQ(frame(), row.frames) << row.script;
        // Puts the virtual clock back to 0, so that the next row counts from the start again.
        TearDown();
        SetUp();
    }
}

TEST_F(ScriptDriverTest, TapIsPressThenReleaseInTheNextFrame) {
    // Frames 1 and 2 pass, the press comes in frame 3 and the release in frame 4, and the last
    // command adds frame 5.
    EXPECT_EQ(play("frames 2\ntap 683 384\nframes 1\n"), 0);
    ASSERT_EQ(touches_.size(), 2u);
    EXPECT_EQ(touches_[0].phase, core::TouchPhase::Began);
    EXPECT_EQ(touches_[0].frame, 3);
    EXPECT_EQ(touches_[1].phase, core::TouchPhase::Ended);
    EXPECT_EQ(touches_[1].frame, 4);
    EXPECT_EQ(frame(), 5);
}

TEST_F(ScriptDriverTest, StagePointsArriveAsDevicePixelsOfTheViewport) {
    struct Row {
        const char* device;
        double stageX, stageY;
        double deviceX, deviceY;
    };
    // The larger of the two side ratios sets the scale, and the stage is centred. On
    // desktop-16x10, 800 / 768 beats 1280 / 1366, so stage x 0 lands at 640 - 711.46, about -71.5.
    // Such points outside the output are passed on as they are, not clamped to the edge.
    const Row table[] = {
        // 4:3: the stage keeps its height; the 1024-unit band from x 171 shows.
        {"tablet-4x3", 683, 384, 512, 384},
        {"tablet-4x3", 171, 0, 0, 0},
        {"tablet-4x3", 1195, 768, 1024, 768},
        {"desktop", 100, 200, 100, 200},
        // 16:10: the stage is scaled to 800 / 768 and cropped at the sides.
        {"desktop-16x10", 683, 384, 640, 400},
        {"desktop-16x10", 0, 768, 640 - 683 * 800.0 / 768, 800},
        // 2:1: the stage is scaled to 2000 / 1366 and cropped at top and bottom.
        {"wide-2x1", 0, 0, 0, 500 - 384 * 2000.0 / 1366},
    };
    for (const Row& row : table) {
        // to_string writes six decimals, such as 683.000000, and the line has no newline at its
        // end, so the parser has to take both.
        std::string script = "tap " + std::to_string(row.stageX) + " " + std::to_string(row.stageY);
        EXPECT_EQ(play(script, row.device), 0);
        ASSERT_EQ(touches_.size(), 2u) << row.device;
        for (const Touch& t : touches_) {
            EXPECT_NEAR(t.x, row.deviceX, 1e-6) << row.device << " " << row.stageX;
            EXPECT_NEAR(t.y, row.deviceY, 1e-6) << row.device << " " << row.stageY;
        }
        // TearDown and SetUp leave this list alone. Without the clear, the next row would find
        // four touches and not two.
        touches_.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(ScriptDriverTest, TouchCommandsKeepTheirIdsAndFrames) {
    // Each command takes one frame, so the six arrive in frames 1 to 6. The first move names no id
    // and gets 0. On the desktop profile a stage unit is one pixel, so the positions come through
    // unchanged.
    EXPECT_EQ(play("press 10 20 0\npress 30 40 1\nmove 11 21\nmove 31 41 1\nrelease 12 22 0\n"
                   "release 32 42 1\n"),
              0);
    ASSERT_EQ(touches_.size(), 6u);
    const Touch want[] = {
        {1, 0, core::TouchPhase::Began, 10, 20}, {2, 1, core::TouchPhase::Began, 30, 40},
        {3, 0, core::TouchPhase::Moved, 11, 21}, {4, 1, core::TouchPhase::Moved, 31, 41},
        {5, 0, core::TouchPhase::Ended, 12, 22}, {6, 1, core::TouchPhase::Ended, 32, 42},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(touches_[i].frame, want[i].frame) << i;
        EXPECT_EQ(touches_[i].id, want[i].id) << i;
        EXPECT_EQ(touches_[i].phase, want[i].phase) << i;
        EXPECT_DOUBLE_EQ(touches_[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(touches_[i].y, want[i].y) << i;
    }
}

TEST_F(ScriptDriverTest, DragMovesEveryFrameAlongTheLine) {
    // 4 frames of movement from (100, 600) to (500, 200).
    EXPECT_EQ(play("drag 100 600 500 200 0.0667\n"), 0);
    ASSERT_EQ(touches_.size(), 6u);
    EXPECT_EQ(touches_.front().phase, core::TouchPhase::Began);
    EXPECT_DOUBLE_EQ(touches_.front().x, 100);
    EXPECT_DOUBLE_EQ(touches_.front().y, 600);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(touches_[i].phase, core::TouchPhase::Moved);
        EXPECT_EQ(touches_[i].frame, touches_[0].frame + i);
        EXPECT_DOUBLE_EQ(touches_[i].x, 100 + 100 * i);
        EXPECT_DOUBLE_EQ(touches_[i].y, 600 - 100 * i);
    }
    // The fourth move is already at the end of the line; the release repeats that point one frame
    // later.
    EXPECT_EQ(touches_.back().phase, core::TouchPhase::Ended);
    EXPECT_EQ(touches_.back().frame, touches_[0].frame + 5);
    EXPECT_DOUBLE_EQ(touches_.back().x, 500);
    EXPECT_DOUBLE_EQ(touches_.back().y, 200);
}

TEST_F(ScriptDriverTest, KeysAndTextArriveAsFromTheKeyboard) {
    std::vector<std::string> seen;
    beforeRun_.push_back([&] {
        core::Input& in = core::Input::instance();
        in.key.connect(
            [&](core::KeyEvent& k) { seen.push_back("key " + std::to_string(k.keyCode)); });
        in.editKey.connect([&](const std::string& e) { seen.push_back("edit " + e); });
        in.text.connect([&](const core::TextEvent& t) { seen.push_back("text " + t.utf8); });
    });
    EXPECT_EQ(play("key back\nkey a\ntext \"Grüße\"\nkey enter\nkey backspace\nkey 16777238\n"), 0);
    // For enter and backspace the edit key comes before the key code. Letters arrive as capitals,
    // so a gives 65, text raises no key event, and a bare number is used as the key code itself.
    EXPECT_THAT(seen, ElementsAre("key 16777238", "key 65", "text Grüße", "edit enter", "key 13",
                                  "edit backspace", "key 8", "key 16777238"));
}

TEST_F(ScriptDriverTest, DeactivateAndActivateReachTheRuntimeSignals) {
    std::vector<std::string> seen;
    beforeRun_.push_back([&] {
        Runtime& rt = Runtime::instance();
        rt.deactivated.connect([&] { seen.push_back("deactivated @" + std::to_string(frame())); });
        rt.activated.connect([&] { seen.push_back("activated @" + std::to_string(frame())); });
    });
    // Frame 1 passes and the deactivation arrives in frame 2. The wait takes 60 frames, up to 62,
    // so the activation arrives in frame 63.
    EXPECT_EQ(play("frames 1\ndeactivate\nwait 1\nactivate\n"), 0);
    EXPECT_THAT(seen, ElementsAre("deactivated @2", "activated @63"));
}

TEST_F(ScriptDriverTest, ExpectLogSeesLinesFromTheStart) {
    beforeRun_.push_back([] {
        // Logged when the driver exists but no frame has run; expect-log must find it all the
        // same.
        core::Log::info("logged before the first frame");
        core::FrameLoop::instance().add(core::FramePhase::PerFrame, [] {
            // Frame 10 is the last one before the second expect-log, and a debug line must count
            // like one from info.
            if (frame() == 10) core::Log::debug("tenth frame reached");
        });
    });
    EXPECT_EQ(play("expect-log \"before the first\"\nframes 10\nexpect-log \"tenth frame\"\n"), 0);
    EXPECT_FALSE(driver_->failed());
}

TEST_F(ScriptDriverTest, UnmetExpectLogFailsTheRunAtOnce) {
    beforeRun_.push_back([] {
        core::FrameLoop::instance().add(core::FramePhase::PerFrame, [] {
            if (frame() == 10) core::Log::debug("tenth frame reached");
        });
    });
    // expect-log looks only at what has been logged so far and does not wait. At frame 5 the line
    // from frame 10 is still to come, so the run ends with 1 and the last 100 frames are not
    // played.
    EXPECT_EQ(play("frames 5\nexpect-log \"tenth frame\"\nframes 100\n"), 1);
    EXPECT_EQ(frame(), 5);
    EXPECT_THAT(driver_->failure(), HasSubstr("demo.txt:2: expect-log"));
    EXPECT_THAT(driver_->failure(), HasSubstr("\"tenth frame\""));
}

TEST_F(ScriptDriverTest, QuitEndsTheRunAndSkipsTheRest) {
    EXPECT_EQ(play("frames 4\nquit\nframes 100\n"), 0);
    // quit takes no frame of its own, so the clock stays at 4.
    EXPECT_EQ(frame(), 4);
}

TEST_F(ScriptDriverTest, ShotSavesTheFrameLastRendered) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir =
        std::filesystem::temp_directory_path() / ("vardel2-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    beforeRun_.push_back([] {
        // Paints the left half red from frame 3 on.
        core::FrameLoop::instance().add(core::FramePhase::Render, [] {
            // The first shot follows frame 2 and the second follows frame 3, so red may show only
            // in the second. A shot that rendered a new frame, or saved an older one, would be
            // noticed.
            if (frame() < 3) return;
            SDL_Renderer* r = Runtime::instance().renderer();
            SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
            SDL_Rect left{0, 0, 512, 768};
            SDL_RenderFillRect(r, &left);
        });
    });
    auto before = dir / "before.png", after = dir / "sub" / "after.png";
    EXPECT_EQ(
        play("frames 2\nshot " + before.string() + "\nframes 1\nshot " + after.string() + "\n",
             "tablet-4x3"),
        0);
    auto decode = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The {} stands for the end-of-stream iterator, so the whole file is read.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return core::decodePng(bytes);
    };
    auto b = decode(before), a = decode(after);
    // ASSERT, because both images are dereferenced below.
    ASSERT_TRUE(b.has_value());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->width, 1024);
    EXPECT_EQ(a->height, 768);
    EXPECT_EQ(b->pixel(100, 100)[0], 0);
    // Copied into ints, so that the four channel bytes are compared and printed as numbers and not
    // as characters.
    EXPECT_THAT(std::vector<int>(a->pixel(100, 100), a->pixel(100, 100) + 4),
                ElementsAre(255, 0, 0, 255));
    // x 900 is to the right of the 512 wide rectangle, so it keeps the opaque black background.
    EXPECT_THAT(std::vector<int>(a->pixel(900, 100), a->pixel(900, 100) + 4),
                ElementsAre(0, 0, 0, 255));
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptDriverTest, ShotThatCannotBeWrittenFailsTheRun) {
    // Linux allows no new files or folders under /proc, so the write fails even for root.
    EXPECT_EQ(play("frames 1\nshot /proc/no/such/place.png\nframes 10\n"), 1);
    EXPECT_EQ(frame(), 1);
    EXPECT_THAT(driver_->failure(), HasSubstr("demo.txt:2: shot: "));
}

TEST_F(ScriptDriverTest, ShotIntoAMissingFolderFailsTheRunAndMakesNoFolder) {
    const auto base =
        std::filesystem::temp_directory_path() / ("vardel2-noshot-" + std::to_string(getpid()));
    // base must not exist beforehand, or the check at the end could not tell whether the shot had
    // made it.
    std::filesystem::remove_all(base);
    EXPECT_EQ(play("frames 1\nshot " + (base / "dir" / "x.png").string() + "\nframes 10\n"), 1);
    EXPECT_EQ(frame(), 1);
    EXPECT_THAT(driver_->failure(), HasSubstr("demo.txt:2: shot: "));
    EXPECT_THAT(driver_->failure(), HasSubstr("no such folder"));
    EXPECT_FALSE(std::filesystem::exists(base));
}

TEST_F(ScriptDriverTest, DriverCanBeFedCommandByCommand) {
    Host& host = start();
    ScriptDriver driver(host);
    // With nothing to do the driver answers Idle, which is not the Stop that quit gives, so more
    // commands can still be added.
    EXPECT_EQ(driver.advance(), ScriptDriver::Step::Idle);
    driver.append(ScriptCommand::waitFrames(2));
    int frames = 0;
    // advance() only says that a frame is due; the caller has to step the host. A wait of 2 asks
    // for two frames, and the third call ends the loop.
    while (driver.advance() == ScriptDriver::Step::Frame) {
        host.step();
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(driver.pending());
    driver.append(ScriptCommand::plain(ScriptVerb::Quit));
    EXPECT_EQ(driver.advance(), ScriptDriver::Step::Stop);
}

}  // namespace
}  // namespace host
