// Once the engine has run as many tweens at once as a scene needs, starting, running, killing
// and completing more of the same allocates nothing: the race world starts several on every
// tile it fills, sixty times a second.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/weak_bind.h"
#include "platform/tween/callback.h"
#include "platform/tween/tweener.h"
#include "tests/platform/tween/counting_new.h"
#include "tests/platform/tween/test_target.h"

namespace {

using tween::Callback;
using tween::Tweener;
using tween_test::runFrames;
using tween_test::Target;

// Stands in for a pooled obstacle: its own callbacks are bound weakly.
struct Obstacle : std::enable_shared_from_this<Obstacle> {
    std::shared_ptr<Target> picture = std::make_shared<Target>();
    std::shared_ptr<Target> box = std::make_shared<Target>();
    int falls = 0;
    void fall() {
        ++falls;
        auto& tweener = Tweener::instance();
        tweener.to(picture, 0.5, {{"y", 900.0}});
        tweener.to(box, 0.5, {{"y", 900.0}});
    }
};

// One placement's worth of what the world starts: a keyed delayed call with a weak lambda, a
// shake with a weakly bound completion, a bob that repeats without end, a drop of three
// properties that starts another tween from its completion, a `from`; then some killed early.
void placeAndRun(const std::shared_ptr<Obstacle>& obstacle) {
    auto& tweener = Tweener::instance();
    std::weak_ptr<Obstacle> weak = obstacle;
    tweener.delayedCall(0.05,
                        [weak] {
                            if (auto self = weak.lock()) ++self->falls;
                        },
                        {obstacle.get(), "shake"});
    tweener.to(
        obstacle->picture, 0.1, {{"x", 2.0}},
        {.repeat = 6, .yoyo = true, .onComplete = core::weakBind(obstacle, &Obstacle::fall)});
    auto bob = tweener.to(obstacle->box, 1.0, {{"alpha", 0.5}},
                          {.ease = "linear", .repeat = -1, .yoyo = true});
    std::weak_ptr<Target> weakBox = obstacle->box;
    tweener.to(obstacle->box, 0.2, {{"x", -15.0}, {"y", 8.0}, {"count", -25.0}},
               {.ease = "linear", .onComplete = [weakBox] {
                    if (weakBox.expired()) return;
                    Tweener::instance().to(weakBox, 0.3, {{"count", -250.0}});
                }});
    tweener.from(obstacle->picture, 0.2, {{"alpha", 0.0}}, {.ease = "backOut"});
    auto spare = tweener.delayedCall(5.0, [weak] {}, {obstacle.get(), "spare"});
    runFrames(20);
    bob.kill();
    spare.kill();
    tweener.killDelayedCalls({obstacle.get(), "shake"});
    runFrames(70);
    tweener.killTweensOf(obstacle->picture);
    tweener.killTweensOf(obstacle->box.get());
}

class NoAllocationTest : public tween_test::EngineTest {};

TEST_F(NoAllocationTest, PlacingAgainAllocatesNothingOnceTheEngineHasWarmedUp) {
    auto obstacle = std::make_shared<Obstacle>();
    placeAndRun(obstacle);  // the engine grows its records and lists to what this needs
    const int fallsAfterWarmUp = obstacle->falls;
    const long long before = allocationCount();
    for (int round = 0; round < 20; ++round) placeAndRun(obstacle);
    const long long made = allocationCount() - before;
    EXPECT_EQ(made, 0);
    // The rounds did run: each one's shake completed and made its spike fall.
    EXPECT_EQ(obstacle->falls, fallsAfterWarmUp * 21);
    EXPECT_GT(fallsAfterWarmUp, 0);
    EXPECT_EQ(Tweener::instance().pendingCount(), 0u);
}

TEST(CallbackAllocationTest, CallablesUpToTheInlineRoomStayOffTheHeap) {
    auto counter = std::make_shared<int>(0);
    std::weak_ptr<int> weak = counter;
    std::array<double, 4> values{1, 2, 3, 4};
    std::array<double, 16> ballast{};
    long long inlineMade = 0, heapMade = 0;
    {
        const long long before = allocationCount();
        // A weak pointer and four numbers: 48 bytes.
        Callback fits = [weak, values] {
            if (auto c = weak.lock()) *c += static_cast<int>(values[3]);
        };
        static_assert(sizeof(weak) + sizeof(values) == Callback::kInlineSize);
        Callback copy = fits;
        Callback moved = std::move(copy);
        moved();
        fits();
        inlineMade = allocationCount() - before;
    }
    {
        const long long before = allocationCount();
        Callback large = [weak, ballast] { (void)weak, (void)ballast; };
        Callback copy = large;
        heapMade = allocationCount() - before;
    }
    EXPECT_EQ(inlineMade, 0);
    EXPECT_EQ(*counter, 8);
    EXPECT_EQ(heapMade, 2);  // the large one and its copy
}

}  // namespace
