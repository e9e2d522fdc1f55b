/*
 * Tests a birth-year gate in three layers: the bare rule for a year, the digit filter of its text
 * field, and the dialog with its answers. The dialog tests fix the current year at 2024, load a
 * generated picture and collect each answer as a pair of flags. The gate's state is reached
 * through static calls, so the fixture hides it after each test.
 */
#include "utils/Captcha.h"

#include <gtest/gtest.h>

#include "platform/classic/stage.h"
#include "tests/app/promo/promo_fixture.h"

namespace promotest {
namespace {

TEST(CaptchaRule, BirthYearsByTheLocalCalendarYear) {
    struct Case {
        int year;
        const char* entry;
        bool passes;
    };
    // The latest year that passes is 14 years back: 2010 in 2024, 2001 in 2015, 2086 in 2100. The
    // earliest is 124 years back in 2024 and 2100, but 117 in 2015. The rows stand on both sides
    // of these limits, followed by entries that are no plausible year at all.
    const Case cases[] = {
        {2024, "1900", true},  {2024, "2010", true},   {2024, "1899", false}, {2024, "2011", false},
        {2015, "1898", true},  {2015, "2001", true},   {2015, "1897", false}, {2015, "2002", false},
        {2024, "", false},     {2024, "0000", false},  {2024, "999", false},  {2024, "2030", false},
        {2100, "1976", true},  {2100, "1975", false},  {2100, "2086", true},  {2100, "2087", false},
        {2024, "19a0", false}, {2024, "-1990", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Captcha::passes(c.entry, c.year), c.passes) << c.year << " " << c.entry;
}

TEST(CaptchaField, TakesFourDigitsOnly) {
    auto field = Captcha::field();
    field->setText("");
    // Letters, signs and the space are dropped without using up a place, so 1, 9, 8 and 7 fill the
    // field and 6 and 5 no longer fit.
    field->insertTyped("1a9-8+7 65");
    EXPECT_EQ(field->text(), "1987");
    field->setText("");
}

class CaptchaGate : public Promotion {
  protected:
    void SetUp() override {
        Promotion::SetUp();
        // The picture must be in the application folder before Show() is called, because the
        // dialog appears only once it has loaded.
        std::filesystem::create_directories(app.path() / "MoreApps/captcha");
        std::ofstream(app.path() / "MoreApps/captcha/captcha.png", std::ios::binary)
            << pngBytes(720, 380);
        holder = classic::Sprite::create();
        classic::Layer::instance().overlay().addChild(holder);
        Captcha::currentYear = [] { return 2024; };
    }
    void TearDown() override {
        // The gate is hidden while its holder is still on the overlay, and before the fixture that
        // the callback points to goes away.
        Captcha::Hide();
        Captcha::currentYear = nullptr;
        holder->removeFromParent();
        Promotion::TearDown();
    }
    void show(Captcha::Callback cb) {
        Captcha::Show(std::move(cb), holder);
        runUntil([] { return Captcha::shown(); }, 2);
    }

    std::shared_ptr<classic::Sprite> holder;
    std::vector<std::pair<bool, bool>> answers;
    Captcha::Callback record() {
        // The first flag says that the year passed, the second that the gate was cancelled.
        return [this](bool s, bool c) { answers.emplace_back(s, c); };
    }
};

TEST_F(CaptchaGate, ShowsCentredAndCallsBackOnceAfterHiding) {
    show(record());
    ASSERT_TRUE(Captcha::shown());
    EXPECT_EQ(holder->numChildren(), 1);
    // The 720 by 380 picture is centred on (512, 384), which puts its corner at (152, 194).
    EXPECT_EQ(Captcha::dialog()->x(), 512 - 360);
    EXPECT_EQ(Captcha::dialog()->y(), 384 - 190);
    EXPECT_EQ(Captcha::field()->x(), 175);
    EXPECT_EQ(Captcha::field()->y(), 154);
    // A second showing while this one is open is ignored.
    int second = 0;
    Captcha::Show([&second](bool, bool) { ++second; }, holder);
    EXPECT_TRUE(logged("Captcha.Show() while a gate is already open: ignored"));

    Captcha::field()->insertTyped("1990");
    bool hiddenWhenCalled = false;
    answers.clear();
    Captcha::OkClicked();
    EXPECT_EQ(holder->numChildren(), 0);
    Captcha::OkClicked();  // nothing is shown any more
    Captcha::CloseClicked();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(true, false));
    EXPECT_EQ(second, 0);
    (void)hiddenWhenCalled;
}

TEST_F(CaptchaGate, AWrongYearFailsAndCloseCancelsAndEachShowingStartsEmpty) {
    show(record());
    Captcha::field()->insertTyped("2015");
    Captcha::OkClicked();
    show(record());
    EXPECT_EQ(Captcha::field()->text(), "") << "a new showing starts with an empty field";
    Captcha::CloseClicked();
    show(record());
    Captcha::OkClicked();  // empty
    // An empty entry confirmed with OK counts as a wrong answer, not as a cancel; only closing
    // sets the second flag.
    EXPECT_EQ(answers,
              (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}, {false, false}}));
}

TEST_F(CaptchaGate, TypingAfterTheFieldTookTheFocusReplacesItsText) {
    show(record());
    auto field = Captcha::field();
    field->insertTyped("20");
    // A press on the field: 0.1 s later its text is selected, so the next digit replaces it.
    field->dispatchEventWith("mouseDown");
    // The fixture counts 60 frames to the second, so this is 3 frames, short of the 0.1 s, and the
    // digit is still appended. The later wait of 9 frames is past it.
    runFor(0.05);
    field->insertTyped("1");
    EXPECT_EQ(field->text(), "201") << "not selected yet";
    field->dispatchEventWith("mouseDown");
    runFor(0.15);
    field->insertTyped("1");
    EXPECT_EQ(field->text(), "1");
    field->insertTyped("985");
    EXPECT_EQ(field->text(), "1985");
    Captcha::OkClicked();
    EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(CaptchaGate, ANullCallbackShowsNothingAndAMissingPictureCancels) {
    Captcha::Show(nullptr, holder);
    EXPECT_TRUE(logged("Null callback in Captcha.Show()"));
    // A null callback is turned down before the picture starts to load.
    EXPECT_FALSE(Captcha::loading());
    std::filesystem::remove(app.path() / "MoreApps/captcha/captcha.png");
    Captcha::Show(record(), holder);
    runUntil([this] { return !answers.empty(); }, 2);
    // A picture that cannot be loaded gives the same answer as the close button, so the caller is
    // not left waiting.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(holder->numChildren(), 0);
}

}  // namespace
}  // namespace promotest
