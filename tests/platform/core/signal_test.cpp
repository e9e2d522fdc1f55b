#include "platform/core/signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    signal.emit();
    EXPECT_EQ(added, 1);
}

}  // namespace
