#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "menu/menu_walk.h"
#include "platform/controls/text_input.h"
#include "platform/gpu/button.h"
#include "scenes/Pages/PageManager.h"
#include "ui/HighScore.h"
#include "ui/Settings.h"

namespace menuwalk {
namespace {

// What a 4:3 screen shows of the 1366 x 768 stage.
constexpr double kBandLeft = 171, kBandRight = 1195, kStageHeight = 768;

// A control: something a child can touch. Buttons, and anything that listens for touches
// itself; backdrops as wide as the band (a screen's catch-all) are not controls.
bool isControl(const gpu::DisplayObject& object, const gpu::Rect& r) {
    const bool listens = dynamic_cast<const gpu::Button*>(&object) != nullptr ||
                         object.hasEventListener(gpu::events::kTouch);
    return listens && r.width > 0 && r.height > 0 && r.width < kBandRight - kBandLeft;
}

void collectOutside(const std::shared_ptr<gpu::DisplayObject>& object,
                    std::vector<std::string>& out, std::string path) {
    if (!object->visible() || !object->touchable() || object->alpha() <= 0) return;
    path += "/" + object->name();
    const gpu::Rect r = object->getBounds(nullptr);
    if (isControl(*object, r)) {
        // Parked wholly below or above the stage until its moment comes: not on screen yet.
        const bool parked = r.y >= kStageHeight || r.y + r.height <= 0;
        if (!parked && (r.x < kBandLeft - 0.5 || r.x + r.width > kBandRight + 0.5 || r.y < -0.5 ||
                        r.y + r.height > kStageHeight + 0.5)) {
            std::ostringstream where;
            where << path << " at x " << r.x << ".." << r.x + r.width << ", y " << r.y << ".."
                  << r.y + r.height;
            out.push_back(where.str());
        }
        return;  // a control's own parts are the control
    }
    if (auto container = std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(object))
        for (const auto& child : container->children()) collectOutside(child, out, path);
}

std::vector<std::string> controlsOutsideTheBand() {
    std::vector<std::string> out;
    if (auto* layer = gpu::DisplayLayer::current(); layer && layer->root())
        collectOutside(layer->root(), out, "");
    return out;
}

std::string list(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& i : items) text += "\n  " + i;
    return text;
}

class VisibleBand : public Walk {};

TEST_F(VisibleBand, EveryControlOfEveryScreenLiesInsideTheBand) {
    boot("tablet-4x3");
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "menu:" << list(controlsOutsideTheBand());

    tapButton("Options");
    h->frames(2);
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "settings:" << list(controlsOutsideTheBand());
    tapOn(*activeMenu()->settingsPanel()->okButton());
    h->frames(2);

    tapButton("highscoreEnter");
    auto shown = activeMenu()->board();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown->built(); }, 10));
    h->frames(2);
    shot("band", "board-4x3");
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "board:" << list(controlsOutsideTheBand());
    tapOn(*shown->homeButton());
    h->frames(2);

    tapButton("storyEnter");
    ASSERT_TRUE(waitUntil(
        [] { return std::dynamic_pointer_cast<PageManager>(activeScene()) != nullptr; }, 10));
    // The forward arrow and the home and sound buttons are all up once the page has shown.
    h->wait(8);
    shot("band", "page1-4x3");
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "page 1:" << list(controlsOutsideTheBand());
    auto book = std::dynamic_pointer_cast<PageManager>(activeScene());
    ASSERT_NE(book, nullptr);
    tapOn(*book->forwardArrow());
    h->wait(8);
    shot("band", "page2-4x3");
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "page 2:" << list(controlsOutsideTheBand());
    tapOn(*book->homeButton());
    ASSERT_TRUE(waitForMenu(15));

    // A game's board with a score that earns a place: the stars, then the name entry.
    tapButton("gameEnter");
    ASSERT_TRUE(waitUntil(
        [&] { return activeScene() && activeScene()->name() == "WhackAMonkey" && coverDown(); },
        15));
    auto board = std::make_shared<HighScore>("Hunter", 1234, false, 3);
    std::dynamic_pointer_cast<gpu::DisplayObjectContainer>(activeScene())->addChild(board);
    ASSERT_TRUE(waitUntil([&] { return board->built(); }, 10));
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "stars:" << list(controlsOutsideTheBand());
    ASSERT_TRUE(
        waitUntil([&] { return board->nextButton() && board->nextButton()->y() == 615; }, 10));
    EXPECT_TRUE(controlsOutsideTheBand().empty()) << "score:" << list(controlsOutsideTheBand());
    tapOn(*board->nextButton());
    ASSERT_NE(board->nameInput(), nullptr);
    tapOn(*board->nameInput());
    h->text("Mia");
    h->frames(2);
    shot("band", "name-entry-4x3");
    EXPECT_TRUE(controlsOutsideTheBand().empty())
        << "name entry:" << list(controlsOutsideTheBand());
}

}  // namespace
}  // namespace menuwalk
