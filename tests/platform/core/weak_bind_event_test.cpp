/*
 * Checks listeners that reach their object through a weak reference and receive the event as its
 * concrete type. Each test stores the result of weakBindEvent in a plain listener taking
 * core::Event&, fires it by hand, and reads what the panel recorded. Together they cover argument
 * passing, events of another type, an object already destroyed and an object released during its
 * own call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/weak_bind.h"

namespace {

struct TapEvent : core::Event {
    explicit TapEvent(int where) : core::Event("tap"), x(where) {}
    int x;
};

struct Panel : std::enable_shared_from_this<Panel> {
    std::vector<std::string> calls;
    // Points at the test's own shared_ptr, so that a running method can release the last outside
    // reference to its panel.
    std::shared_ptr<Panel>* owner = nullptr;

    void onTap(TapEvent& event) { calls.push_back("tap " + std::to_string(event.x)); }
    void onTapOf(TapEvent& event, const std::string& what) {
        calls.push_back(what + " " + std::to_string(event.x));
    }
    void onTapInto(TapEvent& event, std::string& out) { out = "into " + std::to_string(event.x); }
    // After the reset only the reference held by the running call keeps this panel alive, so both
    // later lines depend on it.
    void dropOwnerThenWrite(TapEvent& event) {
        owner->reset();
        calls.push_back("after drop " + std::to_string(event.x));
        last = calls;
    }
    // Static because the panel is destroyed as soon as the call returns, and its calls vector with
    // it.
    static inline std::vector<std::string> last;
};

using Listener = std::function<void(core::Event&)>;

TEST(WeakBindEventTest, PassesTheEventAsItsTypeThenTheBoundArguments) {
    auto panel = std::make_shared<Panel>();
    Listener plain = core::weakBindEvent<TapEvent>(panel, &Panel::onTap);
    // A raw pointer is enough here because Panel derives from enable_shared_from_this, which lets
    // the weak reference be found from the object.
    Listener bound = core::weakBindEvent<TapEvent>(panel.get(), &Panel::onTapOf, "music");
    TapEvent tap(12);
    plain(tap);
    bound(tap);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"tap 12", "music 12"}));
}

TEST(WeakBindEventTest, PassesABoundReferenceOnAsTheSameObject) {
    auto panel = std::make_shared<Panel>();
    std::string out;
    // std::ref carries the address of out, so the method's write lands in this local string and
    // not in a stored copy.
    Listener into = core::weakBindEvent<TapEvent>(panel, &Panel::onTapInto, std::ref(out));
    TapEvent tap(4);
    into(tap);
    EXPECT_EQ(out, "into 4");
}

TEST(WeakBindEventTest, IgnoresEventsOfAnotherType) {
    auto panel = std::make_shared<Panel>();
    Listener plain = core::weakBindEvent<TapEvent>(panel, &Panel::onTap);
    // The name is the same as a TapEvent's, so only a check of the event's real type can keep the
    // method from running.
    core::Event other("tap");
    plain(other);
    EXPECT_TRUE(panel->calls.empty());
}

TEST(WeakBindEventTest, DoesNothingOnceTheObjectIsGone) {
    auto panel = std::make_shared<Panel>();
    std::weak_ptr<Panel> watch = panel;
    Listener plain = core::weakBindEvent<TapEvent>(std::weak_ptr<Panel>(panel), &Panel::onTap);
    panel.reset();
    ASSERT_TRUE(watch.expired());  // the listener holds no strong reference
    TapEvent tap(1);
    plain(tap);  // would touch freed memory without the check (ASan)
}

TEST(WeakBindEventTest, KeepsTheObjectAliveWhileTheMethodRuns) {
    auto panel = std::make_shared<Panel>();
    panel->owner = &panel;
    Listener call = core::weakBindEvent<TapEvent>(panel, &Panel::dropOwnerThenWrite);
    TapEvent tap(5);
    call(tap);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(Panel::last, (std::vector<std::string>{"after drop 5"}));
}

}  // namespace
