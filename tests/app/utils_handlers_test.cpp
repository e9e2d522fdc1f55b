/*
 * Checks how Utils adds and removes member-function listeners on an event dispatcher. Each test
 * registers methods of a shared Listener, dispatches an event by name, and reads the order and
 * number of calls from the strings the Listener collected. Ownership and ignored arguments are
 * covered too.
 */
#include <gtest/gtest.h>

#include "common/Utils.h"

namespace {

// The prefix tells which method ran and the suffix which event type reached it, so "pong:ping"
// means onPong was called for a "ping" event.
struct Listener {
    void onPing(core::Event& e) { seen.push_back("ping:" + e.type); }
    void onPong(core::Event& e) { seen.push_back("pong:" + e.type); }
    std::vector<std::string> seen;
};

TEST(UtilsHandlers, SubscribesOnceAndRemoves) {
    core::EventDispatcher target;
    auto owner = std::make_shared<Listener>();
    Utils::addHandler(&target, "ping", owner, &Listener::onPing);
    Utils::addHandler(&target, "ping", owner, &Listener::onPing);  // same pair: kept once
    Utils::addHandler(&target, "ping", owner, &Listener::onPong);
    target.dispatchEventWith("ping");
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"ping:ping", "pong:ping"}));

    owner->seen.clear();
    // Removal matches the method as well as the owner: onPong of the same object stays subscribed.
    Utils::removeHandler(&target, "ping", owner.get(), &Listener::onPing);
    target.dispatchEventWith("ping");
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"pong:ping"}));
}

TEST(UtilsHandlers, PriorityOrdersListeners) {
    core::EventDispatcher target;
    auto owner = std::make_shared<Listener>();
    Utils::addHandler(&target, "go", owner, &Listener::onPing, 0);
    // Added second but with priority 5 against 0, so it must run first.
    Utils::addHandler(&target, "go", owner, &Listener::onPong, 5);
    target.dispatchEventWith("go");
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"pong:go", "ping:go"}));
}

TEST(UtilsHandlers, RegistrationDoesNotKeepTheOwnerAlive) {
    core::EventDispatcher target;
    auto owner = std::make_shared<Listener>();
    std::weak_ptr<Listener> weak = owner;
    Utils::addHandler(&target, "ping", owner, &Listener::onPing);
    // Drops the only strong reference; a strong one held by the registration would keep weak from
    // expiring.
    owner.reset();
    EXPECT_TRUE(weak.expired());
    target.dispatchEventWith("ping");  // the listener finds nobody and does nothing
}

TEST(UtilsHandlers, NullTargetAndUnknownTypeAreIgnored) {
    auto owner = std::make_shared<Listener>();
    Utils::addHandler<Listener>(nullptr, "ping", owner, &Listener::onPing);
    Utils::removeHandler<Listener>(nullptr, "ping", owner.get(), &Listener::onPing);
    core::EventDispatcher target;
    Utils::removeHandler(&target, "never", owner.get(), &Listener::onPing);
    EXPECT_FALSE(target.hasEventListener("never"));
}

}  // namespace
