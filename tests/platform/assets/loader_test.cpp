/*
 * Loads pictures, XML and raw bytes in batches from two folders and a loopback HTTP server, and
 * checks what arrives, under which name and in which order. A test adds items to a batch, calls
 * start() and then drives frames with runUntil or runFrames, because callbacks are expected there
 * and not inside start(). The fixture's batch() turns callbacks into strings in `events`, so one
 * vector comparison covers results, order and the number of completions.
 */
#include "platform/assets/loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/fetch.h"
#include "tests/platform/assets/asset_fixture.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using testsupport::AssetFolders;

// Query and fragment go first, then the folders, and the last dot splits what is left:
// "sound.mp3?v=2#top" becomes "sound" and ".mp3", and the dot in "a.b" does not count. In
// "list?file=x.json" the only dot is in the query, so the extension is empty. A leading dot, as in
// ".hidden", belongs to the name. Extensions come back in lower case, names keep their case.
TEST(AddressNames, NameAndExtensionComeFromTheFileNameAlone) {
    struct Case {
        const char* address;
        const char* name;
        const char* extension;
    } cases[] = {
        {"art/menu/Button.PNG", "Button", ".png"},
        {"app-storage:/pages/page1.png", "page1", ".png"},
        {"http://example.com/a.b/sound.mp3?v=2#top", "sound", ".mp3"},
        {"http://example.com/list?file=x.json", "list", ""},
        {"folder.d/README", "README", ""},
        {"art/.hidden", ".hidden", ""},
        {"local/odd?name.txt", "odd?name", ".txt"},  // only HTTP addresses have queries
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assets::nameOfAddress(c.address), c.name) << c.address;
        EXPECT_EQ(assets::extensionOfAddress(c.address), c.extension) << c.address;
    }
}

class LoaderTest : public ::testing::Test, public AssetFolders {
  protected:
    // Callbacks in the order they ran, as "ok name", "error name" or "complete".
    std::vector<std::string> events;

    // The callbacks capture the fixture, so a batch made here must not deliver after the test has
    // ended.
    std::shared_ptr<assets::LoadBatch> batch() {
        auto b = assets::LoadBatch::create();
        b->onItemComplete = [this](const assets::LoadItem& i) { events.push_back("ok " + i.name); };
        b->onItemError = [this](const assets::LoadItem& i) { events.push_back("error " + i.name); };
        b->onComplete = [this] { events.push_back("complete"); };
        return b;
    }
};

// The events must follow the order in which items were added, whatever kind they are and whichever
// folder they come from.
TEST_F(LoaderTest, LoadsEveryKindFromBothFoldersInOrder) {
    png("MoreApps/captcha/captcha.png", 20, 10, 1);
    storage.writeBytes("CBPageIconSaved_Dimbletots_1.png",
                       core::encodePng(testsupport::pattern(4, 3, 2)));
    storage.writeBytes("photo.jpg", testsupport::encodeJpeg(testsupport::pattern(16, 8, 3)));
    app.writeText("list.xml", "<Apps><Version>3</Version></Apps>");
    app.writeBytes("raw.bin", std::vector<std::uint8_t>{1, 2, 3});

    std::shared_ptr<core::Image> delivered;
    auto b = batch();
    // The empty name makes the batch derive one from the address, here "captcha"; the next item's
    // explicit "icon1" replaces the derived name.
    b->addPicture("MoreApps/captcha/captcha.png", {},
                  [&](std::shared_ptr<core::Image> img) { delivered = img; });
    b->addPicture("app-storage:/CBPageIconSaved_Dimbletots_1.png", "icon1");
    b->addPicture("app-storage:/photo.jpg");
    b->addXml("list.xml");
    b->addBytes("raw.bin");
    b->start();
    EXPECT_TRUE(events.empty()) << "nothing is delivered inside start()";
    ASSERT_TRUE(runUntil([&] { return b->complete(); }));

    EXPECT_EQ(events, (std::vector<std::string>{"ok captcha", "ok icon1", "ok photo", "ok list",
                                                "ok raw", "complete"}));
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->rgba, testsupport::pattern(20, 10, 1).rgba);
    EXPECT_EQ(b->picture("icon1")->width, 4);
    // JPEG is lossy, so only the size is compared here, while the PNG above must match pixel for
    // pixel.
    EXPECT_EQ(b->picture("photo")->width, 16);
    EXPECT_EQ(b->xml("list")->child("Apps").child("Version").text().as_int(), 3);
    EXPECT_EQ(*b->bytes("raw"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(log.errorCount(), 0);
}

// Each bad item fails for a different reason: no file, mismatched tags, bytes that are no picture,
// a path that climbs out of its folder, and an ftp address. The good picture comes last to show
// that earlier failures do not stop the batch.
TEST_F(LoaderTest, FailingItemsReportAnErrorAndTheBatchStillCompletesOnce) {
    png("good.png", 2, 2);
    app.writeText("broken.xml", "<a><b></a>");
    app.writeText("notapicture.png", "hello");
    auto b = batch();
    b->addPicture("missing.png");
    b->addXml("broken.xml");
    b->addPicture("notapicture.png");
    b->addPicture("../../MoreApps/escape.png", "escape");
    b->addBytes("ftp://example.com/x.bin", "ftp");
    b->addPicture("good.png");
    b->start();
    ASSERT_TRUE(runUntil([&] { return b->complete(); }));
    // Extra frames after completion give a second "complete" the chance to show up in `events`.
    runFrames(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"error missing", "error broken", "error notapicture",
                                        "error escape", "error ftp", "ok good", "complete"}));
    EXPECT_TRUE(b->item("missing")->failed);
    EXPECT_FALSE(b->item("missing")->error.empty());
    EXPECT_TRUE(log.hasError("refused the address '../../MoreApps/escape.png'"));
}

// With nothing to load, completion still waits for a frame, so a caller can rely on start()
// returning before onComplete runs.
TEST_F(LoaderTest, AnEmptyBatchCompletesOnALaterFrame) {
    auto b = batch();
    b->start();
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(runUntil([&] { return b->complete(); }));
    runFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(LoaderTest, DownloadsOverHttp) {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    testsupport::LoopbackServer server;
    auto pngBytes = core::encodePng(testsupport::pattern(5, 5, 9));
    server.route("/icons/a.png",
                 testsupport::LoopbackServer::ok(std::string(pngBytes.begin(), pngBytes.end())));
    server.route("/icons/b.bin", testsupport::LoopbackServer::ok("BYTES"));
    auto b = batch();
    b->addPicture(server.url("/icons/a.png"));
    // The explicit name keeps its dot, so the result is looked up as "b.bin" and not as "b".
    b->addBytes(server.url("/icons/b.bin"), "b.bin");
    // No route is set for this address; the server's 404 has to end up in the item's error text.
    b->addBytes(server.url("/icons/missing.png"));
    b->start();
    ASSERT_TRUE(runUntil([&] { return b->complete(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"ok a", "ok b.bin", "error missing", "complete"}));
    EXPECT_EQ(b->picture("a")->rgba, testsupport::pattern(5, 5, 9).rgba);
    EXPECT_EQ(std::string(b->bytes("b.bin")->begin(), b->bytes("b.bin")->end()), "BYTES");
    EXPECT_NE(b->item("missing")->error.find("404"), std::string::npos);
}

TEST_F(LoaderTest, ACancelledBatchNeverCallsBackAndADisposedOneHoldsNothing) {
    for (int i = 0; i < 6; ++i) png("p" + std::to_string(i) + ".png", 64, 64, i);
    auto b = batch();
    for (int i = 0; i < 6; ++i) b->addPicture("p" + std::to_string(i) + ".png");
    b->start();
    // Cancelled before a frame has run, so none of the six pictures may be reported, not even one
    // a worker has already decoded.
    b->cancel();
    EXPECT_FALSE(b->running());
    // Thirty frames leave time for work that was under way at the cancel to finish and, wrongly,
    // deliver.
    runFrames(30);
    EXPECT_TRUE(events.empty());
    // Started again, it loads everything.
    b->start();
    ASSERT_TRUE(runUntil([&] { return b->complete(); }));
    EXPECT_EQ(events.back(), "complete");
    EXPECT_TRUE(b->picture("p5"));
    // Unlike cancel(), which keeps the items for another start(), dispose() drops them together
    // with their results.
    b->dispose();
    EXPECT_TRUE(b->items().empty());
    EXPECT_FALSE(b->picture("p5"));
}

TEST_F(LoaderTest, ACallbackMayDisposeItsOwnBatch) {
    png("a.png", 2, 2);
    png("b.png", 2, 2);
    auto b = assets::LoadBatch::create();
    int calls = 0;
    b->addPicture("a.png");
    b->addPicture("b.png");
    // A weak pointer lets the callback reach the batch without owning it, and shows at the end
    // whether the batch was really destroyed.
    std::weak_ptr<assets::LoadBatch> weak = b;
    b->onItemComplete = [&](const assets::LoadItem&) {
        ++calls;
        // The temporary from lock() holds the batch until dispose() returns. Disposing during the
        // first item must suppress both b.png and onComplete, which is why `calls` ends at 1.
        weak.lock()->dispose();
    };
    b->onComplete = [&] { ++calls; };
    b->start();
    b.reset();  // the running batch keeps itself alive
    runFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(LoaderTest, SingleXmlLoadsAreFoundAgainByName) {
    app.writeText("textures/ColoringBookTexture/x1/Sticker_Big.xml",
                  "<TextureAtlas><SubTexture name=\"a\"/></TextureAtlas>");
    app.writeText("textures/ColoringBookTexture/x1/Interface.xml", "<TextureAtlas/>");
    std::vector<std::string> found;
    // Builds a callback that ignores the document it is handed and looks it up by name instead, so
    // the document must already be findable while its own callback runs. `name` is captured by
    // copy because the parameter is gone by the time the callback is called.
    auto check = [&](const std::string& name) {
        return [&found, name](std::shared_ptr<pugi::xml_document>) {
            auto doc = assets::LoadBatch::findXml(name);
            found.push_back(doc ? doc->document_element().name() + std::string(":") + name
                                : "none");
        };
    };
    // The returned handles must be kept: a document can be found only as long as its load exists.
    auto big = assets::LoadBatch::loadXml("textures/ColoringBookTexture/x1/Sticker_Big.xml",
                                          "Sticker_Big", check("Sticker_Big"));
    auto ui = assets::LoadBatch::loadXml("textures/ColoringBookTexture/x1/Interface.xml",
                                         "Interface", check("Interface"));
    ASSERT_TRUE(runUntil([&] { return big->complete() && ui->complete(); }));
    std::sort(found.begin(), found.end());  // separate loads end in no fixed order
    EXPECT_EQ(found,
              (std::vector<std::string>{"TextureAtlas:Interface", "TextureAtlas:Sticker_Big"}));
    EXPECT_EQ(assets::LoadBatch::findXml("Sticker_Big")
                  ->child("TextureAtlas")
                  .child("SubTexture")
                  .attribute("name")
                  .value(),
              std::string("a"));
    big.reset();
    EXPECT_EQ(assets::LoadBatch::findXml("Sticker_Big"), nullptr)
        << "found only while its load lives";
    // Here the handle is still held, so it is dispose() itself that makes the name unknown.
    ui->dispose();
    EXPECT_EQ(assets::LoadBatch::findXml("Interface"), nullptr);
}

}  // namespace
