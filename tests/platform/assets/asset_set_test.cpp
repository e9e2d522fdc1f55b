/*
 * Drives assets::AssetSet through whole loads: each test writes small files into a temporary
 * application folder, enqueues them, starts the queue and runs frames until the last progress
 * report is 1.0. Reports gather in the fixture, and what the set then returns is checked by name,
 * along with the recorded log. Work goes on only while frames run, so tests that expect silence
 * also run extra frames before checking that nothing more was reported.
 */
#include "platform/assets/asset_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/assets/asset_fixture.h"
#include "tests/platform/net/loopback_server.h"

#if __has_include("platform/gpu/bitmap_font.h")
#include "platform/gpu/bitmap_font.h"
#define HAS_BITMAP_FONTS 1
#endif

namespace {

using testsupport::AssetFolders;

// A short WAV file: 16-bit mono PCM at 22050 Hz.
std::vector<std::uint8_t> wav(int samples) {
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian, so the low byte goes first; put16 below does the same.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Takes exactly four characters, which is why "fmt " needs its trailing space.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    std::uint32_t data = static_cast<std::uint32_t>(samples) * 2;
    tag("RIFF");
    // The RIFF size counts everything after its own field: 36 bytes of headers and the samples.
    // For 100 samples that is 236, in a file of 244 bytes.
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    // Bytes per second: 22050 samples of two bytes each. It has to agree with the rate above and
    // the block size below.
    put32(44100);
    put16(2);
    put16(16);
    tag("data");
    put32(data);
    // A sawtooth repeating every 50 samples; its peak, 49 * 400 = 19600, fits a signed 16-bit
    // sample.
    for (int i = 0; i < samples; ++i) put16(static_cast<std::uint16_t>((i % 50) * 400));
    return out;
}

// GoogleTest builds a new fixture for each test, so the folders, the log and the reports start out
// empty.
class AssetSetTest : public ::testing::Test, public AssetFolders {
  protected:
    std::vector<double> reports;
    // Looks at the last report only. A test that loads a second time must clear the reports first,
    // or the old 1.0 would end the wait before the new load has done anything.
    bool loaded() const { return !reports.empty() && reports.back() == 1.0; }

    void load(assets::AssetSet& set) {
        set.loadQueue([this](double r) { reports.push_back(r); });
        ASSERT_TRUE(runUntil([&] { return loaded(); }));
    }
};

TEST_F(AssetSetTest, ProgressRisesAsFilesFinishAndEndsWithOneExactlyOnceEvenWhenFilesFail) {
    png("textures/1x/Global/a.png", 4, 4);
    png("textures/1x/Global/b.png", 4, 4);
    app.writeText("textures/1x/Global/broken.png", "not a picture");
    app.writeText("textures/1x/Global/c.xml", "<c/>");
    app.writeText("textures/1x/Global/bad.xml", "<c>");
    assets::AssetSet set;
    set.enqueue("textures/1x/Global");
    set.enqueue("textures/1x/Global/missing.png");
    // Five files from the folder and the missing one. A missing file is accepted into the queue
    // and fails during the load, unlike a missing folder, which enqueue() turns away.
    ASSERT_EQ(set.queueLength(), 6u);
    set.loadQueue([this](double r) { reports.push_back(r); });
    EXPECT_TRUE(reports.empty()) << "nothing is reported inside loadQueue()";
    ASSERT_TRUE(runUntil([&] { return loaded(); }));
    // A second 1.0 on a later frame would show up here.
    runFrames(5);
    // Failed files count as finished, so three good and three bad ones still give six steps. The
    // doubles are compared exactly: finished / total matches, while a running sum of rounded
    // sixths might not.
    EXPECT_EQ(reports, (std::vector<double>{1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1.0}));
    EXPECT_TRUE(set.getTexture("a") && set.getTexture("b") && set.getXml("c"));
    EXPECT_FALSE(set.getTexture("broken"));
    EXPECT_FALSE(set.getXml("bad"));
    EXPECT_TRUE(log.hasError("broken.png"));
    EXPECT_TRUE(log.hasError("bad.xml"));
    EXPECT_TRUE(log.hasError("missing.png"));
    EXPECT_FALSE(set.isLoading());
}

TEST_F(AssetSetTest, AnEmptyQueueReportsOneOnceOnALaterFrame) {
    assets::AssetSet set;
    set.loadQueue([this](double r) { reports.push_back(r); });
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(runUntil([&] { return loaded(); }));
    runFrames(5);
    EXPECT_EQ(reports, (std::vector<double>{1.0}));
}

// Four files called "loading" share one base name and must not displace each other, since each
// kind has its own names. Subfolders are searched too, but do not become part of a name.
TEST_F(AssetSetTest, NamesAreFileNamesKeptApartPerKind) {
    const std::string dir = "textures/1x/menu/";
    png(dir + "loading.png", 8, 6);
    app.writeText(dir + "loading.xml", "<Level/>");
    app.writeBytes(dir + "loading.wav", wav(2205));
    app.writeText(dir + "loading.json", R"({"armature": []})");
    app.writeText(dir + "sub/folder/Level_1.xml", "<Tiles><tile/></Tiles>");
    app.writeText(dir + "MoreAppsSparkle.pex", "<particleEmitterConfig/>");
    app.writeText(dir + "notes.txt", "ignored");
    assets::AssetSet set(1, false);
    set.enqueue(dir);
    load(set);
    ASSERT_TRUE(set.getTexture("loading"));
    EXPECT_EQ(set.getTexture("loading")->width(), 8);
    EXPECT_EQ(set.getXml("loading")->document_element().name(), std::string("Level"));
    ASSERT_TRUE(set.getSound("loading"));
    // 2205 samples at 22050 Hz last 100 ms; the tolerance leaves room for rounding in the decoder.
    EXPECT_NEAR(set.getSound("loading")->lengthMs(), 100, 2);
    EXPECT_TRUE(set.getObject("loading")->contains("armature"));
    EXPECT_EQ(set.getXml("Level_1")->child("Tiles").child("tile").type(), pugi::node_element);
    // A .pex file is kept as XML, while the .txt file is passed over without an error.
    EXPECT_TRUE(set.getXml("MoreAppsSparkle"));
    EXPECT_FALSE(set.getXml("notes"));
    EXPECT_FALSE(set.getTexture("Level_1"));
    EXPECT_EQ(log.errorCount(), 0);
}

// Covers both forms of description, XML for HUD and JSON for Sheet. Once paired, the entries
// become textures under their own names, and the picture and its XML are no longer found as
// separate assets.
TEST_F(AssetSetTest, APictureWithAnAtlasOfTheSameNameBecomesNamedTextures) {
    const std::string dir = "textures/1x/DragonRacer/";
    png(dir + "HUD.png", 64, 32, 4);
    app.writeText(dir + "HUD.xml",
                  "<TextureAtlas imagePath=\"HUD.png\">"
                  "<SubTexture name=\"Impact_0002\" x=\"16\" y=\"0\" width=\"16\" height=\"16\"/>"
                  "<SubTexture name=\"Impact_0001\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>"
                  "<SubTexture name=\"impact_0003\" x=\"32\" y=\"0\" width=\"16\" height=\"16\"/>"
                  "<SubTexture name=\"Score_Holder\" x=\"0\" y=\"16\" width=\"64\" height=\"16\"/>"
                  "</TextureAtlas>");
    png(dir + "Sheet.png", 20, 20, 5);
    app.writeText(dir + "Sheet.json", R"({"imagePath": "Sheet.png", "SubTexture": [
        {"name": "Sheep", "x": 0, "y": 0, "width": 10, "height": 10}]})");
    png(dir + "Impact_0000.png", 16, 16);
    assets::AssetSet set;
    set.enqueue(dir);
    load(set);
    ASSERT_TRUE(set.getTextureAtlas("HUD"));
    EXPECT_FALSE(set.getTexture("HUD")) << "the atlas picture is not a texture of its own";
    EXPECT_FALSE(set.getXml("HUD"));
    EXPECT_EQ(set.getTexture("Score_Holder")->width(), 64);
    EXPECT_EQ(set.getTexture("Sheep")->width(), 10);
    EXPECT_TRUE(set.getTextureAtlas("Sheet"));
    // Names come back sorted, not in file order: the XML lists 0002 before 0001. Loose pictures
    // and atlas entries are mixed, and the prefix is case-sensitive, so impact_0003 is left out.
    EXPECT_EQ(set.getTextureNames("Impact_"),
              (std::vector<std::string>{"Impact_0000", "Impact_0001", "Impact_0002"}));
    EXPECT_EQ(set.getTextureNames("impact_"), (std::vector<std::string>{"impact_0003"}));
    auto frames = set.getTextures("Impact_");
    ASSERT_EQ(frames.size(), 3u);
    // Index 0 is the loose picture Impact_0000, so indices 1 and 2 are the atlas entries at x 0
    // and 16.
    EXPECT_EQ(frames[1]->region().x, 0);
    EXPECT_EQ(frames[2]->region().x, 16);
}

#ifdef HAS_BITMAP_FONTS
TEST_F(AssetSetTest, ABitmapFontIsRegisteredUnderItsFaceAndKeptAsXml) {
    png("fonts/Vardel2FONT.png", 32, 32);
    app.writeText(
        "fonts/Vardel2FONT.fnt",
        "<font><info face=\"Vardel2FONT\" size=\"32\"/><common lineHeight=\"32\" base=\"26\"/>"
        "<pages><page id=\"0\" file=\"Vardel2FONT.png\"/></pages>"
        "<chars count=\"1\"><char id=\"49\" x=\"0\" y=\"0\" width=\"16\" height=\"30\" "
        "xoffset=\"0\" "
        "yoffset=\"0\" xadvance=\"18\" page=\"0\"/></chars></font>");
    assets::AssetSet set;
    set.enqueue("fonts");
    load(set);
    EXPECT_TRUE(set.getXml("Vardel2FONT"));
    auto font = gpu::FontRegistry::bitmapFont("Vardel2FONT");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->getChar(49));
    // The registry is reached through static calls, not through the set, so the font is removed
    // here to keep it from later tests.
    gpu::FontRegistry::clear();
}
#endif

TEST_F(AssetSetTest, LoadingANameAgainReplacesIt) {
    png("one/a.png", 2, 2);
    png("two/a.png", 4, 4);
    app.writeBytes("two/a.wav", wav(100));
    assets::AssetSet set;
    set.enqueue("one");
    load(set);
    // This second reference keeps the 2 pixel wide texture alive after the set replaces its own
    // entry.
    auto first = set.getTexture("a");
    reports.clear();
    set.enqueue("two/a.png");
    set.enqueue("two/a.wav");
    load(set);
    EXPECT_EQ(set.getTexture("a")->width(), 4);
    EXPECT_EQ(first->width(), 2) << "a texture still held elsewhere lives on";
    EXPECT_TRUE(set.getSound("a"));
}

TEST_F(AssetSetTest, PurgeEmptiesTheSetWhichCanBeFilledAgain) {
    png("audio/x.png", 2, 2);
    app.writeBytes("audio/tap to continue.wav", wav(100));
    assets::AssetSet set;
    set.enqueue("audio");
    load(set);
    auto sound = set.getSound("tap to continue");
    ASSERT_TRUE(sound);
    set.purge();
    EXPECT_FALSE(set.getTexture("x"));
    EXPECT_FALSE(set.getSound("tap to continue"));
    EXPECT_GT(sound->frames(), 0) << "a sound still held (playing) is not freed";
    // Purged during a load: the load is dropped and never reports.
    reports.clear();
    set.enqueue("audio");
    set.loadQueue([this](double r) { reports.push_back(r); });
    // No frame has run since loadQueue(), so the purge must drop a load that has been started but
    // has reported nothing.
    set.purge();
    EXPECT_EQ(set.queueLength(), 0u);
    runFrames(30);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(set.getTexture("x"));
    // And it loads again.
    set.enqueue("audio");
    load(set);
    EXPECT_TRUE(set.getTexture("x"));
    EXPECT_TRUE(set.getSound("tap to continue"));
}

// Cancels at three moments: before the first frame, inside a report, and by destroying the set
// inside a report. The same set is filled again after dispose(), so disposing must leave it
// usable.
TEST_F(AssetSetTest, DisposingDuringALoadCancelsIt) {
    for (int i = 0; i < 12; ++i) png("many/p" + std::to_string(i) + ".png", 128, 128, i);
    auto set = std::make_unique<assets::AssetSet>();
    // Disposed at once, before any frame.
    set->enqueue("many");
    set->loadQueue([this](double r) { reports.push_back(r); });
    set->dispose();
    runFrames(30);
    EXPECT_TRUE(reports.empty());
    // Disposed at the first report, with eleven files still to come.
    set->enqueue("many");
    set->loadQueue([&](double r) {
        reports.push_back(r);
        set->dispose();
    });
    ASSERT_TRUE(runUntil([&] { return !reports.empty(); }));
    runFrames(30);
    // Exactly one report of twelve: files already being worked on when dispose() ran must not
    // report or add textures afterwards.
    EXPECT_EQ(reports, (std::vector<double>{1.0 / 12}));
    EXPECT_FALSE(set->isLoading());
    EXPECT_FALSE(set->getTexture("p0"));
    // The set destroyed from inside its own progress report.
    reports.clear();
    set->enqueue("many");
    set->loadQueue([&](double r) {
        reports.push_back(r);
        // The report is recorded before this call because the set is gone after it; the load must
        // then stop without touching the set again.
        set.reset();
    });
    ASSERT_TRUE(runUntil([&] { return !set; }));
    runFrames(30);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AssetSetTest, FilesInPrivateStorageAndUrlsCanBeEnqueued) {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    testsupport::LoopbackServer server;
    auto bytes = core::encodePng(testsupport::pattern(3, 3, 1));
    server.route("/icons/promo_icon.png?v=2",
                 testsupport::LoopbackServer::ok(std::string(bytes.begin(), bytes.end())));
    storage.writeBytes("Dimbletots_Page_1.png", core::encodePng(testsupport::pattern(5, 5, 2)));
    assets::AssetSet set;
    // The query is not part of the name: "promo_icon.png?v=2" is found as "promo_icon".
    set.enqueue(server.url("/icons/promo_icon.png?v=2"));
    set.enqueue("app-storage:/Dimbletots_Page_1.png");
    load(set);
    ASSERT_TRUE(set.getTexture("promo_icon"));
    // PNG is lossless and the pattern fully opaque, so the pixels must come back byte for byte.
    EXPECT_EQ(set.getTexture("promo_icon")->copyPixels().rgba, testsupport::pattern(3, 3, 1).rgba);
    EXPECT_EQ(set.getTexture("Dimbletots_Page_1")->width(), 5);
}

// The folder is looked up inside enqueue(), so the error is there without a load or a single
// frame. The other folder is still queued, leaving a length of 1.
TEST_F(AssetSetTest, AMissingFolderIsAnErrorNamingIt) {
    png("textures/1x/Global/a.png", 4, 4);
    assets::AssetSet set;
    set.enqueue("textures/1x/Menu");
    set.enqueue("textures/1x/Global");
    EXPECT_EQ(set.queueLength(), 1u);
    EXPECT_TRUE(log.hasError("has no folder 'textures/1x/Menu'"));
    EXPECT_TRUE(log.hasError((temp.path() / "app").string()));
    EXPECT_EQ(log.errorCount(), 1);
}

// Tries steps to a parent folder, also after a valid first folder and behind the storage prefix,
// as well as absolute paths and unsupported schemes. None may reach the queue.
TEST_F(AssetSetTest, AddressesThatLeaveTheirFolderAreRefused) {
    assets::AssetSet set;
    for (const char* a : {"../outside", "/etc", "textures/../../x.png", "ftp://example.com/a.png",
                          "app-storage:/../x.png", "file:///etc/passwd.png"}) {
        set.enqueue(a);
    }
    EXPECT_EQ(set.queueLength(), 0u);
    EXPECT_TRUE(log.hasError("refused"));
}

}  // namespace

namespace {

// Keeps only warnings, in the order logged, so errors from enqueueing do not disturb an exact
// comparison.
std::vector<std::string> warningsIn(const testsupport::LogRecorder& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == core::LogLevel::Warning) out.push_back(line.text);
    return out;
}

TEST_F(AssetSetTest, AMissingTextureAtlasEntryOrSoundIsOneWarningNamingTheSet) {
    const std::string dir = "textures/1x/Misses/";
    png(dir + "Board.png", 32, 16, 2);
    app.writeText(dir + "Board.xml",
                  "<TextureAtlas imagePath=\"Board.png\">"
                  "<SubTexture name=\"Tab\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>"
                  "</TextureAtlas>");
    assets::AssetSet named;
    named.setName("Board");
    named.enqueue(dir);
    load(named);
    ASSERT_TRUE(named.getTexture("Tab"));  // an atlas entry
    EXPECT_TRUE(named.hasTexture("Tab"));
    EXPECT_FALSE(named.hasTexture("Knob"));  // asking is not a miss
    EXPECT_TRUE(warningsIn(log).empty());

    EXPECT_FALSE(named.getTexture("Knob"));
    EXPECT_FALSE(named.getTexture("Knob"));  // once per name and set
    EXPECT_FALSE(named.getSound("click"));
    EXPECT_FALSE(named.getTextureAtlas("Menu"));
    assets::AssetSet unnamed;
    // Neither folder exists, so only errors are logged here, which warningsIn() skips. The
    // addresses are still remembered and stand in for the name the set lacks.
    unnamed.enqueue("audio/Extra");
    unnamed.enqueue("textures/1x/Extra");
    EXPECT_FALSE(unnamed.getTexture("Knob"));
    // Five misses give four warnings: the repeated "Knob" is silent in the first set, but the
    // second set keeps its own record and warns again.
    EXPECT_EQ(warningsIn(log),
              (std::vector<std::string>{
                  "assets: no texture \"Knob\" in the set \"Board\"",
                  "assets: no sound \"click\" in the set \"Board\"",
                  "assets: no atlas \"Menu\" in the set \"Board\"",
                  "assets: no texture \"Knob\" in the set of audio/Extra, textures/1x/Extra"}));
}

}  // namespace
