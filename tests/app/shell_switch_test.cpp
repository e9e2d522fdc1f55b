/*
 * Tests the shell around the scenes: switching scenes behind a cover that blocks touches, the
 * registry of sound managers, the back key, and start-up on an asset folder made by the tests.
 * Each test starts a whole application in a Harness, waits for a log line because loads take an
 * unknown number of frames, and from then on steps by exact waits. TestScene stands in for a real
 * scene, so the test decides when it counts as loaded and can look at the tree while it is being
 * disposed. The start-up tests write their pictures, sound and font in code, so their content is
 * known exactly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Root.h"
#include "common/KeyListeners.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/png_codec.h"
#include "platform/gpu/bitmap_font.h"
#include "platform/gpu/display_layer.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"
#include "utils/SkinnableProgressBar.h"

namespace {

// Null while no layer is current or its root is not a Root yet, so callers check it before the
// first use.
Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

// A scene under test's control: it reports itself loaded when told, and records what its
// grandchild saw of "dispose".
class TestScene : public gpu::Sprite {
  public:
    // Shared between the test and the listeners, so it can be read after the scene has been
    // destroyed.
    struct Record {
        bool grandchildDisposed = false;
        bool grandchildStillInTree = false;
    };

    TestScene(std::shared_ptr<Record> record, bool stopsEveryTween) {
        setName("testScene");
        auto child = std::make_shared<gpu::Sprite>();
        auto grandchild = std::make_shared<gpu::Sprite>();
        child->addChild(grandchild);
        addChild(child);
        // The grandchild owns this listener, so capturing it strongly would form a cycle that
        // keeps it alive for good.
        std::weak_ptr<gpu::Sprite> weak = grandchild;
        grandchild->addEventListener(Root::DISPOSE, [record, weak](core::Event&) {
            record->grandchildDisposed = true;
            auto g = weak.lock();
            // A null stage would mean the subtree had been detached before the event reached it.
            record->grandchildStillInTree = g && g->stage() != nullptr;
        });
        // The tweener is shared, so this stops tweens belonging to the shell as well as the
        // scene's own.
        if (stopsEveryTween) {
            addEventListener(Root::DISPOSE,
                             [](core::Event&) { tween::Tweener::instance().killAll(false); });
        }
    }
    // Bubbles up from the scene, which is how the shell hears that it may lower the cover.
    void loaded() { dispatchEventWith(Root::SCENE_LOADED, true); }
};

// Each switch to the returned class makes a new TestScene, and all of them write to the same
// record. The integer handed to the factory is ignored.
SceneClass testScene(std::shared_ptr<TestScene::Record> record, bool stopsEveryTween) {
    return {"TestScene", [record, stopsEveryTween](int) {
                return std::make_shared<TestScene>(record, stopsEveryTween);
            }};
}

TestScene* activeTestScene() {
    return root() ? dynamic_cast<TestScene*>(root()->activeScene().get()) : nullptr;
}

// Runs until the menu has reported itself loaded (loads run at the machine's own pace, so
// this may take any number of frames).
void startToTheMenu(testsupport::Harness& h) {
    ASSERT_TRUE(h.waitForLog("SCENE LOADED", 60));
    // Leaves time for the cover to fade out, so that the tests begin with no switch under way.
    h.wait(0.7);
    ASSERT_TRUE(root() && root()->activeScene());
}

// The first switch into a test scene, then its "sceneLoaded" and the cover's fade-out.
void enterTestScene(testsupport::Harness& h, const SceneClass& scene) {
    root()->showStaticScene(scene, true);
    // The new scene is built a moment after the request, not within the call, hence the wait
    // before looking for it.
    h.wait(0.25);
    ASSERT_NE(activeTestScene(), nullptr);
    activeTestScene()->loaded();
    h.wait(0.7);
    ASSERT_FALSE(root()->cover()->touchable());
}

TEST(ShellSwitch, LeavingASceneThatStopsEveryTweenKeepsTheCoverClearButBlocking) {
    testsupport::Harness h;
    startToTheMenu(h);
    auto record = std::make_shared<TestScene::Record>();
    SceneClass scene = testScene(record, true);
    enterTestScene(h, scene);

    // The same class again, but a new object: the old scene gets its dispose event and stops the
    // tweens, including any the shell has running.
    root()->showStaticScene(scene, true);  // leave it for another one
    gpu::DisplayLayer& layer = *gpu::DisplayLayer::current();
    h.wait(0.25);
    ASSERT_NE(activeTestScene(), nullptr);
    h.wait(1);  // however long the next scene takes to load
    // An invisible cover must still catch touches while the next scene loads. The point 683, 384
    // is the middle of the 1366 by 768 stage.
    EXPECT_EQ(root()->cover()->alpha(), 0);
    EXPECT_TRUE(root()->cover()->touchable());
    EXPECT_EQ(layer.hitTest(683, 384), root()->cover().get());

    activeTestScene()->loaded();
    // The cover blocks for about 0.6 s after the scene reports itself loaded: still there at 0.55
    // s, gone at 0.65 s. Its alpha stays 0 throughout, so the blocking does not depend on what is
    // visible.
    h.wait(0.55);
    EXPECT_TRUE(root()->cover()->touchable());
    EXPECT_EQ(layer.hitTest(683, 384), root()->cover().get());
    h.wait(0.1);
    EXPECT_FALSE(root()->cover()->touchable());
    EXPECT_EQ(root()->cover()->alpha(), 0);
    EXPECT_NE(layer.hitTest(683, 384), root()->cover().get());
}

TEST(ShellSwitch, DisposeReachesEveryDescendantBeforeTheSceneIsRemoved) {
    testsupport::Harness h;
    startToTheMenu(h);
    auto record = std::make_shared<TestScene::Record>();
    SceneClass scene = testScene(record, false);
    enterTestScene(h, scene);
    std::weak_ptr<gpu::DisplayObject> outgoing = root()->activeScene();

    root()->activeScene()->dispatchEventWith(Root::LOAD_LOBBY, true);
    // No frame runs between the request and these checks, so the dispose event, the removal and
    // the release all happen inside the dispatch.
    EXPECT_TRUE(record->grandchildDisposed);
    EXPECT_TRUE(record->grandchildStillInTree);
    // The weak pointer shows that the old scene was destroyed, not just taken out of the
    // container.
    EXPECT_TRUE(outgoing.expired());
    EXPECT_EQ(root()->sceneContainer()->numChildren(), 0);
}

TEST(ShellSoundRegistry, OnceEachNullIgnoredAndEveryManagerFollowsTheApplication) {
    testsupport::Harness h;
    startToTheMenu(h);
    sound::SoundManager a, b;
    // A copy, because the running application has managers of its own registered and the list is
    // about to change.
    const auto before = Root::soundManagers();
    Root::AddSM(&a);
    Root::AddSM(&a);
    Root::AddSM(nullptr);
    Root::AddSM(&b);
    // New managers go to the end in the order they were added, the repeated one keeps a single
    // place and null adds nothing.
    auto expected = before;
    expected.push_back(&a);
    expected.push_back(&b);
    EXPECT_EQ(Root::soundManagers(), expected);

    sound::SoundManager never;
    // Removing a manager that was not added, or null, must leave the list as it is.
    Root::RemoveSM(&never);
    Root::RemoveSM(nullptr);
    EXPECT_EQ(Root::soundManagers(), expected);

    // Going to the background mutes the registered managers and coming back unmutes them, the two
    // added here included.
    h.deactivate();
    for (sound::SoundManager* sm : Root::soundManagers()) EXPECT_TRUE(sm->muted());
    h.activate();
    for (sound::SoundManager* sm : Root::soundManagers()) EXPECT_FALSE(sm->muted());
    Root::MuteAll();
    for (sound::SoundManager* sm : Root::soundManagers()) EXPECT_TRUE(sm->muted());
    Root::MuteAll(false);

    // Both are locals and the registry holds plain pointers, so they have to leave it before this
    // function returns.
    Root::RemoveSM(&a);
    Root::RemoveSM(&b);
    EXPECT_EQ(Root::soundManagers(), before);
    EXPECT_FALSE(never.muted());
}

TEST(ShellKeys, TheBackKeyReachesNoLaterApplicationListener) {
    testsupport::Harness h;
    startToTheMenu(h);
    std::vector<std::uint32_t> seen;
    // Connected after the application's own listeners, so it is called later than they are and
    // gets only what they let through.
    int id = KeyListeners::connect([&](core::KeyEvent& e) { seen.push_back(e.keyCode); });
    h.key("a");
    // The key code is that of the capital letter, although the key is named in lower case.
    EXPECT_EQ(seen, std::vector<std::uint32_t>{'A'});
    EXPECT_FALSE(h.exited());
    h.key("back");
    EXPECT_TRUE(h.exited());
    EXPECT_EQ(seen, std::vector<std::uint32_t>{'A'});
    // The listener refers to the local seen, so it must not stay connected beyond this test.
    KeyListeners::disconnect(id);
}

// ---- Start-up on an application folder of known content --------------------------------

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// One flat, fully opaque colour, which is enough for tests that look at size and identity but not
// at detail.
std::vector<std::uint8_t> png(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    core::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    return core::encodePng(image);
}

// A tenth of a second of silence, 16-bit mono PCM at 44.1 kHz.
std::vector<std::uint8_t> wav() {
    // 4410 samples at 44100 a second last 0.1 s and take 8820 bytes at two bytes each.
    const std::uint32_t samples = 4410, dataBytes = samples * 2;
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first, as WAV requires: 44100 in four bytes becomes 44 AC 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // The RIFF size leaves out the 8 bytes of its own tag and length: 36 header bytes plus 8820 of
    // data give 8856, in a file of 8864.
    tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE");
    // A 16-byte format block: PCM, one channel, 44100 samples a second, 88200 bytes a second, 2
    // bytes a sample; the 16 bits per sample follow on the next line.
    tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2);
    put(16, 2);
    tag("data"), put(dataBytes, 4);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class GlobalFolders : public testing::Test {
  protected:
    GlobalFolders() {
        const auto& dir = app_.path();
        writeFile(dir / "textures/1x/Global/loading.png", png(1366, 768, 20, 200, 40));
        // Has the right extension but no picture inside, so only decoding it can fail, not finding
        // it.
        writeFile(dir / "textures/1x/Global/broken.png", bytesOf("not a picture"));
        writeFile(dir / "textures/1x/promo/promoIcon.png", png(8, 8, 0, 0, 255));
        writeFile(dir / "audio/Global/homeButton.wav", wav());
        writeFile(dir / "fonts/Vardel2FONT.png", png(16, 16, 255, 255, 255));
        // The smallest usable bitmap font: one page and one glyph, code 48, the digit 0.
        writeFile(dir / "fonts/Vardel2FONT.fnt",
                  bytesOf("<font><info face=\"Vardel2FONT\" size=\"10\"/>"
                          "<common lineHeight=\"12\" base=\"10\" scaleW=\"16\" scaleH=\"16\" "
                          "pages=\"1\"/><pages><page id=\"0\" file=\"Vardel2FONT.png\"/></pages>"
                          "<chars count=\"1\"><char id=\"48\" x=\"0\" y=\"0\" width=\"8\" "
                          "height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" page=\"0\" "
                          "chnl=\"15\"/></chars></font>"));
    }
    testsupport::HarnessOptions options() const {
        testsupport::HarnessOptions o;
        o.appDir = app_.path();
        return o;
    }
    // Belongs to the fixture, so the folder outlives the Harness each test creates as a local.
    testsupport::TempDir app_{"vardel2-global"};
};

TEST_F(GlobalFolders, EveryKindLoadsAndABrokenFileIsSkipped) {
    testsupport::Harness h(options());
    startToTheMenu(h);
    const auto& global = Root::assets();
    ASSERT_TRUE(global);
    EXPECT_TRUE(global->getTexture("loading"));
    EXPECT_TRUE(global->getTexture("promoIcon"));
    // One undecodable file leaves its own name empty and must not stop the rest of the folder or
    // the start-up.
    EXPECT_FALSE(global->getTexture("broken"));
    EXPECT_TRUE(global->getSound("homeButton"));
    EXPECT_TRUE(gpu::FontRegistry::bitmapFont("Vardel2FONT"));
    // The cover is the global picture "loading".
    auto cover = std::dynamic_pointer_cast<gpu::Image>(root()->cover());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->texture(), global->getTexture("loading"));
}

TEST_F(GlobalFolders, StartUpTimesFromTheMomentTheLoadIsComplete) {
    testsupport::Harness h(options());
    // Before the first frame: the start-up picture on the classic display list, over the
    // viewport rectangle, smoothed.
    auto& native = classic::Layer::instance().nativeStage();
    auto classicPicture =
        std::dynamic_pointer_cast<classic::Bitmap>(native.getChildByName("startupPicture"));
    ASSERT_TRUE(classicPicture);
    EXPECT_TRUE(classicPicture->smoothing());
    classic::Rect placed = classicPicture->getBounds(&native);
    core::Viewport viewport = gpu::DisplayLayer::current()->viewport();
    EXPECT_NEAR(placed.x, viewport.x, 0.01);
    EXPECT_NEAR(placed.width, viewport.width, 0.01);
    EXPECT_NEAR(placed.height, viewport.height, 0.01);

    // Once Root exists the picture is Root's, at the stage origin, and the bar shows.
    h.frames(1);
    ASSERT_NE(root(), nullptr);
    // The picture is handed over, not copied: it has left the classic list by the time Root shows
    // its own.
    EXPECT_EQ(native.getChildByName("startupPicture"), nullptr);
    auto picture = h.find("Root/startupPicture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->x, 0);
    EXPECT_EQ(picture->width, 1366);
    auto bar =
        std::dynamic_pointer_cast<SkinnableProgressBar>(root()->getChildByName("progressBar"));
    ASSERT_TRUE(bar);
    // The bar's centre lies at half the stage width, 1366 / 2 = 683, and its top at three quarters
    // of the height, 768 * 0.75 = 576.
    EXPECT_NEAR(bar->x() + bar->width() / 2, 683, 0.5);
    EXPECT_EQ(bar->y(), 576);

    // At most 3600 frames, or 60 s. The times below count from the frame in which the bar is first
    // seen full.
    int frames = 0;
    while (bar->ratio() < 1 && frames++ < 3600) h.frames(1);
    ASSERT_EQ(bar->ratio(), 1);

    // Measured from here, within two frames: the bar goes at 0.15 s, the picture fades from
    // 0.65 s to 1.15 s, the first scene is built at 1.35 s.
    const double frame = 1.0 / 60, slack = 2 * frame;
    double now = 0;
    // Takes times on one scale starting at the full bar and waits for the difference, so calls
    // must come in rising order. Going from 0.15 - slack to 0.15 + slack waits four frames.
    auto waitUntil = [&](double t) {
        h.wait(t - now);
        now = t;
    };
    // Each event is bracketed: not yet two frames before its time, done two frames after it.
    waitUntil(0.15 - slack);
    EXPECT_NE(root()->getChildByName("progressBar"), nullptr);
    waitUntil(0.15 + slack);
    EXPECT_EQ(root()->getChildByName("progressBar"), nullptr);
    waitUntil(0.65 - slack);
    EXPECT_EQ(root()->getChildByName("startupPicture")->alpha(), 1);
    waitUntil(0.9);
    // Half-way through the fade, eased out quadratically: alpha 1 - 0.75.
    EXPECT_NEAR(root()->getChildByName("startupPicture")->alpha(), 0.25, 0.06);
    waitUntil(1.15 - slack);
    EXPECT_NE(root()->getChildByName("startupPicture"), nullptr);
    waitUntil(1.15 + slack);
    EXPECT_EQ(root()->getChildByName("startupPicture"), nullptr);
    EXPECT_NE(root()->sceneContainer(), nullptr);
    // The picture has gone and the container is ready, but the first scene comes only 0.2 s later.
    EXPECT_EQ(root()->activeScene(), nullptr);
    waitUntil(1.35 + slack);
    ASSERT_NE(root()->activeScene(), nullptr);
    EXPECT_EQ(root()->activeScene()->name(), "Menu");
}

}  // namespace
