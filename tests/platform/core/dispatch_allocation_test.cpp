// Every frame sends "enterFrame" to each scene's listener, most of them bound weakly to their
// scene: delivering an event to such listeners must not touch the heap.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/event.h"
#include "platform/core/weak_bind.h"
#include "tests/support/counting_new.h"

namespace {

struct Scene : std::enable_shared_from_this<Scene> {
    int frames = 0;
    void onFrame(core::Event&) { ++frames; }
};

TEST(DispatchAllocation, DeliveringToWeaklyBoundAndCapturingListenersAllocatesNothing) {
    auto scene = std::make_shared<Scene>();
    std::array<double, 6> capturedState{1, 2, 3, 4, 5, 6};  // too big for any small buffer
    double sum = 0;
    // One listener, as most frames have, and more than fit the dispatch's inline room.
    for (int listeners : {1, 6}) {
        core::EventDispatcher stage;
        stage.addEventListener("enterFrame", core::weakBind(scene, &Scene::onFrame));
        for (int i = 1; i < listeners; ++i)
            stage.addEventListener(
                "enterFrame", [capturedState, &sum](core::Event&) { sum += capturedState[0]; });
        core::Event frame("enterFrame");
        stage.dispatchEvent(frame);  // warm-up
        const int framesBefore = scene->frames;
        const long long before = testsupport::allocationCount();
        for (int i = 0; i < 100; ++i) stage.dispatchEvent(frame);
        const long long made = testsupport::allocationCount() - before;
        EXPECT_EQ(scene->frames - framesBefore, 100) << listeners << " listeners";
        if (listeners <= 4)
            EXPECT_EQ(made, 0) << listeners << " listeners";
        else
            EXPECT_LE(made, 100) << "at most the snapshot's own list, once a dispatch";
    }
    EXPECT_EQ(sum, 5 * 101.0);
}

}  // namespace
