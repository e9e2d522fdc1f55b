/*
 * Drives controls::TextInput through the same routes a player uses: pointer events run through
 * real frames to move the focus, and signals of the shared core::Input singleton to type and edit.
 * The fixture logs the focus events of both fields in one list, so a test can check their order
 * across fields as well as the resulting text. Typed text carries no address; where it lands
 * depends only on which field holds the focus at that moment, so tests tap before they type.
 */
#include "platform/controls/text_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/utf8.h"
#include "platform/core/input.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "tests/platform/gpu/software_output.h"

namespace {

using core::TouchPhase;

// Two fields on a stage that is exactly the output, so device pixels are stage units:
// "first" at (100, 100) and "second" at (100, 300), each 400 by 60.
class TextInputTest : public testing::Test {
  protected:
    void SetUp() override {
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
        first = addField("first", 100);
        second = addField("second", 300);
    }
    // Ends the fields and the layer while the event log still exists. Left to member destruction,
    // events would go first, and a focusOut sent by a dying field would write into a destroyed
    // vector through the captured this.
    void TearDown() override {
        first.reset();
        second.reset();
        layer.reset();
    }
    std::shared_ptr<controls::TextInput> addField(const std::string& name, double y) {
        auto field = std::make_shared<controls::TextInput>(400, 60);
        field->setName(name);
        field->setPosition(100, y);
        field->setMaxChars(12);
        for (const char* type : {controls::events::kFocusIn, controls::events::kFocusOut}) {
            field->addEventListener(
                type, [this, name, type](core::Event&) { events.push_back(name + ":" + type); });
        }
        layer->stage()->addChild(field);
        return field;
    }
    // A frame runs after each half of the touch, so the press is handled before the release is
    // sent and the checks that follow see a completed tap. The first field covers x 100 to 500 and
    // y 100 to 160, so (300, 130) hits it.
    void tap(double x, double y) {
        gpu_test::pointer(0, TouchPhase::Began, x, y);
        gpu_test::runFrames(1);
        gpu_test::pointer(0, TouchPhase::Ended, x, y);
        gpu_test::runFrames(1);
    }
    void type(const std::string& utf8) { core::Input::instance().text.emit({utf8}); }
    void editKey(const std::string& key) { core::Input::instance().editKey.emit(key); }

    gpu_test::SoftwareOutput output{1366, 768};
    std::unique_ptr<gpu::DisplayLayer> layer;
    std::shared_ptr<controls::TextInput> first, second;
    std::vector<std::string> events;
};

TEST_F(TextInputTest, TypingReachesOnlyTheFieldTappedAndStopsAtTwelveCharacters) {
    type("lost");
    EXPECT_EQ(first->text(), "");
    tap(300, 130);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(events, std::vector<std::string>{"first:focusIn"});
    type("Ærøskøbing");
    // Ten characters are already in, so only two of these four fit the limit of 12. Characters are
    // counted, not bytes: Å takes two bytes in UTF-8, and one backspace must remove both.
    type("-Åsa");
    EXPECT_EQ(first->text(), "Ærøskøbing-Å");
    EXPECT_EQ(controls::utf8::length(first->text()), 12);
    editKey("backspace");
    type("ö");
    EXPECT_EQ(first->text(), "Ærøskøbing-ö");
    EXPECT_EQ(first->textField()->text(), first->text());
    EXPECT_EQ(second->text(), "");
}

TEST_F(TextInputTest, EnterEndsEditing) {
    tap(300, 130);
    type("Mia");
    editKey("enter");
    EXPECT_FALSE(first->hasFocus());
    EXPECT_EQ(events, (std::vector<std::string>{"first:focusIn", "first:focusOut"}));
    type("x");
    editKey("backspace");
    EXPECT_EQ(first->text(), "Mia");
}

TEST_F(TextInputTest, ATouchElsewhereEndsEditingAndOneOnTheFieldDoesNot) {
    tap(300, 130);
    tap(450, 150);  // the same field
    EXPECT_TRUE(first->hasFocus());
    tap(1000, 600);  // empty stage
    EXPECT_FALSE(first->hasFocus());
    EXPECT_EQ(events, (std::vector<std::string>{"first:focusIn", "first:focusOut"}));
}

TEST_F(TextInputTest, OneFieldHasTheFocusAtATime) {
    tap(300, 130);
    tap(300, 330);
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(controls::TextInput::focusedInput(), second.get());
    // The old field reports focusOut before the new one reports focusIn, so a listener never sees
    // two focused fields.
    EXPECT_EQ(events,
              (std::vector<std::string>{"first:focusIn", "first:focusOut", "second:focusIn"}));
    type("Bo");
    EXPECT_EQ(second->text(), "Bo");
    EXPECT_EQ(first->text(), "");
}

TEST_F(TextInputTest, LeavingTheStageOrDisposingEndsEditing) {
    tap(300, 130);
    // The fixture's own pointer keeps the field alive off the stage, so hasFocus() can still be
    // asked.
    first->removeFromParent();
    EXPECT_FALSE(first->hasFocus());
    EXPECT_EQ(controls::TextInput::focusedInput(), nullptr);
    tap(300, 330);
    second->dispose();
    EXPECT_EQ(controls::TextInput::focusedInput(), nullptr);
    type("x");  // reaches nobody
    EXPECT_EQ(second->text(), "");
}

}  // namespace
