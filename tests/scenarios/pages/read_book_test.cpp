// From the menu into the storybook, every page from 1 to 37, and home to the menu again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Root.h"
#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/assets/load_pump.h"
#include "platform/gpu/display_layer.h"
#include "platform/store/store.h"
#include "scenes/Menu.h"
#include "scenes/Pages/PageManager.h"
#include "scenes/Pages/StoryWords.h"
#include "tests/support/harness.h"
#include "tests/support/page_music_table.h"
#include "tests/support/saved_file.h"
#include "tests/support/warning_log.h"

namespace {

namespace fs = std::filesystem;

// Null both while no display layer is current and when its root is of another type. The cover
// checks in this file dereference the result directly, so each of them follows a wait that has
// already found an active scene.
Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

// The cast makes this a test of which scene is showing as well as a getter: it gives null while a
// scene of another type is active, so waiting for it to be non-null waits for the scene change.
template <typename Scene>
Scene* active() {
    Root* r = root();
    return r ? dynamic_cast<Scene*>(r->activeScene().get()) : nullptr;
}

// Falls back to the working folder when the variable is unset.
fs::path shotDir() {
    const char* build = std::getenv("VARDEL2_BUILD_DIR");
    fs::path dir = fs::path(build ? build : ".") / "scenario-shots" / "pages";
    fs::create_directories(dir);
    return dir;
}

class ReadTheBook : public ::testing::Test {
  protected:
    // The limit is counted in frames at 60 to the second, not in wall time: 30 allows 1800 frames.
    // The condition is tested before each frame, so one that already holds costs no frame.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int frame = 0; frame < maxSeconds * 60; ++frame) {
            if (done()) return true;
            assets::waitForLoadActivity(2);
            h_.frames(1);
        }
        // Catches a condition that came true during the very last frame.
        return done();
    }
    void tapOn(const gpu::DisplayObject& object) {
        gpu::Rect r = object.getBounds(nullptr);
        h_.tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    // One blue box is enough: blue is the colour shootMidNarration looks for on a word while the
    // page is being read aloud.
    bool anyWordBlue(BookPage& page) {
        for (const auto& box : page.WordBoxes)
            if (box->color() == 0x0000FF) return true;
        return false;
    }

    // Leaves the book on a page with its picture shown and the cover out of the way, with book_
    // set. The tests call it before using book_.
    void openTheBook() {
        ASSERT_TRUE(
            runUntil([] { return active<Menu>() && active<Menu>()->button("storyEnter"); }, 30));
        // The menu's button can exist while the cover still takes touches, so the tap waits until
        // it can reach the button.
        ASSERT_TRUE(runUntil([] { return !root()->cover()->touchable(); }, 5));
        tapOn(*active<Menu>()->button("storyEnter"));
        ASSERT_TRUE(
            runUntil([] { return active<PageManager>() && active<PageManager>()->page(); }, 60));
        book_ = active<PageManager>();
        // A page exists before its picture does, so having a page is not enough to go on.
        ASSERT_TRUE(runUntil([&] { return book_->page()->currentPicture() != nullptr; }, 30));
        ASSERT_TRUE(runUntil([] { return !root()->cover()->touchable(); }, 5));
    }
    // Waits into the page's narration and saves a picture of it.
    void shootMidNarration(const std::string& file) {
        BookPage& page = *book_->page();
        ASSERT_TRUE(runUntil([&] { return page.NarrationStarted; }, 10));
        // Well into the reading, so that a word is highlighted both for the check and in the
        // picture.
        h_.wait(1.5);
        EXPECT_TRUE(anyWordBlue(page));
        EXPECT_TRUE(page.narrationChannel().isPlaying());
        h_.shot(shotDir() / file);
    }
    void turnForward() {
        ASSERT_TRUE(runUntil([&] { return book_->forwardArrow()->touchable(); }, 10));
        // Read before the tap, because the tap itself changes the page number.
        const int from = book_->page()->currentPage;
        tapOn(*book_->forwardArrow());
        // No wait comes between the tap and this check: the turn must count at once, even though
        // the new page takes longer to become usable. The page is asked for again, not kept from
        // before the tap.
        ASSERT_EQ(book_->page()->currentPage, from + 1);
        // The next page is ready to be read once its arrows are back.
        ASSERT_TRUE(runUntil([&] { return book_->backArrow()->touchable(); }, 30));
    }

    static testsupport::HarnessOptions options(const char* window) {
        return {.device = "desktop", .appDir = {}, .args = {"--window", window}, .boot = true};
    }

    // Every frame of the two-minute read is drawn, so the whole book is read on a small
    // output; the first pages are also shown at the stage's own size.
    testsupport::WarningLog warnings_;  // before the program starts
    // The test's name picks the window, since the harness is built before the test body runs:
    // FirstPagesAtFullSize contains "FullSize" and gets 1366x768, the other test gets 456x256.
    // Renaming a test can therefore change its output size.
    testsupport::Harness h_{
        options(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                            .find("FullSize") != std::string::npos
                    ? "1366x768"
                    : "456x256")};
    // Borrowed from the active scene and not owned, so it is of use only while the book is open.
    PageManager* book_ = nullptr;
};

TEST_F(ReadTheBook, FirstPagesAtFullSize) {
    openTheBook();
    shootMidNarration("page1.png");
    turnForward();
    shootMidNarration("page2.png");
    tapOn(*book_->homeButton());
    ASSERT_TRUE(runUntil([] { return active<Menu>() != nullptr; }, 10));
}

TEST_F(ReadTheBook, FromTheMenuThroughAllPagesAndHomeAgain) {
    openTheBook();
    PageManager* book = book_;
    // The last page leaves the loop before turnForward, so 37 pages take 36 turns.
    for (int p = 1; p <= PageManager::MAX_PAGE; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        BookPage& page = *book->page();
        ASSERT_EQ(page.currentPage, p);
        EXPECT_EQ(book->musicName(), testsupport::pageMusic(p));
        EXPECT_TRUE(book->musicChannel().isPlaying());
        EXPECT_EQ(book->backArrow()->visible(), p != 1);
        EXPECT_EQ(book->forwardArrow()->visible(), p != PageManager::MAX_PAGE);
        // The checks on the remembered page start with the first turn, so page 1 is left out.
        // After that, memory and the file on disk must both hold the new number by the time the
        // page is ready.
        if (p > 1) {
            EXPECT_EQ(Zentrova::lastPageRead, p);
            EXPECT_EQ(testsupport::savedInFile(h_.storageDir(), "Vardel2SavedData", "lastPageRead"),
                      std::to_string(p));
        }
        ASSERT_FALSE(page.WordBoxes.empty());
        if (p == PageManager::MAX_PAGE) {
            shootMidNarration("page37-small.png");
            break;
        }
        turnForward();
    }
    ASSERT_FALSE(book->forwardArrow()->visible());
    tapOn(*book->forwardArrow());  // hidden on the last page: nothing happens
    EXPECT_EQ(book->page()->currentPage, PageManager::MAX_PAGE);

    tapOn(*book->homeButton());
    ASSERT_TRUE(runUntil([] { return active<Menu>() != nullptr; }, 10));
    ASSERT_TRUE(runUntil([] { return !root()->cover()->touchable(); }, 5));
    // Going home must leave the last page on record, not reset it.
    EXPECT_EQ(testsupport::savedInFile(h_.storageDir(), "Vardel2SavedData", "lastPageRead"),
              std::to_string(PageManager::MAX_PAGE));
    // No picture, sound or tweened property missing on the whole way.
    EXPECT_EQ(warnings_.lines(), std::vector<std::string>{});
}

}  // namespace
