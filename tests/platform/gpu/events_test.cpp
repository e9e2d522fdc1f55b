/*
 * Checks how events travel through a display tree: up from a target when they bubble, down through
 * a subtree when they are broadcast, and to the target alone otherwise. Most tests record listener
 * names in a log and compare their order. The rest cover keyed listeners, an object removed and
 * disposed by its own handler, and the events sent when a subtree enters or leaves a stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/container.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/stage.h"

namespace {

using gpu::Quad;
using gpu::Sprite;

// The initialisers depend on declaration order: top must exist before mid, and mid before the two
// quads.
struct Tree {
    std::shared_ptr<Sprite> top = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> mid = top->addChild(std::make_shared<Sprite>());
    std::shared_ptr<Quad> leaf = mid->addChild(std::make_shared<Quad>(1, 1));
    std::shared_ptr<Quad> sibling = mid->addChild(std::make_shared<Quad>(1, 1));
    std::vector<std::string> log;
    void listen(gpu::DisplayObject& o, const std::string& who, const std::string& type) {
        // The listener keeps the address of this Tree, so the Tree must stay in place while events
        // are sent; the name is copied.
        o.addEventListener(type, [this, who](core::Event&) { log.push_back(who); });
    }
};

TEST(Events, BubblingRunsFromTargetUpwardsAndStopsWhenAsked) {
    Tree t;
    t.listen(*t.leaf, "leaf", "go");
    t.listen(*t.mid, "mid", "go");
    t.listen(*t.top, "top", "go");
    t.leaf->dispatchEventWith("go", true);
    EXPECT_EQ(t.log, (std::vector<std::string>{"leaf", "mid", "top"}));

    t.log.clear();
    t.leaf->dispatchEventWith("go", false);
    EXPECT_EQ(t.log, (std::vector<std::string>{"leaf"}));

    t.log.clear();
    t.mid->addEventListener("go", [](core::Event& e) { e.stopPropagation(); });
    t.leaf->dispatchEventWith("go", true);
    // Both of mid's listeners run; top does not.
    EXPECT_EQ(t.log, (std::vector<std::string>{"leaf", "mid"}));

    t.log.clear();
    // Priority 10 puts this listener ahead of the logging one, although it was added later.
    // Stopping immediately therefore silences leaf itself as well as mid and top.
    t.leaf->addEventListener(
        "go", [](core::Event& e) { e.stopImmediatePropagation(); }, {}, 10);
    t.leaf->dispatchEventWith("go", true);
    EXPECT_TRUE(t.log.empty());
}

TEST(Events, BroadcastReachesTheSubtreeParentsFirst) {
    Tree t;
    for (auto [o, n] : {std::pair<gpu::DisplayObject*, const char*>{t.top.get(), "top"},
                        {t.mid.get(), "mid"},
                        {t.leaf.get(), "leaf"},
                        {t.sibling.get(), "sibling"}}) {
        t.listen(*o, n, "dispose");
    }
    // A listener that adds a child during the broadcast: the newcomer is not reached.
    t.mid->addEventListener("dispose",
                            [&](core::Event&) { t.mid->addChild(std::make_shared<Quad>(1, 1)); });
    t.top->broadcastEventWith("dispose");
    EXPECT_EQ(t.log, (std::vector<std::string>{"top", "mid", "leaf", "sibling"}));
    t.log.clear();
    // Starting at mid leaves out its parent. The quad added by the first broadcast has no listener
    // and adds nothing to the log.
    t.mid->broadcastEventWith("dispose");
    EXPECT_EQ(t.log.front(), "mid");
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "top"), 0);
}

TEST(Events, SameKeyedListenerTwiceIsOne) {
    Tree t;
    int calls = 0;
    // Lambdas cannot be compared, so an address and a number identify the listener; the second add
    // under an equal key leaves one call per event, and the key also removes it.
    core::ListenerKey key{&calls, 1};
    t.leaf->addEventListener(
        "x", [&](core::Event&) { ++calls; }, key);
    t.leaf->addEventListener(
        "x", [&](core::Event&) { ++calls; }, key);
    t.leaf->dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
    t.leaf->removeEventListener("x", key);
    t.leaf->dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
}

TEST(Events, AnObjectDisposedInItsOwnHandlerLivesUntilTheDispatchEnds) {
    auto top = std::make_shared<Sprite>();
    std::weak_ptr<Sprite> watch;
    bool bubbledToTop = false;
    {
        auto scene = top->addChild(std::make_shared<Sprite>());
        watch = scene;
        // The handler takes a plain pointer because a shared one, stored in the sprite's own
        // listener, would be one more owner and could keep it alive.
        scene->addEventListener("leave", [&, raw = scene.get()](core::Event&) {
            top->removeChild(raw, true);
            // Still alive here: the dispatch holds it.
            EXPECT_FALSE(watch.expired());
            EXPECT_TRUE(raw->isDisposed());
        });
        top->addEventListener("leave", [&](core::Event&) { bubbledToTop = true; });
        scene->dispatchEventWith("leave", true);
    }
    // The last owner went with the block above. The event still reached top, so bubbling does not
    // depend on the parent link that the handler cut.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(bubbledToTop);
}

TEST(Events, StageEntryAndExitAreBroadcast) {
    auto stage = std::make_shared<gpu::Stage>();
    auto holder = std::make_shared<Sprite>();
    auto leaf = holder->addChild(std::make_shared<Quad>(1, 1));
    std::vector<std::string> log;
    leaf->addEventListener("addedToStage", [&](core::Event&) { log.push_back("leaf+"); });
    holder->addEventListener("addedToStage", [&](core::Event&) { log.push_back("holder+"); });
    leaf->addEventListener("removedFromStage", [&](core::Event&) { log.push_back("leaf-"); });
    auto offStage = std::make_shared<Sprite>();
    // The holder now sits two levels deep in a tree without a stage, and having a parent is not
    // enough to send the entry event.
    offStage->addChild(std::make_shared<Sprite>())->addChild(holder);
    EXPECT_TRUE(log.empty());
    // Adding takes the holder out of its old parent and announces the entry to the whole subtree,
    // parents first.
    stage->addChild(holder);
    EXPECT_EQ(log, (std::vector<std::string>{"holder+", "leaf+"}));
    EXPECT_EQ(leaf->stage(), stage.get());
    stage->removeChild(holder);
    EXPECT_EQ(log.back(), "leaf-");
    EXPECT_EQ(leaf->stage(), nullptr);
}

}  // namespace
