/*
 * Checks what core::Signal does when slots connect, disconnect or destroy themselves while it is
 * emitting, and how core::ScopedConnection ties a connection to an object's lifetime. Slots
 * multiply the emitted value by their own factor, so the recorded numbers tell which slot ran for
 * which emission.
 */
#include "platform/core/signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first slot disconnects the second before its turn, so 10 never appears. The second emission
// disconnects the same id again, which does nothing.
TEST(SignalTest, SlotDisconnectedDuringEmissionIsNotCalledLater) {
    core::Signal<int> signal;
    std::vector<int> calls;
    int second = 0;
    signal.connect([&](int v) {
        calls.push_back(v);
        signal.disconnect(second);
    });
    second = signal.connect([&](int v) { calls.push_back(v * 10); });
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(SignalTest, SlotConnectedDuringEmissionWaitsForTheNextOne) {
    core::Signal<> signal;
    int added = 0;
    signal.connect([&] { signal.connect([&] { ++added; }); });
    signal.emit();
    EXPECT_EQ(added, 0);
    // This calls the slot added last time and adds yet another, which waits in turn; hence 1 and
    // not 2.
    signal.emit();
    EXPECT_EQ(added, 1);
}

}  // namespace

namespace {

TEST(ScopedConnectionTest, DisconnectsWhenDestroyedResetOrReplaced) {
    core::Signal<int> signal;
    std::vector<int> calls;
    {
        core::ScopedConnection held = signal.connectScoped([&](int v) { calls.push_back(v); });
        EXPECT_TRUE(held.connected());
        signal.emit(1);
    }
    signal.emit(2);  // the connection went out of scope
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_TRUE(signal.empty());

    core::ScopedConnection first = signal.connectScoped([&](int v) { calls.push_back(v * 10); });
    // The move hands the connection over without connecting again: emitting 3 adds a single 30.
    core::ScopedConnection moved = std::move(first);
    EXPECT_FALSE(first.connected());
    signal.emit(3);
    moved = signal.connectScoped([&](int v) { calls.push_back(v * 100); });  // replaces, undoes
    signal.emit(4);
    EXPECT_EQ(signal.size(), 1u);
    moved.disconnect();
    moved.disconnect();  // twice is harmless
    signal.emit(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 30, 400}));
    EXPECT_TRUE(signal.empty());
}

TEST(ScopedConnectionTest, OutlivingItsSignalIsHarmless) {
    core::ScopedConnection held;
    {
        core::Signal<> signal;
        held = signal.connectScoped([] {});
        EXPECT_EQ(signal.size(), 1u);
    }
    // The handle does not notice the signal's end by itself; it reports a connection until it is
    // told to disconnect.
    EXPECT_TRUE(held.connected());
    held.disconnect();  // the signal is gone: nothing to undo, nothing touched
    EXPECT_FALSE(held.connected());
}

TEST(ScopedConnectionTest, ASlotMayEndItsOwnConnectionDuringEmission) {
    core::Signal<> signal;
    int calls = 0;
    auto owner = std::make_unique<core::ScopedConnection>();
    *owner = signal.connectScoped([&] {
        ++calls;
        // The closure is still running here, so the emission has to keep it alive until it
        // returns, even though the signal has already dropped it.
        owner.reset();  // destroys the connection, and with it this slot's closure in the map
    });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.empty());
}

}  // namespace
