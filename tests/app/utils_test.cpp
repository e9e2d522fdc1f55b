/*
 * Pins the results of the Utils helpers for numbers, text, angles, arrays and lists of controls.
 * Clamping and comma splitting run over tables of rows through parameterized suites, while the
 * other helpers are called directly with literal inputs. For the control lists, a recording
 * implementation appends each call to a vector owned by the test, so both the calls and their
 * order can be compared.
 */
#include "common/Utils.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

struct ClampRow {
    double num, min, max, expected;
};

class ClampTable : public testing::TestWithParam<ClampRow> {};

TEST_P(ClampTable, RaisesThenLowers) {
    const ClampRow& r = GetParam();
    EXPECT_DOUBLE_EQ(Utils::Clamp(r.num, r.min, r.max), r.expected);
}

// The last two rows fix the order of the two steps: 5 with min 8 and max 2 is first raised to 8,
// then lowered to 2.
INSTANTIATE_TEST_SUITE_P(Rows, ClampTable,
                         testing::Values(ClampRow{5, 0, 10, 5}, ClampRow{-1, 0, 10, 0},
                                         ClampRow{11, 0, 10, 10}, ClampRow{0, 0, 10, 0},
                                         ClampRow{10, 0, 10, 10}, ClampRow{0.25, 0, 1, 0.25},
                                         // min above max: max wins.
                                         ClampRow{5, 8, 2, 2}, ClampRow{-3, 8, 2, 2}));

struct SplitRow {
    std::string source;
    Pieces pieces;
};

class StringVector : public testing::TestWithParam<SplitRow> {};

TEST_P(StringVector, SplitsAtEveryComma) {
    EXPECT_EQ(Utils::CreateStringVector(GetParam().source), GetParam().pieces);
}

// Pieces are not trimmed, so " 1024" keeps its space, and empty pieces are kept: n commas give n +
// 1 pieces, and an empty source gives one empty piece.
INSTANTIATE_TEST_SUITE_P(
    Rows, StringVector,
    testing::Values(SplitRow{"1366", {"1366"}}, SplitRow{"Quillane_Splash", {"Quillane_Splash"}},
                    SplitRow{"a,b", {"a", "b"}}, SplitRow{"1366, 1024", {"1366", " 1024"}},
                    SplitRow{"a,,b", {"a", "", "b"}}, SplitRow{",", {"", ""}}, SplitRow{"", {""}}));

TEST(Formatting, FilterStringDropsPunctuation) {
    EXPECT_EQ(Utils::filterString("Don't stop, \"now\"! Why? -ok.\r\n"), "Dont stop now Why ok");
    // The inverted marks are multi-byte in UTF-8 and must go as whole characters, while the
    // accented letter, also multi-byte, must survive intact.
    EXPECT_EQ(Utils::filterString("\u00A1Hola! \u00BFQu\u00E9?"), "Hola Qu\u00E9");
}

TEST(Formatting, ZeroPad) {
    EXPECT_EQ(Utils::zeroPad(7, 3), "007");
    // The width is a minimum: a longer number is not cut.
    EXPECT_EQ(Utils::zeroPad(1234, 3), "1234");
    EXPECT_EQ(Utils::zeroPad(0, 1), "0");
}

TEST(Formatting, Fix2DecCutsTowardZero) {
    EXPECT_DOUBLE_EQ(Utils::fix2dec(3.14159), 3.14);
    EXPECT_DOUBLE_EQ(Utils::fix2dec(-3.14159), -3.14);
    // Rounding would give 3 here; cutting gives 2.99.
    EXPECT_DOUBLE_EQ(Utils::fix2dec(2.999), 2.99);
}

// The optional flags turn off, in order, the thousands commas, the cents and the dollar sign.
// Cents keep two digits, as in 12.05, and the minus sign goes before the dollar sign.
TEST(Formatting, FormatCurrency) {
    EXPECT_EQ(Utils::formatCurrency(1234567.891), "$1,234,567.89");
    EXPECT_EQ(Utils::formatCurrency(-42.5), "-$42.50");
    EXPECT_EQ(Utils::formatCurrency(999.999), "$1,000.00");  // 100 cents carry
    EXPECT_EQ(Utils::formatCurrency(1234.5, false), "$1234.50");
    // Without cents the half dollar is dropped, not rounded up to 1,235.
    EXPECT_EQ(Utils::formatCurrency(1234.5, true, false), "$1,234");
    EXPECT_EQ(Utils::formatCurrency(12.05, true, true, false), "12.05");
    EXPECT_EQ(Utils::formatCurrency(100), "$100.00");
}

TEST(Formatting, NumberFromName) {
    EXPECT_EQ(Utils::GetNumFromName("button_12"), "12");
    // A single digit comes back without the underscore before it; a name without digits, such as
    // "x", comes back unchanged.
    EXPECT_EQ(Utils::GetNumFromName("button_3"), "3");
    EXPECT_EQ(Utils::GetNumFromName("page7"), "7");
    EXPECT_EQ(Utils::GetNumFromName("x"), "x");
    EXPECT_EQ(Utils::GetNumFromName(""), "");
}

TEST(Angles, FixAngleAddsOrSubtractsOnce) {
    EXPECT_DOUBLE_EQ(Utils::fixAngle(370), 10);
    EXPECT_DOUBLE_EQ(Utils::fixAngle(-10), 350);
    // 360 itself is left as it is, not turned into 0.
    EXPECT_DOUBLE_EQ(Utils::fixAngle(360), 360);
    // One turn only: 800 - 360 = 440, so the result can still lie above 360.
    EXPECT_DOUBLE_EQ(Utils::fixAngle(800), 440);
}

TEST(Angles, DiffAndTurn) {
    // The raw difference is 340, and the shorter way round is 360 - 340 = 20.
    EXPECT_DOUBLE_EQ(Utils::angleDiff(10, 350), 20);
    EXPECT_DOUBLE_EQ(Utils::angleDiff(10, 100), 90);
    EXPECT_EQ(Utils::turnDirection(10, 90), 1);    // t = 190 > 90
    EXPECT_EQ(Utils::turnDirection(10, 200), -1);  // t = 190 < 200
    // 300 + 180 = 480 passes a full turn, so t wraps to 480 - 360 = 120.
    EXPECT_EQ(Utils::turnDirection(300, 90), 1);   // t = 120 > 90
    EXPECT_NEAR(Utils::toRadians(180), 3.14159265, 1e-6);
    // The angle is fixed before the conversion: -10 becomes 350, then is scaled by 180 / pi.
    EXPECT_NEAR(Utils::toDegrees(-10), 350 * 180 / 3.14159265358979, 1e-6);
    // The result is given as 270 rather than -90.
    EXPECT_NEAR(Utils::pointAngle(0, 0, 0, -1), 270, 1e-9);
    EXPECT_DOUBLE_EQ(Utils::getDistance(1, 1, 4, 5), 5);
}

// The second argument is added to each element, 1 + 5 = 6; left out, it acts as -1, so 1 becomes
// 0.
TEST(Arrays, AdjustArray) {
    EXPECT_EQ(Utils::adjustArray({1, 2, 3}), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Utils::adjustArray({1, 2}, 5), (std::vector<double>{6, 7}));
}

class RecordingControl : public IControllable {
  public:
    RecordingControl(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(calls) {}
    bool isInitialized() const override { return true; }
    bool isPaused() const override { return false; }
    bool isRunning() const override { return false; }
    void Destroy() override { calls_.push_back(name_ + ".Destroy"); }
    void Pause() override { calls_.push_back(name_ + ".Pause"); }
    void Reset() override { calls_.push_back(name_ + ".Reset"); }
    void Resume() override { calls_.push_back(name_ + ".Resume"); }
    void Start() override { calls_.push_back(name_ + ".Start"); }
    void Stop() override { calls_.push_back(name_ + ".Stop"); }

  private:
    std::string name_;
    // A reference, so the test's vector must outlive the control; the tests declare it before the
    // list.
    std::vector<std::string>& calls_;
};

TEST(Controls, LastEntryFirstSkippingEmptySlots) {
    std::vector<std::string> calls;
    Utils::Controls controls{std::make_shared<RecordingControl>("a", calls), nullptr,
                             std::make_shared<RecordingControl>("b", calls)};
    Utils::startControls(&controls);
    Utils::pauseControls(&controls);
    Utils::resumeControls(&controls);
    Utils::stopControls(&controls);
    Utils::resetControls(&controls);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b.Start", "a.Start", "b.Pause", "a.Pause", "b.Resume",
                                        "a.Resume", "b.Stop", "a.Stop", "b.Reset", "a.Reset"}));
    Utils::startControls(nullptr);
    Utils::destroyControls(nullptr);
}

TEST(Controls, DestroyEmptiesTheList) {
    std::vector<std::string> calls;
    auto a = std::make_shared<RecordingControl>("a", calls);
    Utils::Controls controls{a, nullptr, std::make_shared<RecordingControl>("b", calls)};
    Utils::destroyControls(&controls);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Destroy", "a.Destroy"}));
    EXPECT_TRUE(controls.empty());
    // Only the local pointer is left, which shows that the list gave up its reference and did not
    // just call Destroy.
    EXPECT_EQ(a.use_count(), 1);
}

TEST(Memory, ReportsSomething) {
    EXPECT_GT(Utils::getMemory(), 0);
}

}  // namespace
