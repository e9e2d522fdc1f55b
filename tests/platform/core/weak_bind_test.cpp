/*
 * Checks the binding of a method to an object held weakly, and the lookup of a typed shared
 * pointer from a raw one. The bindings are stored in std::function objects and called directly,
 * and Counter records which methods ran and with what. The cases cover how bound and caller
 * arguments combine, and what happens when the object is gone, is released during the call or was
 * never owned by a shared_ptr.
 */
#include "platform/core/weak_bind.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shared_from_this support sits in the base, so it yields a pointer to Base. Binding methods
// of Counter therefore also exercises the step back down to the derived type.
struct Base : std::enable_shared_from_this<Base> {
    virtual ~Base() = default;
};

struct Counter : Base {
    std::vector<std::string> calls;
    // Set by the test to its own shared_ptr, the only strong reference outside a call.
    std::shared_ptr<Counter>* owner = nullptr;

    void plain() { calls.push_back("plain"); }
    void withNumber(int n) { calls.push_back("number " + std::to_string(n)); }
    void withTwo(int n, const std::string& s) { calls.push_back(s + std::to_string(n)); }
    // Drops the last owner while running: the object must live to the end of the call.
    void dropOwnerThenWrite() {
        owner->reset();
        calls.push_back("after drop");
        last = calls;
    }
    // Outlives the instance, whose own calls vector can no longer be read once the call has
    // returned.
    static inline std::vector<std::string> last;
};

TEST(WeakBindTest, CallsWithTheCallersArgumentsOrWithNone) {
    auto counter = std::make_shared<Counter>();
    std::function<void(int)> forwarded = core::weakBind(counter, &Counter::withNumber);
    // The signature supplies an int, but plain takes nothing, so the 4 passed below is discarded.
    std::function<void(int)> dropped = core::weakBind(counter, &Counter::plain);
    std::function<void()> bound = core::weakBind(counter, &Counter::withTwo, 7, std::string("b"));
    // The bound 9 fills the only parameter, so the caller's 5 has no place left and is ignored.
    std::function<void(int)> boundWins = core::weakBind(counter.get(), &Counter::withNumber, 9);
    forwarded(3);
    dropped(4);
    bound();
    boundWins(5);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"number 3", "plain", "b7", "number 9"}));
}

TEST(WeakBindTest, DoesNothingOnceTheObjectIsGone) {
    auto counter = std::make_shared<Counter>();
    std::weak_ptr<Counter> watch = counter;
    std::function<void()> call = core::weakBind(counter.get(), &Counter::plain);
    // Called once while the object lives, which shows that the later silence comes from its
    // destruction and not from a dead binding.
    call();
    EXPECT_EQ(counter->calls.size(), 1u);
    counter.reset();
    ASSERT_TRUE(watch.expired());  // the binding holds no strong reference
    call();                        // would touch freed memory without the check (ASan)
}

TEST(WeakBindTest, KeepsTheObjectAliveWhileTheMethodRuns) {
    auto counter = std::make_shared<Counter>();
    counter->owner = &counter;
    std::function<void()> call = core::weakBind(counter, &Counter::dropOwnerThenWrite);
    call();
    EXPECT_EQ(counter, nullptr);
    EXPECT_EQ(Counter::last, (std::vector<std::string>{"after drop"}));
}

TEST(WeakBindTest, SharedFromGivesTheTypedPointerOrNullBeforeOwnership) {
    auto counter = std::make_shared<Counter>();
    std::shared_ptr<Counter> typed = core::sharedFrom(counter.get());
    EXPECT_EQ(typed, counter);
    // Lives on the stack with no shared_ptr, so there is no control block to take a weak reference
    // from. The binding made from it must behave like one whose object is gone.
    Counter unowned;
    EXPECT_EQ(core::sharedFrom(&unowned), nullptr);
    std::function<void()> never = core::weakBind(&unowned, &Counter::plain);
    never();
    EXPECT_TRUE(unowned.calls.empty());
    EXPECT_EQ(core::sharedFrom<Counter>(nullptr), nullptr);
}

}  // namespace
