/*
 * Plays the splash films through a whole application in a Harness and checks when they start, how
 * they are fitted and what follows them. A film is drawn on the classic display list while the GPU
 * layer is hidden, so the tests watch both layers, the log and the virtual clock. Log lines mark
 * the start and end of a film, and durations are measured between them. Damaged or missing films
 * run on a copy of the pack with only the Videos folder replaced, and must still lead to the menu.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Root.h"
#include "Zentrova.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/clock.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "scenes/Splash_Video.h"
#include "tests/app/pack_files.h"
#include "tests/support/harness.h"
#include "tests/support/pack_dir.h"
#include "tests/support/temp_dir.h"
#include "utils/MobileVideo.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLoadLimit = 60;
// The pack's splash film: 5 s of pictures; its MP3 sound runs a few hundredths longer.
constexpr double kFilmSeconds = 5.0;
// Allows for the longer sound and for times being seen only at frame boundaries.
constexpr double kFilmSlack = 0.1;

Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

std::string activeName() {
    Root* r = root();
    return r && r->activeScene() ? r->activeScene()->name() : std::string();
}

// Null once another scene is active, so it is used only while the splash is known to be showing.
Splash_Video* splash() {
    Root* r = root();
    return r ? dynamic_cast<Splash_Video*>(r->activeScene().get()) : nullptr;
}

bool surfaceVisible() {
    return gpu::DisplayLayer::current()->surfaceVisible();
}

// Virtual seconds advance with the harness's frames, so measured times do not depend on how fast
// the machine is.
double now() {
    return core::VirtualClock::instance().seconds();
}

// The splash is the first scene on this device, whereas the desktop goes straight to the menu.
testsupport::HarnessOptions tablet(fs::path appDir = {}) {
    testsupport::HarnessOptions options;
    options.device = "tablet-4x3";
    options.appDir = std::move(appDir);
    return options;
}

// Runs until `done` holds, a frame at a time, for at most `seconds`; the time it took.
template <class Done>
double runUntil(testsupport::Harness& h, Done done, double seconds) {
    // Running out of time is not reported as such: callers check the condition again or compare
    // the returned time with their limit.
    const double start = now();
    while (!done() && now() - start < seconds) h.frames(1);
    return now() - start;
}

TEST(SplashScene, PlaysTheFilmThenAsksForTheMenu) {
    testsupport::Harness h(tablet());
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
    ASSERT_EQ(activeName(), "Splash_Video");
    EXPECT_FALSE(surfaceVisible()) << "the GPU layer is hidden while films play";
    EXPECT_EQ(host::Runtime::instance().idleMode(), host::IdleMode::KeepAwake);
    const double loaded = now();

    ASSERT_TRUE(h.waitForLog("calledNetStream.Play.Start", 3));
    EXPECT_NEAR(now() - loaded, 1.0, 0.1) << "the film starts 1 s after the scene";
    const auto& video = splash()->player()->video();
    ASSERT_NE(video, nullptr);
    EXPECT_NE(video->frame(), nullptr);
    // Stage-wide at full height: on the 4:3 screen it is cropped at the sides as the stage is.
    EXPECT_DOUBLE_EQ(video->x(), 0);
    EXPECT_DOUBLE_EQ(video->width(), 1366);
    EXPECT_DOUBLE_EQ(video->height(), 768);

    h.wait(2.5);
    ASSERT_TRUE(h.shot(fs::path(testing::TempDir()) / "splash-mid-film.png"));
    const core::Image frame = h.frame();
    ASSERT_FALSE(frame.empty());
    // The film's cream backdrop shows at the top centre, not the menu's blue sky.
    const std::uint8_t* p = frame.pixel(frame.width / 2, 20);
    EXPECT_GT(p[0], 230);
    EXPECT_GT(p[1], 200);
    EXPECT_LT(p[2], 230);

    // Puts the start back by the 2.5 s waited since the film began, so the length is measured from
    // its first moment.
    const double started = now() - 2.5;
    // A limit of the full 5 s is ample, as half the film has already played.
    ASSERT_TRUE(h.waitForLog("vid ended", kFilmSeconds));
    EXPECT_NEAR(now() - started, kFilmSeconds, kFilmSlack);
    // One film: the menu is asked for at its end, with no gap.
    h.frames(1);
    EXPECT_TRUE(surfaceVisible());
    // The switch may still be pending or already finished in this frame; either shows that the
    // menu was asked for.
    EXPECT_TRUE(root()->sceneRequestPending() || activeName() == "Menu");
    runUntil(
        h, [] { return activeName() == "Menu"; }, 1);
    EXPECT_EQ(activeName(), "Menu");
    EXPECT_EQ(host::Runtime::instance().idleMode(), host::IdleMode::Normal);
    EXPECT_EQ(classic::Layer::instance().overlay().numChildren(), 0) << "the player is gone";
}

TEST(SplashScene, TheFilmFollowsTheVoiceVolumeNotMuteAll) {
    testsupport::Harness h(tablet());
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
    // Set after the scene has loaded but before the film starts a second later, so the channel
    // must pick the value up at the start.
    Zentrova::voiceVolume = 0.5;
    ASSERT_TRUE(h.waitForLog("calledNetStream.Play.Start", 3));
    const auto& channel = splash()->player()->stream().channel();
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel.volume(), 0.5);
    // Muting reaches the registered sound managers; the film's channel is not affected and stays
    // at 0.5.
    Root::MuteAll(true);
    EXPECT_DOUBLE_EQ(channel.volume(), 0.5);
    Root::MuteAll(false);
    // A process-wide setting, put back so that later tests do not play at half volume.
    Zentrova::voiceVolume = 1;
}

// The pack with another Videos folder: every other entry linked in.
class BadFilmPack {
  public:
    explicit BadFilmPack(const std::vector<std::uint8_t>& film) {
        const fs::path pack = testsupport::defaultPackDir();
        // Links keep this cheap however large the pack is. Videos is left out because a link would
        // make the write below land in the real pack.
        for (const auto& entry : fs::directory_iterator(pack))
            if (entry.path().filename() != "Videos")
                fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
        fs::create_directories(dir_.path() / "Videos");
        // Empty bytes mean no file at all, which gives the missing case; the Videos folder itself
        // exists either way.
        if (!film.empty()) pack_files::writeBytes(dir_.path() / "Videos/Quillane_Splash.flv", film);
    }
    const fs::path& path() const { return dir_.path(); }

  private:
    testsupport::TempDir dir_;
};

std::vector<std::uint8_t> packFilmStart(std::size_t bytes) {
    std::ifstream in(testsupport::defaultPackDir() / "Videos/Quillane_Splash.flv",
                     std::ios::binary);
    std::vector<std::uint8_t> out(bytes);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(bytes));
    // A film shorter than asked for, or one that cannot be opened, gives only the bytes really
    // read, without zero padding.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

TEST(SplashScene, AFilmThatDoesNotPlayLeadsToTheMenu) {
    ASSERT_FALSE(testsupport::defaultPackDir().empty());
    const std::string text = "not a film at all\n";
    struct Row {
        const char* what;
        std::vector<std::uint8_t> film;
    } rows[] = {
        {"missing", {}},
        {"cut after its first frames", packFilmStart(60 * 1024)},
        {"text", {text.begin(), text.end()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the harness and so destroyed after it: the folder lasts as long as the
        // application using it.
        BadFilmPack pack(row.film);
        testsupport::Harness h(tablet(pack.path()));
        ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
        ASSERT_EQ(activeName(), "Splash_Video");
        // 5.5 s in all, less than the 6 s that the first second and a complete film would take.
        const double took = runUntil(
            h, [] { return activeName() == "Menu"; }, 1 + 3.5 + 1);
        EXPECT_EQ(activeName(), "Menu");
        // Below the limit, so the wait ended because the menu came up and not because time ran
        // out.
        EXPECT_LT(took, 1 + 3.5 + 1);
        EXPECT_TRUE(surfaceVisible());
    }
}

TEST(SplashScene, FilmsFollowEachOtherASecondApartEachFittedToItsWidth) {
    testsupport::Harness h;  // the desktop: the menu stays underneath, untouched
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
    auto holder = std::make_shared<gpu::Sprite>();
    // Names and widths are matching comma-separated lists: the same film twice, first 1366 wide
    // and then 1024.
    auto scene = Splash_Video::make("Quillane_Splash,Quillane_Splash", "1366,1024");
    bool lobby = false;
    // The holder is not part of Root's tree, so the request stops here and the running menu is not
    // switched.
    holder->addEventListener(Root::LOAD_LOBBY, [&](core::Event&) { lobby = true; });
    holder->addChild(scene);

    std::vector<double> starts;
    const double begin = now();
    // Keeps its place in the log between frames, so each start line is counted once. Lines from
    // before the scene hold no film start, as the desktop plays none.
    std::size_t seen = 0;
    while (!lobby && now() - begin < 15) {
        h.frames(1);
        const auto& lines = h.logLines();
        for (; seen < lines.size(); ++seen)
            if (lines[seen].find("calledNetStream.Play.Start") != std::string::npos)
                starts.push_back(now() - begin);
        // Only the second film is checked here: 1024 wide on a 1366 stage leaves (1366 - 1024) / 2
        // = 171 on each side.
        if (starts.size() == 2 && scene->player() && scene->filmIndex() == 1) {
            const auto& video = scene->player()->video();
            EXPECT_DOUBLE_EQ(video->x(), 171);
            EXPECT_DOUBLE_EQ(video->width(), 1024);
            EXPECT_DOUBLE_EQ(video->height(), 768);
        }
    }
    ASSERT_TRUE(lobby);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 1.0, 0.05);
    // The second start is due at 1 + 5 + 1 = 7 s.
    EXPECT_NEAR(starts[1], 1.0 + kFilmSeconds + 1.0, kFilmSlack) << "1 s between films";
    // The request for the menu is due at 1 + 5 + 1 + 5 = 12 s, inside the loop's limit of 15.
    EXPECT_NEAR(now() - begin, 1.0 + 2 * kFilmSeconds + 1.0, 2 * kFilmSlack)
        << "no gap after the last";
    EXPECT_TRUE(surfaceVisible());
    // Root does not know this scene, so the test has to send the dispose event itself.
    scene->broadcastEventWith(Root::DISPOSE);
}

TEST(SplashScene, FilmSizeKeepsItsProportionsInsideTheStage) {
    testsupport::Harness h;
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", kLoadLimit));
    struct Row {
        int width;
        // Films as wide as the stage or narrower keep the full height and are centred. At 2732,
        // twice the stage width, both sides are halved, so 768 becomes 384, placed at the top.
        double x, w, hgt;
    } rows[] = {{1366, 0, 1366, 768}, {1024, 171, 1024, 768}, {2732, 0, 1366, 384}};
    MobileVideo player(&classic::Layer::instance().nativeStage());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        // The same player is used again without destroy in between, so each call must replace the
        // size left by the one before.
        player.playVideo("Videos/Quillane_Splash.flv", row.width);
        EXPECT_DOUBLE_EQ(player.video()->x(), row.x);
        EXPECT_DOUBLE_EQ(player.video()->y(), 0);
        EXPECT_DOUBLE_EQ(player.video()->width(), row.w);
        EXPECT_DOUBLE_EQ(player.video()->height(), row.hgt);
    }
    // The player was given the native stage, yet it is the overlay that must be empty once it is
    // destroyed.
    player.destroy();
    EXPECT_EQ(classic::Layer::instance().overlay().numChildren(), 0);
}

}  // namespace
