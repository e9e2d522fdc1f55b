/*
 * Checks that Callback behaves as a copyable, movable holder of a function taking no arguments,
 * whether the callable fits inside it or goes on the heap. Call counts show what runs, and weak
 * pointers to captured objects show when the captures are destroyed.
 */
#include "platform/tween/callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/weak_bind.h"

namespace {

using tween::Callback;

struct Counter : std::enable_shared_from_this<Counter> {
    int hits = 0;
    void hit() { ++hits; }
};

TEST(CallbackTest, EmptyUntilGivenACallableAndEmptyFromEmptyOnes) {
    EXPECT_FALSE(Callback());
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback(std::function<void()>()));
    // A null function pointer with a type is a different argument from nullptr, and must be seen
    // as empty too.
    void (*none)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_TRUE(Callback([] {}));
    EXPECT_TRUE(Callback(std::function<void()>([] {})));
    EXPECT_THROW(Callback()(), std::bad_function_call);
}

TEST(CallbackTest, CopiesCallTheSameAndMovesLeaveTheSourceEmpty) {
    auto counter = std::make_shared<Counter>();
    Callback bound = core::weakBind(counter, &Counter::hit);
    Callback copy = bound;
    bound();
    copy();
    EXPECT_EQ(counter->hits, 2);
    Callback moved = std::move(copy);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    moved();
    EXPECT_EQ(counter->hits, 3);
    moved = nullptr;
    EXPECT_FALSE(moved);
    moved = bound;
    moved();
    EXPECT_EQ(counter->hits, 4);
    // Drops the only owner; bound and moved do not keep the counter alive.
    counter.reset();
    moved();  // the object is gone: the weak binding does nothing
}

TEST(CallbackTest, MutableCallablesKeepTheirStateBetweenCalls) {
    int seen = 0;
    // n lives inside the lambda, so a call that ran a fresh copy each time would leave seen at 1.
    Callback counting = [n = 0, &seen]() mutable { seen = ++n; };
    counting();
    counting();
    EXPECT_EQ(seen, 2);
}

// Held inline or on the heap, a callable's captures are destroyed exactly once, when the
// last Callback holding them ends.
TEST(CallbackTest, CapturesLiveAsLongAsTheCallbackSmallOrLarge) {
    auto small = std::make_shared<int>(1);
    auto large = std::make_shared<int>(2);
    std::weak_ptr<int> smallSeen = small, largeSeen = large;
    std::array<double, 16> ballast{};  // 128 bytes: more than the inline room
    {
        Callback a = [hold = std::move(small)] { (void)hold; };
        Callback b = [hold = std::move(large), ballast] { (void)hold, (void)ballast; };
        // From here the captures have two holders each, so resetting a and b must not end them.
        Callback c = a, d = b;
        a.reset();
        b.reset();
        EXPECT_FALSE(smallSeen.expired());
        EXPECT_FALSE(largeSeen.expired());
        Callback e = std::move(d);
        // Assigning destroys what c held before, then takes over the large callable, which has now
        // moved from d through e.
        c = std::move(e);  // the small one ends here
        EXPECT_TRUE(smallSeen.expired());
        EXPECT_FALSE(largeSeen.expired());
        c();
    }
    EXPECT_TRUE(largeSeen.expired());
}

TEST(CallbackTest, ResultOfTheCallableIsDropped) {
    int calls = 0;
    Callback returning = [&calls] { return ++calls; };
    returning();
    EXPECT_EQ(calls, 1);
}

}  // namespace
