#include "tests/app/target/target_fixture.h"

#include "Root.h"
#include "Vardel2.h"
#include "Zentrova.h"
#include "builtin/builtin.h"
#include "platform/assets/load_pump.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/host/runtime.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/tween/tweener.h"
#include "ui/HighScore.h"

namespace targettest {

TargetFixture::TargetFixture()
    : harness_(testsupport::HarnessOptions{
          .device = "desktop", .appDir = {}, .args = {"--window", "320x200"}, .boot = false}) {
    auto& runtime = host::Runtime::instance();
    Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
    Vardel2::savedVariablesObject = store::Store::open("Vardel2SavedData");
    for (const builtin::Font& font : builtin::fonts())
        text::Fonts::registerBytes(font.bytes, std::string(font.family));
    core::Random::instance().seed(7);
    layer_ = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
    layer_->start();
    harness_.frames(1);
    layer_->root()->addEventListener(Root::LOAD_LOBBY, [this](core::Event&) {
        ++lobbyRequests_;
        if (!scene_) return;
        scene_->broadcastEventWith(Root::DISPOSE);
        scene_->removeFromParent(true);
    });
}

TargetFixture::~TargetFixture() {
    if (scene_ && scene_->parent()) {
        scene_->broadcastEventWith(Root::DISPOSE);
        scene_->removeFromParent(true);
    }
    scene_.reset();
    layer_.reset();
    Vardel2::savedVariablesObject.reset();
}

double TargetFixture::now() const {
    return core::VirtualClock::instance().seconds();
}

bool TargetFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!done()) {
        if (now() > end) {
            ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
            return false;
        }
        assets::waitForLoadActivity(2);
        harness_.frames(1);
    }
    return true;
}

void TargetFixture::wait(double seconds) {
    harness_.wait(seconds);
}

void TargetFixture::enterGame() {
    scene_ = WhackAMonkey::make(-1);
    std::static_pointer_cast<gpu::Sprite>(layer_->root())->addChild(scene_);
    ASSERT_TRUE(runUntil([this] { return scene_->built(); }));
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

std::size_t TargetFixture::figureAt(const std::string& kind, int hole) const {
    for (std::size_t i = 0; i < scene_->posArray.size(); ++i)
        if (scene_->posArray[i] == hole && scene_->armatureVector[i]->kind() == kind) return i;
    ADD_FAILURE() << "no " << kind << " in hole " << hole;
    return 0;
}

void TargetFixture::settle() {
    tween::Tweener::instance().killDelayedCalls({scene_.get(), "timerComplete"});
    tween::Tweener::instance().killDelayedCalls({scene_.get(), "IncreaseMonkeys"});
    for (const TargetPtr& figure : game().armatureVector) {
        if (figure->isDragon()) continue;
        const std::string& s = figure->state();
        const bool family2 = s == "idle2" || s == "in2" || s == "out2" || s == "hit2";
        figure->play(family2 ? "idle2" : "idle");
    }
    game().resetLoop();
}

void TargetFixture::winStage() {
    const int stage = game().stageShown();
    settle();
    game().score = game().pointsNeeded - 1;
    const std::size_t hunter = figureAt("Hunter01", 7);
    game().armatureVector[hunter]->play("in1");
    const gpu::Point at = middleOf(hunter);
    tapRoot(at.x, at.y);
    ASSERT_TRUE(runUntil([this] { return game().picture("GreatJob")->alpha() == 1; }, 5));
    tapRoot(683, 384);
    ASSERT_TRUE(runUntil(
        [this, stage] { return game().stageShown() != 0 && game().stageShown() != stage; }, 30));
}

void TargetFixture::missFiveTimes() {
    for (int i = 0; i < 5; ++i) game().AddMissX();
}

void TargetFixture::openBoard() {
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
