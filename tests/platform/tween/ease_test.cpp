/*
 * Checks the easing curves in three ways: sampled values against closed formulas, the end points
 * of the named curves, and what happens when a name is missing or unknown. The samples are a table
 * that feeds one parameterized test, so another point on a curve needs only another row. Curves
 * are looked up by name when an Ease is built and are then called with a time from 0 to 1.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"

namespace {

using std::numbers::pi;

struct Sample {
    const char* name;
    double t;
    double expected;
};

// Closed forms evaluated by hand at points away from the branch seams.
const Sample kSamples[] = {
    {"linear", 0.3, 0.3},
    {"quadIn", 0.5, 0.25},
    {"quadOut", 0.25, 0.4375},
    {"quadInOut", 0.25, 0.125},
    {"quadInOut", 0.75, 0.875},
    {"cubicIn", 0.5, 0.125},
    {"cubicOut", 0.5, 0.875},
    {"cubicInOut", 0.25, 0.0625},
    {"quartIn", 0.5, 0.0625},
    {"quartOut", 0.5, 0.9375},
    {"quartInOut", 0.25, 0.03125},
    {"quintIn", 0.5, 0.03125},
    {"quintOut", 0.5, 0.96875},
    {"quintInOut", 0.75, 1.0 - 16.0 * std::pow(0.25, 5)},
    {"sineIn", 0.5, 1.0 - std::sqrt(0.5)},
    {"sineOut", 1.0 / 3.0, 0.5},
    {"sineInOut", 0.25, (1.0 - std::sqrt(0.5)) / 2.0},
    {"expoIn", 0.5, 1.0 / 32.0},
    {"expoOut", 0.5, 31.0 / 32.0},
    {"expoInOut", 0.25, 1.0 / 64.0},
    {"circIn", 0.6, 0.2},
    {"circOut", 0.4, 0.8},
    {"circInOut", 0.3, 0.1},
    {"backIn", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backOut", 0.5, 1.0 - 2.70158 / 8.0 + 1.70158 / 4.0},
    {"backInOut", 0.25, 0.125 * (3.5949095 * 0.5 - 2.5949095)},
    {"elasticIn", 0.5, -1.0 / 64.0},
    {"elasticOut", 0.5, 1.0 + 1.0 / 64.0},
    {"elasticInOut", 0.25, -0.5 / 32.0 * std::sin(-0.6125 * 2.0 * pi / 0.45)},
    {"bounceIn", 0.5, 0.234375},
    {"bounceOut", 0.2, 0.3025},
    {"bounceOut", 0.5, 0.765625},
    {"bounceOut", 0.8, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
    {"bounceOut", 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
    {"bounceInOut", 0.75, (1.0 + 0.765625) / 2.0},
    // The other half of each in-out curve.
    {"cubicInOut", 0.75, 0.9375},
    {"quartInOut", 0.75, 0.96875},
    {"quintInOut", 0.25, 16.0 * std::pow(0.25, 5)},
    {"sineInOut", 0.75, 1.0 - (1.0 - std::sqrt(0.5)) / 2.0},
    {"expoInOut", 0.75, 1.0 - 1.0 / 64.0},
    {"circInOut", 0.7, 0.9},
    {"backInOut", 0.75, 1.0 - 0.125 * (3.5949095 * 0.5 - 2.5949095)},
    {"elasticInOut", 0.75, 1.0 + 0.5 / 32.0 * std::sin(-0.6125 * 2.0 * pi / 0.45)},
    {"bounceInOut", 0.25, (1.0 - 0.765625) / 2.0},
};

class EaseSampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(EaseSampleTest, MatchesClosedForm) {
    const Sample& s = GetParam();
    // The tolerance leaves room for rounding in the formulas, while the end points are held to a
    // tighter rule in their own test.
    EXPECT_NEAR(tween::Ease(s.name)(s.t), s.expected, 1e-6) << s.name << " at " << s.t;
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseSampleTest, ::testing::ValuesIn(kSamples),
                         [](const auto& tested) {
                             // Test names must be unique within a suite and some curves have
                             // several rows, so the row's index is added: quadInOut gives
                             // quadInOut_3 and quadInOut_4.
                             return std::string(tested.param.name) + "_" +
                                    std::to_string(tested.index);
                         });

TEST(EaseTest, EveryNamedCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (const char* family :
         {"quad", "cubic", "quart", "quint", "sine", "expo", "circ", "back", "elastic", "bounce"}) {
        for (const char* kind : {"In", "Out", "InOut"}) {
            std::string name = std::string(family) + kind;
            // Needed because an unknown name falls back to quadOut, which also runs from 0 to 1,
            // so a misspelt or missing curve would pass the two checks below.
            ASSERT_TRUE(tween::Ease::known(name)) << name;
            tween::Ease ease(name);
            EXPECT_NEAR(ease(0.0), 0.0, 1e-12) << name;
            // Compared exactly, unlike the start: a value eased to its end must land on it without
            // a rounding remainder.
            EXPECT_EQ(ease(1.0), 1.0) << name;
        }
    }
}

TEST(EaseTest, NoNameIsQuadraticEaseOut) {
    // Quadratic ease-out is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375.
    EXPECT_DOUBLE_EQ(tween::Ease()(0.25), 0.4375);
    EXPECT_DOUBLE_EQ(tween::Ease("")(0.25), 0.4375);
}

TEST(EaseTest, UnknownNameIsLoggedAndFallsBackToQuadOut) {
    std::string logged;
    int id = core::Log::addObserver([&](core::LogLevel level, std::string_view line) {
        // Keeps errors only, so a message of a lower level cannot satisfy the check below.
        if (level == core::LogLevel::Error) logged = line;
    });
    core::Log::setEcho(false);
    // The error is logged while the Ease is built, so the observer has to be in place before this
    // and may go right after.
    tween::Ease ease("wobbleOut");
    core::Log::setEcho(true);
    core::Log::removeObserver(id);
    EXPECT_FALSE(tween::Ease::known("wobbleOut"));
    EXPECT_NE(logged.find("wobbleOut"), std::string::npos);
    EXPECT_DOUBLE_EQ(ease(0.25), 0.4375);
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    // backOut peaks above 1; a bigger overshoot peaks higher.
    EXPECT_GT(tween::Ease::backOut(3.0)(0.6), tween::Ease("backOut")(0.6));
    // Passing 1.70158 gives the named curve, so that is its built-in overshoot.
    EXPECT_NEAR(tween::Ease::backOut(1.70158)(0.5), tween::Ease("backOut")(0.5), 1e-12);
    // With no overshoot the curve is t cubed, and 0.5 cubed is 0.125.
    EXPECT_NEAR(tween::Ease::backIn(0.0)(0.5), 0.125, 1e-12);  // no overshoot: cubic
}

}  // namespace
