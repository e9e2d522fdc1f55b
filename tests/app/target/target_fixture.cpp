/*
 * Starts the program in a harness and drives it from the menu to any point of the target game.
 * Time is virtual and moves only as frames are run, so waiting means running frames until a
 * condition holds. Touches are built by hand and dispatched straight to display objects.
 * enterGame() has to succeed first, because it fills scene_, on which game() and the helpers built
 * on it rely. After that settle() gives a quiet stage, raise() and tapRoot() create a situation on
 * it, and winStage() and openBoard() chain these steps to reach later screens.
 */
#include "tests/app/target/target_fixture.h"

#include "Root.h"
#include "platform/assets/load_pump.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/tween/tweener.h"
#include "ui/HighScore.h"

namespace targettest {

namespace {

// Gives null while there is no layer or its root is not a Root, so the first wait in enterGame()
// can poll it during start-up.
Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

}  // namespace

TargetFixture::TargetFixture() {
    core::Random::instance().seed(7);
    testsupport::HarnessOptions options;
    options.args = {"--window", "320x200"};
    harness_ = std::make_unique<testsupport::Harness>(options);
    // The seed again: the start-up drew from it.
    core::Random::instance().seed(7);
}

// The scene reference is dropped first, so that the fixture does not hold on to a scene after the
// program around it has been shut down.
TargetFixture::~TargetFixture() {
    scene_.reset();
    harness_.reset();
}

double TargetFixture::now() const {
    return core::VirtualClock::instance().seconds();
}

// The condition is tested before any frame runs, so one that already holds costs no time. Running
// out of time records a failure but does not stop the caller, hence the ASSERT_TRUE around the
// calls.
bool TargetFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!done()) {
        if (now() > end) {
            ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
            return false;
        }
        assets::waitForLoadActivity(2);
        harness_->frames(1);
    }
    return true;
}

void TargetFixture::wait(double seconds) {
    harness_->wait(seconds);
}

void TargetFixture::enterGame() {
    ASSERT_TRUE(runUntil([] {
        return root() && root()->activeScene() && root()->activeScene()->name() == "Menu" &&
               !root()->sceneRequestPending();
    }));
    // scene_ stays set after leaveGame(), so the listener is added on the first entry only. Added
    // again on each entry, it would count one lobby request several times.
    if (scene_ == nullptr) {
        root()->addEventListener(
            Root::LOAD_LOBBY, [this](core::Event&) { ++lobbyRequests_; }, {}, 100);
    }
    root()->activeScene()->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<int>{2});
    ASSERT_TRUE(runUntil([this] {
        // The cast gives null as long as the menu is still the active scene, so scene_ must not be
        // used until this wait has succeeded.
        scene_ = std::dynamic_pointer_cast<WhackAMonkey>(root()->activeScene());
        return scene_ && scene_->built() && !root()->sceneRequestPending() &&
               !root()->cover()->touchable();
    }));
}

void TargetFixture::leaveGame() {
    game().goBack();
    // scene_ keeps the departed scene alive, which is what allows its parent to be checked here.
    ASSERT_TRUE(runUntil([this] { return !scene_->parent(); }));
}

void TargetFixture::pick(const std::string& difficulty) {
    for (const auto& item : game().difficultyScreen()) {
        if (item->name() != difficulty) continue;
        const gpu::Rect r = item->getBounds(nullptr);
        gpu::Touch t;
        t.globalX = r.x + r.width / 2;
        t.globalY = r.y + r.height / 2;
        t.target = item;
        for (core::TouchPhase phase : {core::TouchPhase::Began, core::TouchPhase::Ended}) {
            t.phase = phase;
            gpu::TouchEvent event(std::vector<gpu::Touch>{t});
            item->dispatchEvent(event);
        }
        return;
    }
    ADD_FAILURE() << "no button " << difficulty;
}

void TargetFixture::touchRoot(core::TouchPhase phase, double x, double y) {
    auto target = game().root()->getChildByName("touchArea");
    ASSERT_TRUE(target);
    gpu::Touch t;
    t.phase = phase;
    t.globalX = x;
    t.globalY = y;
    t.target = target;
    gpu::TouchEvent event(std::vector<gpu::Touch>{t});
    target->dispatchEvent(event);
}

void TargetFixture::tapRoot(double x, double y) {
    touchRoot(core::TouchPhase::Began, x, y);
    touchRoot(core::TouchPhase::Ended, x, y);
}

gpu::Point TargetFixture::middleOf(std::size_t figure) const {
    const gpu::Rect r = scene_->spriteArray.at(figure)->getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Bypasses the spawn step's checks: neither the limit nor the sheep schedule is consulted or
// changed. Hole, kind and count must be entered together, since the loop takes them out again when
// the figure sinks.
void TargetFixture::raise(std::size_t figure) {
    Target& t = *game().armatureVector.at(figure);
    t.play(t.state() == "idle2" ? "in2" : "in1");
    game().playingArray.push_back(game().posArray.at(figure));
    game().hunterArray.push_back(t.kind());
    ++game().currentMonkeys;
}

std::size_t TargetFixture::figureAt(const std::string& kind, int hole) const {
    // Runs over posArray, which has no entry for the dragon. If nothing matches, the test is
    // marked failed and 0 is returned, so the caller goes on with the first figure.
    for (std::size_t i = 0; i < scene_->posArray.size(); ++i)
        if (scene_->posArray[i] == hole && scene_->armatureVector[i]->kind() == kind) return i;
    ADD_FAILURE() << "no " << kind << " in hole " << hole;
    return 0;
}

void TargetFixture::settle() {
    // A start sequence still under way would start play later, in the middle of a test.
    for (const char* call : {"playInstructions", "countDownSound", "StartGame"})
        tween::Tweener::instance().killDelayedCalls({scene_.get(), call});
    tween::Tweener::instance().killDelayedCalls({scene_.get(), "timerComplete"});
    tween::Tweener::instance().killDelayedCalls({scene_.get(), "IncreaseMonkeys"});
    for (const TargetPtr& figure : game().armatureVector) {
        if (figure->isDragon()) continue;
        const std::string& s = figure->state();
        // A figure returns to the idle of its own family: "out2" goes to "idle2" and "hit1" to
        // "idle". The wrong idle would make raise() choose the wrong rising animation later.
        const bool family2 = s == "idle2" || s == "in2" || s == "out2" || s == "hit2";
        figure->play(family2 ? "idle2" : "idle");
    }
    game().resetLoop();
}

void TargetFixture::winStage() {
    const int stage = game().stageShown();
    settle();
    // Set after settle(), one below the goal, so that the single hit below wins. With a goal of 30
    // this is 29.
    game().score = game().pointsNeeded - 1;
    const std::size_t hunter = figureAt("Hunter01", 7);
    raise(hunter);
    const gpu::Point at = middleOf(hunter);
    tapRoot(at.x, at.y);
    ASSERT_TRUE(runUntil([this] { return game().picture("GreatJob")->alpha() == 1; }, 5));
    tapRoot(683, 384);
    // The number of the old stage was saved at the start. Neither that number nor 0 is accepted as
    // the next stage.
    ASSERT_TRUE(runUntil(
        [this, stage] { return game().stageShown() != 0 && game().stageShown() != stage; }, 30));
}

void TargetFixture::missFiveTimes() {
    for (int i = 0; i < 5; ++i) game().AddMissX();
}

void TargetFixture::openBoard() {
    // Either end picture will do, so this serves a lost game as well as one won to the end.
    ASSERT_TRUE(runUntil(
        [this] {
            return game().picture("SorryTryAgain")->alpha() == 1 ||
                   game().picture("AmazingJob")->alpha() == 1;
        },
        5));
    tapRoot(683, 384);
    ASSERT_TRUE(game().board());
    ASSERT_TRUE(runUntil([this] { return game().board()->built(); }, 30));
}

}  // namespace targettest
