/*
 * Checks how core::EventDispatcher delivers events: the climb from the target through its
 * ancestors, the ways to stop it, and the order and identity of listeners on one node. The tests
 * on climbing build a three-node Tree whose listeners write to a shared log, and compare the whole
 * log, so a missing, extra or misplaced call shows up. The others use a single Node and count
 * calls or record their order.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chain of dispatchers: child -> parent -> root.
class Node : public core::EventDispatcher {
  public:
    explicit Node(std::string nodeName, Node* parent = nullptr)
        : name(std::move(nodeName)), parent_(parent) {}
    std::string name;

  protected:
    // Dispatch asks this for the next node up when an event bubbles; the null of the root ends the
    // climb.
    core::EventDispatcher* eventParent() const override { return parent_; }

  private:
    Node* parent_;
};

// Each node keeps the address of the one declared before it, so the declaration order matters and
// a Tree has to stay where it was built.
struct Tree {
    Node root{"root"};
    Node parent{"parent", &root};
    Node child{"child", &parent};
    std::vector<std::string> log;

    // An entry reads listening node, tag, "<", target: "parent2<child" is the listener tagged 2 on
    // parent hearing an event sent from child. The cast holds because only Nodes dispatch here.
    void listen(Node& n, const std::string& type, const std::string& tag = "") {
        n.addEventListener(type, [this, &n, tag](core::Event& e) {
            log.push_back(n.name + tag + "<" + static_cast<Node*>(e.target)->name);
        });
    }
};

TEST(EventTest, BubblingEventsVisitEveryAncestorInOrder) {
    Tree t;
    t.listen(t.child, "loadRoom");
    t.listen(t.parent, "loadRoom");
    t.listen(t.root, "loadRoom");
    t.child.dispatchEventWith("loadRoom", true);
    EXPECT_EQ(t.log, (std::vector<std::string>{"child<child", "parent<child", "root<child"}));
}

TEST(EventTest, NonBubblingEventsStayAtTheTarget) {
    Tree t;
    t.listen(t.child, "x");
    t.listen(t.root, "x");
    t.child.dispatchEventWith("x", false);
    EXPECT_EQ(t.log, (std::vector<std::string>{"child<child"}));
}

TEST(EventTest, StopPropagationFinishesTheCurrentNodeButGoesNoHigher) {
    Tree t;
    t.parent.addEventListener("x", [](core::Event& e) { e.stopPropagation(); });
    t.listen(t.parent, "x", "2");
    t.listen(t.root, "x");
    t.child.dispatchEventWith("x", true);
    EXPECT_EQ(t.log, (std::vector<std::string>{"parent2<child"}));
}

TEST(EventTest, StopImmediatePropagationSkipsTheRemainingListenersToo) {
    Tree t;
    t.parent.addEventListener("x", [](core::Event& e) { e.stopImmediatePropagation(); });
    t.listen(t.parent, "x", "2");
    t.listen(t.root, "x");
    t.child.dispatchEventWith("x", true);
    EXPECT_TRUE(t.log.empty());
}

TEST(EventTest, AddingTheSameKeyedListenerTwiceKeepsOne) {
    Node n("n");
    int calls = 0;
    int owner = 0;
    core::ListenerKey key{&owner, 1};
    n.addEventListener(
        "x", [&](core::Event&) { ++calls; }, key);
    n.addEventListener(
        "x", [&](core::Event&) { ++calls; }, key);
    n.dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
    n.removeEventListener("x", key);
    EXPECT_FALSE(n.hasEventListener("x"));
}

// Both priority 0 listeners pass an empty key and both are kept, in the order they were added; an
// empty key does not merge listeners as an equal real key does.
TEST(EventTest, HigherPriorityListenersRunFirst) {
    Node n("n");
    std::vector<int> order;
    n.addEventListener(
        "x", [&](core::Event&) { order.push_back(0); }, {}, 0);
    n.addEventListener(
        "x", [&](core::Event&) { order.push_back(5); }, {}, 5);
    n.addEventListener(
        "x", [&](core::Event&) { order.push_back(1); }, {}, 0);
    n.dispatchEventWith("x");
    EXPECT_EQ(order, (std::vector<int>{5, 0, 1}));
}

TEST(EventTest, ListenerRemovedDuringDispatchStillSeesThatDispatch) {
    Node n("n");
    int second = 0, secondCalls = 0;
    // The id is captured by reference because the second listener is added only afterwards. Its
    // removal takes effect from the next dispatch, so two dispatches give one call; core::Signal
    // differs here and skips a slot disconnected in mid-emission.
    n.addEventListener("x", [&](core::Event&) { n.removeEventListenerById(second); });
    second = n.addEventListener("x", [&](core::Event&) { ++secondCalls; });
    n.dispatchEventWith("x");
    n.dispatchEventWith("x");
    EXPECT_EQ(secondCalls, 1);
}

TEST(EventTest, DataTravelsWithTheEvent) {
    Node n("n");
    int room = -1;
    // The cast must name the exact type that was sent; any_cast throws on any other.
    n.addEventListener("loadRoom", [&](core::Event& e) { room = std::any_cast<int>(e.data); });
    n.dispatchEventWith("loadRoom", true, 2);
    EXPECT_EQ(room, 2);
}

}  // namespace
