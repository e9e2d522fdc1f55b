#include "platform/core/redraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/assets/load_pump.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/controls/text_input.h"
#include "platform/core/clock.h"
#include "platform/core/image.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/texture.h"
#include "platform/host/host.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tweener.h"
#include "scenes/Pages/BookPage.h"
#include "scenes/Pages/PageManager.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "tests/support/harness.h"

namespace {

std::shared_ptr<gpu::Texture> solid(std::uint8_t red) {
    core::Image image(8, 8);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = red;
        image.rgba[i + 3] = 255;
    }
    return gpu::Texture::fromImage(std::move(image));
}

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

// Only the host and the two display layers, drawing only the frames a window would draw.
class Redraw : public ::testing::Test {
  protected:
    void SetUp() override {
        h = std::make_unique<testsupport::Harness>(testsupport::HarnessOptions{
            .device = "desktop", .appDir = {}, .args = {}, .boot = false});
        ASSERT_TRUE(h->started());
        h->host().setDrawOnlyChanges(true);
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
        box = std::make_shared<gpu::Quad>(100, 100, 0xFF0000);
        layer->stage()->addChild(box);
        settle();
    }
    void TearDown() override {
        classic::Layer::instance().nativeStage().removeChildren();
        classic::Layer::instance().stop();
        tween::Tweener::instance().killAll();
        box.reset();
        layer.reset();
        h.reset();
    }
    // Runs frames until nothing is left to draw.
    void settle() { h->frames(3); }
    // Frames presented while `frames` frames run.
    std::uint64_t presentedOver(int frames) {
        std::uint64_t before = h->host().framesPresented();
        h->frames(frames);
        return h->host().framesPresented() - before;
    }
    // One change, then ten frames: exactly one of them is drawn.
    void expectOneRedraw(const std::function<void()>& change) {
        change();
        EXPECT_EQ(presentedOver(10), 1u);
    }

    std::unique_ptr<testsupport::Harness> h;
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<gpu::Quad> box;
};

TEST_F(Redraw, AStillFrameIsNeitherDrawnNorPresented) {
    EXPECT_EQ(presentedOver(120), 0u);
    // The loop runs on meanwhile: frame clock and per-frame events.
    int enterFrames = 0;
    box->addEventListener(gpu::events::kEnterFrame, [&](core::Event&) { ++enterFrames; });
    EXPECT_EQ(presentedOver(30), 0u);
    EXPECT_EQ(enterFrames, 30);
}

TEST_F(Redraw, EachKindOfChangeDrawsExactlyOnce) {
    // A display-tree change on the GPU layer: a property, a child added, one removed.
    expectOneRedraw([&] { box->setX(40); });
    expectOneRedraw([&] { box->setAlpha(0.5); });
    auto other = std::make_shared<gpu::Quad>(10, 10, 0x00FF00);
    expectOneRedraw([&] { layer->stage()->addChild(other); });
    expectOneRedraw([&] { other->removeFromParent(); });
    // Setting what is already there changes nothing.
    box->setX(40);
    box->setAlpha(0.5);
    EXPECT_EQ(presentedOver(10), 0u);
    // The classic layer: an object added, a bitmap's pixels changed (as a video frame does).
    classic::Layer& classicLayer = classic::Layer::instance();
    classicLayer.start();
    auto data = classic::BitmapData::create(20, 20, false, 0xFF0000FF);
    auto bitmap = classic::Bitmap::create(data);
    expectOneRedraw([&] { classicLayer.nativeStage().addChild(bitmap); });
    expectOneRedraw([&] { data->setPixel(3, 3, 0x00FF00); });
    auto video = classic::Video::create(20, 20);
    classicLayer.nativeStage().addChild(video);
    settle();
    core::Image frame(20, 20);
    expectOneRedraw([&] { video->showFrame(frame); });
    expectOneRedraw([&] { bitmap->removeFromParent(); });
    // The window: exposed, shown again after being hidden, resized; a new GPU context.
    expectOneRedraw([&] { pushWindowEvent(SDL_WINDOWEVENT_EXPOSED); });
    expectOneRedraw([&] { h->host().setWindowSize(1024, 768); });
    expectOneRedraw([&] {
        SDL_Event e{};
        e.type = SDL_RENDER_DEVICE_RESET;
        SDL_PushEvent(&e);
    });
    // The GPU surface hidden, and shown again.
    expectOneRedraw([&] { layer->setSurfaceVisible(false); });
    expectOneRedraw([&] { layer->setSurfaceVisible(true); });
}

TEST_F(Redraw, AnimationsDrawOncePerStepThatChangesThePicture) {
    // A tween of ten frames: ten steps, ten frames drawn, then stillness.
    tween::Tweener::instance().to(box, 10.0 / 60.0, {{"x", 300.0}});
    EXPECT_EQ(presentedOver(20), 10u);
    EXPECT_EQ(presentedOver(20), 0u);
    // A clip of three frames at 12 a second, looping: it changes picture 12 times a second.
    auto clip = std::make_shared<gpu::MovieClip>(
        std::vector<std::shared_ptr<gpu::Texture>>{solid(10), solid(120), solid(250)}, 12);
    layer->stage()->addChild(clip);
    layer->juggler().add(clip);
    settle();
    EXPECT_EQ(presentedOver(60), 12u);
    layer->juggler().remove(clip.get());
    clip->removeFromParent();
    settle();
    EXPECT_EQ(presentedOver(30), 0u);
}

TEST_F(Redraw, ParticlesDrawWhileAliveAndNotAfter) {
    particles::EmitterConfig config;
    config.maxParticles = 20;
    config.lifespan = 0.25;
    config.speed = 100;
    auto system = std::make_shared<particles::ParticleSystem>(config, solid(200));
    layer->stage()->addChild(system);
    layer->juggler().add(system);
    settle();
    system->start(0.5);
    // Emitting for 30 frames, the last particles gone 15 frames later: every frame with
    // particles is drawn, and the one that clears the last of them.
    const std::uint64_t live = presentedOver(60);
    EXPECT_GE(live, 40u);
    EXPECT_LE(live, 48u);
    EXPECT_EQ(system->numParticles(), 0);
    EXPECT_EQ(presentedOver(30), 0u);
    layer->juggler().remove(system.get());
    system->removeFromParent();
}

TEST_F(Redraw, ACaretShownDrawsOnceAndAHiddenWindowDrawsNothing) {
    auto input = std::make_shared<controls::TextInput>(200, 40);
    layer->stage()->addChild(input);
    settle();
    expectOneRedraw([&] { input->setFocus(); });
    // Minimised: nothing is drawn, however much changes; restored: drawn again at once.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    h->frames(1);
    box->setX(500);
    EXPECT_EQ(presentedOver(20), 0u);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(presentedOver(10), 1u);
}

// The whole program: the menu, once its animations are over, is still.
class StillMenu : public menuwalk::Walk {};

TEST_F(StillMenu, ASettledMenuIsNotRedrawn) {
    boot("desktop");
    ASSERT_TRUE(waitForMenu());
    h->host().setDrawOnlyChanges(true);
    h->wait(10);
    const std::uint64_t before = h->host().framesPresented();
    h->wait(5);
    EXPECT_EQ(h->host().framesPresented() - before, 0u);
}

// A storybook page, once its narration has ended, is still too.
TEST_F(StillMenu, AStoryPageAfterItsNarrationIsNotRedrawn) {
    boot("desktop");
    ASSERT_TRUE(waitForMenu());
    tapButton("storyEnter");
    auto book = [] { return std::dynamic_pointer_cast<PageManager>(menuwalk::activeScene()); };
    ASSERT_TRUE(waitUntil([&] { return book() && book()->page(); }, 30));
    ASSERT_TRUE(waitUntil([&] { return book()->page()->NarrationStarted; }, 30));
    const double started = core::VirtualClock::instance().seconds();
    ASSERT_TRUE(waitUntil([&] { return book()->page()->NarrationDone; }, 60));
    // Page 1's narration is read to its end (about 10 s).
    EXPECT_GT(core::VirtualClock::instance().seconds() - started, 9);
    h->host().setDrawOnlyChanges(true);
    h->wait(3);
    const std::uint64_t before = h->host().framesPresented();
    h->wait(5);
    EXPECT_EQ(h->host().framesPresented() - before, 0u);
}

}  // namespace
