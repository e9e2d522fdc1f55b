// Frame events: each comes once, in order, however the time is cut into steps; only the
// current animation sends them; a handler may change or end the armature.
#include <gtest/gtest.h>

#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::Rig;

constexpr const char* kEvents = R"({"armature": [{"name": "fig", "bone": [{"name": "b"}],
  "animation": [
    {"name": "roll", "duration": 0.5, "playTimes": 1, "event": [
      {"time": 0, "label": "start"}, {"time": 0.1, "label": "a"}, {"time": 0.2, "label": "b"},
      {"time": 0.3, "label": "c"}, {"time": 0.5, "label": "doneRoll"}]},
    {"name": "loop", "duration": 1, "playTimes": 0, "event": [{"time": 0.5, "label": "tick"}]},
    {"name": "other", "duration": 1, "playTimes": 0, "event": [{"time": 0.05, "label": "otherTick"}]}]}]})";

// The listener keeps this object's address, so a recorder must stay alive and in place for as long
// as its figure may send events.
struct Recorder {
    explicit Recorder(const skeleton::ArmaturePtr& fig) {
        fig->addFrameEventListener(
            [this](const skeleton::FrameEvent& e) { labels.push_back(e.label); });
    }
    // Empties the list as it returns it, so the next check sees only labels that arrived since
    // this one.
    std::vector<std::string> take() { return std::exchange(labels, {}); }
    std::vector<std::string> labels;
};

using Labels = std::vector<std::string>;

TEST(FrameEvents, EachComesOnceInOrderHoweverTheStepsFall) {
    struct Row {
        const char* name;
        std::vector<double> steps;
        std::vector<Labels> expected;  // per step
    };
    // In the first row, 0.35 s covers the events at 0 to 0.3. The second step would reach 0.7,
    // past the 0.5 s end, and still sends the one at 0.5. The last step sends nothing because
    // "roll" plays once.
    const Row rows[] = {
        {"one step over several", {0.35, 0.35, 1}, {{"start", "a", "b", "c"}, {"doneRoll"}, {}}},
        {"one step over all", {10}, {{"start", "a", "b", "c", "doneRoll"}}},
        {"a zero step sends the start", {0, 0.1}, {{"start"}, {"a"}}},
        {"on the event's time", {0.1, 0.1}, {{"start", "a"}, {"b"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig(kEvents, {});
        auto fig = rig.build();
        Recorder rec(fig);
        fig->gotoAndPlay("roll");
        EXPECT_TRUE(rec.labels.empty());  // the start's event comes with the first advance
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            fig->advanceTime(row.steps[i]);
            EXPECT_EQ(rec.take(), row.expected[i]) << "step " << i;
        }
    }
}

TEST(FrameEvents, FrameByFrameEveryEventOnce) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    Recorder rec(fig);
    fig->gotoAndPlay("roll");
    // Runs 2 s, four times the length of "roll", in steps that don't land exactly on the event
    // times; a repeat or a miss at a step's edge would show in the list.
    for (int i = 0; i < 120; ++i) fig->advanceTime(1.0 / 60);
    EXPECT_EQ(rec.take(), (Labels{"start", "a", "b", "c", "doneRoll"}));
}

TEST(FrameEvents, LoopsSendOncePerPassAndOnceForALongJump) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    Recorder rec(fig);
    fig->gotoAndPlay("loop");
    // Eight quarters make 2 s, with ticks at 0.5 and 1.5. A quarter is exact in binary, so steps
    // land right on the tick.
    for (int i = 0; i < 8; ++i) fig->advanceTime(0.25);  // passes 1 and 2
    EXPECT_EQ(rec.take(), (Labels{"tick", "tick"}));
    // A whole number of passes, so the loop is back at the start of a pass and the next two steps
    // reach 0.25 and then 0.5.
    fig->advanceTime(1e9);  // a long time away: each event once, no flood, no hang
    EXPECT_EQ(rec.take(), (Labels{"tick"}));
    fig->advanceTime(0.25);  // 0.25 into a pass: the tick comes at 0.5
    fig->advanceTime(0.25);
    EXPECT_EQ(rec.take(), (Labels{"tick"}));
}

TEST(FrameEvents, OnlyTheCurrentAnimationSendsThem) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    Recorder rec(fig);
    fig->gotoAndPlay("loop");
    fig->advanceTime(0.25);
    fig->gotoAndPlay("other", 0.5);
    // "loop" goes from 0.25 to 0.55 and the 0.5 s fade is still running, so its tick is crossed
    // but not sent. "other" crosses its own event at 0.05.
    fig->advanceTime(0.3);  // "loop" passes its 0.5 while fading out
    EXPECT_EQ(rec.take(), (Labels{"otherTick"}));
}

TEST(FrameEvents, CarryTheirAnimationsName) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    std::string from;
    fig->addFrameEventListener([&](const skeleton::FrameEvent& e) { from = e.animationName; });
    fig->gotoAndPlay("other");
    fig->advanceTime(0.1);
    EXPECT_EQ(from, "other");
}

TEST(FrameEvents, AHandlerMayStartAnotherAnimation) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    Recorder rec(fig);
    fig->addFrameEventListener([&](const skeleton::FrameEvent& e) {
        // Starts the new animation from inside the advance that is still sending events for
        // "roll".
        if (e.label == "doneRoll") fig->gotoAndPlay("loop", skeleton::kNoFade);
    });
    fig->gotoAndPlay("roll");
    fig->advanceTime(0.5);
    EXPECT_EQ(fig->lastAnimationName(), "loop");
    // Drops the labels of "roll", leaving only what "loop" sends in its first half second.
    rec.take();
    fig->advanceTime(0.5);
    EXPECT_EQ(rec.take(), (Labels{"tick"}));
}

TEST(FrameEvents, AHandlerMayDisposeTheArmature) {
    Rig rig(kEvents, {});
    auto fig = rig.build();
    Recorder rec(fig);
    // A plain pointer, because a shared one captured in the figure's own listener would keep the
    // figure alive through itself. It stays valid since fig outlives the calls.
    skeleton::Armature* raw = fig.get();
    fig->addFrameEventListener([raw](const skeleton::FrameEvent& e) {
        if (e.label == "a") raw->dispose();
    });
    fig->gotoAndPlay("roll");
    // This one step spans every event of "roll", but disposal at "a" (0.1 s) must hold back those
    // at 0.2, 0.3 and 0.5.
    fig->advanceTime(1);
    EXPECT_TRUE(fig->isDisposed());
    EXPECT_EQ(rec.labels, (Labels{"start", "a"}));
    EXPECT_TRUE(fig->display()->parts().empty());
    fig->advanceTime(1);  // nothing more happens
    EXPECT_EQ(rec.labels.size(), 2u);
}

}  // namespace
