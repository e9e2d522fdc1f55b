/*
 * Drives the Scene base class through its life: sounds registered on construction, folders loaded
 * over several frames, one build, then either a dispose event or plain destruction. CountingScene
 * counts the hooks Scene calls, and the fixture writes a tiny asset folder and runs frames by
 * hand. The runtime, the tweener and the frame loop are shared by the whole process, so the
 * fixture configures them before a test and resets the runtime and tweener afterwards. Delayed
 * calls tell the endings apart: a keyed one is cancelled with the scene, an unkeyed one still runs
 * as long as the scene object exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Root.h"
#include "boot.h"
#include "platform/assets/asset_set.h"
#include "platform/core/frame_loop.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "scenes/Scene.h"
#include "tests/app/pack_files.h"
#include "tests/platform/gpu/software_output.h"
#include "tests/support/temp_dir.h"

namespace {

// Compares addresses only and never dereferences sm, so it may be asked about a manager that has
// already been destroyed.
bool registered(const sound::SoundManager* sm) {
    const auto& all = Root::soundManagers();
    return std::find(all.begin(), all.end(), sm) != all.end();
}

// A scene with one folder of one picture and one sound; it counts its steps and, once built,
// holds a child, plays its sound in a loop and keeps a keyed call and an unkeyed one pending.
class CountingScene : public Scene {
  public:
    CountingScene() : Scene("countingScene") {}

    int builds = 0, disposals = 0, keyedCalls = 0, weakCalls = 0;
    std::shared_ptr<gpu::Quad> child;

    using Scene::loadFolders;
    using Scene::tearDown;

  private:
    void build() override {
        // Counted rather than flagged, so that a second build would show up as 2.
        ++builds;
        EXPECT_NE(assets().getTexture("picture"), nullptr);
        sounds().add("tone", assets().getSound("tone"));
        // The large repeat count keeps the tone sounding until the tests look at it, so silence
        // after dispose is the scene's doing.
        sounds().play("tone", 1.0, 999);
        child = addChild(std::make_shared<gpu::Quad>(10, 10, 0xFF0000));
        auto& tweener = tween::Tweener::instance();
        // Both calls are due 1 s after the build and hold the scene weakly. They differ only in
        // the key, which lets the scene cancel the first one when it is torn down.
        tweener.delayedCall(1.0, core::weakBind(this, &CountingScene::onKeyed), callKey("later"));
        tweener.delayedCall(1.0, core::weakBind(this, &CountingScene::onWeak));
    }
    void disposeScene() override {
        ++disposals;
        // The shared release comes after the scene's own steps.
        EXPECT_TRUE(registered(soundManager()));
        // The child must still be attached at this point: one child after a build, none when the
        // scene is disposed before it was built, which is the value of builds in both cases.
        EXPECT_EQ(numChildren(), builds);
    }
    void onKeyed() { ++keyedCalls; }
    void onWeak() { ++weakCalls; }
};

class SceneBaseTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto folder = appDir.path() / "textures/1x/Counting";
        pack_files::writePng(folder / "picture.png", 40, 30, 0x3080F0);
        std::vector<std::int16_t> samples(8820, 300);
        pack_files::writeWav(folder / "tone.wav", 2, 44100, samples);
        host::Options options;
        options.appDir = appDir.path();
        options.storageDir = storage.path();
        options.headless = true;
        // Comes before the output, the layer and any scene, so that they start with the temporary
        // folders already configured.
        host::Runtime::instance().configure(options);
        output = std::make_unique<gpu_test::SoftwareOutput>(683, 384);
        // Tweens left over from an earlier test would otherwise run on in this one, as the tweener
        // is a singleton.
        tween::Tweener::instance().killAll();
        app::resetSettings();
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
    }
    void TearDown() override {
        // The layer goes first, while the output it was created after still exists.
        layer.reset();
        output.reset();
        tween::Tweener::instance().killAll();
        // Default options take the place of the ones naming temporary folders, which are deleted
        // along with the fixture.
        host::Runtime::instance().configure(host::Options{});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) core::FrameLoop::instance().runFrame();
    }
    // Frames until the scene has loaded; false after ten seconds of frames.
    bool loadFully(const CountingScene& scene) {
        // 600 frames at 60 a second are the ten seconds; the loop ends early once the assets are
        // in.
        for (int i = 0; i < 600 && !scene.assetsLoaded(); ++i) frames(1);
        return scene.assetsLoaded();
    }

    testsupport::TempDir appDir{"vardel2-scene-app"};
    testsupport::TempDir storage{"vardel2-scene-storage"};
    std::unique_ptr<gpu_test::SoftwareOutput> output;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

TEST_F(SceneBaseTest, RegistersItsSoundsAtOnceAndBuildsOnceWhenEverythingHasLoaded) {
    auto scene = std::make_shared<CountingScene>();
    layer->stage()->addChild(scene);
    EXPECT_TRUE(registered(scene->soundManager()));
    scene->loadFolders({"textures/1x/Counting"});
    // loadFolders only starts the load: even with files this small, nothing is built before a
    // frame has run.
    EXPECT_EQ(scene->builds, 0);
    ASSERT_TRUE(loadFully(*scene));
    EXPECT_EQ(scene->builds, 1);
    EXPECT_EQ(scene->name(), "countingScene");
    EXPECT_EQ(scene->assetSet()->scaleFactor(), 1);
    EXPECT_TRUE(scene->soundManager()->isPlaying("tone"));
    // 120 frames are 2 s, well past the 1 s delay of both calls, and would also reveal a second
    // build.
    frames(120);
    EXPECT_EQ(scene->builds, 1);
    EXPECT_EQ(scene->keyedCalls, 1);
    EXPECT_EQ(scene->weakCalls, 1);
}

TEST_F(SceneBaseTest, DisposeReleasesEverythingOnceAndCancelsItsKeyedCalls) {
    auto scene = std::make_shared<CountingScene>();
    layer->stage()->addChild(scene);
    scene->loadFolders({"textures/1x/Counting"});
    ASSERT_TRUE(loadFully(*scene));
    // The manager is still read after the dispose, which works because the scene object, held by
    // this test, keeps it.
    sound::SoundManager* sm = scene->soundManager();
    // A second owner, so the quad can still be asked whether it was disposed after the scene has
    // let go of it.
    std::shared_ptr<gpu::Quad> child = scene->child;

    scene->broadcastEventWith(Root::DISPOSE);
    EXPECT_EQ(scene->disposals, 1);
    EXPECT_TRUE(scene->tornDown());
    EXPECT_FALSE(registered(sm));
    EXPECT_FALSE(sm->isPlaying("tone"));
    EXPECT_EQ(scene->assetSet()->getTexture("picture"), nullptr);
    EXPECT_EQ(scene->assetSet()->getSound("tone"), nullptr);
    EXPECT_EQ(scene->numChildren(), 0);
    EXPECT_TRUE(child->isDisposed());
    EXPECT_FALSE(scene->hasEventListener(Root::DISPOSE));

    // The listener is gone by now, so the event finds nothing to call; the direct tearDown then
    // checks that a second run does not reach disposeScene again.
    scene->broadcastEventWith(Root::DISPOSE);
    scene->tearDown();
    EXPECT_EQ(scene->disposals, 1);
    frames(120);
    EXPECT_EQ(scene->keyedCalls, 0);  // cancelled with the scene
    EXPECT_EQ(scene->weakCalls, 1);   // unkeyed: still runs, the scene still exists
}

TEST_F(SceneBaseTest, DisposedBeforeItsFilesArriveItBuildsNothing) {
    auto scene = std::make_shared<CountingScene>();
    layer->stage()->addChild(scene);
    scene->loadFolders({"textures/1x/Counting"});
    // No frame has run since the load began. The dispose hook must still be called once, and files
    // arriving during the frames below must not lead to a build.
    scene->broadcastEventWith(Root::DISPOSE);
    frames(120);
    EXPECT_FALSE(scene->assetsLoaded());
    EXPECT_EQ(scene->builds, 0);
    EXPECT_EQ(scene->disposals, 1);
    EXPECT_FALSE(registered(scene->soundManager()));
}

TEST_F(SceneBaseTest, AFreedSceneIsUnregisteredAndNotReachedByItsCalls) {
    auto scene = std::make_shared<CountingScene>();
    layer->stage()->addChild(scene);
    scene->loadFolders({"textures/1x/Counting"});
    ASSERT_TRUE(loadFully(*scene));
    const sound::SoundManager* sm = scene->soundManager();
    std::weak_ptr<CountingScene> watch = scene;
    scene->removeFromParent();
    scene.reset();
    // Expiry proves that neither the pending calls nor the stage kept the scene alive; without it
    // the checks below would say nothing about a freed scene.
    ASSERT_TRUE(watch.expired());
    EXPECT_FALSE(registered(sm));
    frames(120);  // the pending calls find nothing to reach (AddressSanitizer would tell)
}

}  // namespace
