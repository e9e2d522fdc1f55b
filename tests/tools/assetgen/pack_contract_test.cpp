// The names the application looks up (app/asset_names.txt) against the generated asset pack, and
// the checker itself against small packs made here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/require_pack.h"
#include "tools/assetgen/check/pack_check.h"

namespace fs = std::filesystem;
using assetcheck::checkPack;
using assetcheck::parseList;

namespace {

std::string readFile(const fs::path& path) {
    // A file that cannot be opened gives an empty string, not an error, so callers must check for
    // that themselves.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

fs::path packDir() {
    // An explicit pack folder wins over the build folder, and a variable set to an empty string
    // counts as unset. With neither variable there is an empty path, which the tests treat as no
    // pack.
    if (const char* p = std::getenv("VARDEL2_PACK_DIR"); p && *p) return p;
    if (const char* b = std::getenv("VARDEL2_BUILD_DIR")) return fs::path(b) / "pack";
    return {};
}

std::vector<std::string> check(const fs::path& pack, const std::string& list) {
    std::vector<std::string> errors;
    auto expected = parseList(list, errors);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return checkPack(pack.string(), expected);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(PackContract, EveryNameTheApplicationLooksUpIsInThePack) {
    const fs::path pack = packDir();
    if (pack.empty() || !fs::is_directory(pack))
        VARDEL2_SKIP_WITHOUT_PACK("no asset pack at " + pack.string() + " (VARDEL2_ASSETS off?)");
    const fs::path listPath = fs::path(std::getenv("VARDEL2_SOURCE_DIR")) / "app/asset_names.txt";
    std::vector<std::string> errors;
    const auto expected = parseList(readFile(listPath), errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    // An unreadable or empty list would otherwise pass, because checkPack would have no name to
    // miss.
    ASSERT_FALSE(expected.empty());
    const auto problems = checkPack(pack.string(), expected);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A small pack with one of everything, to show that each kind of absence is caught.
class SmallPack : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Clearing the folder first removes what an interrupted run with the same id may
        // have left.
        root_ = fs::temp_directory_path() / ("pack_contract_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        writeFile(root_ / "textures/1x/menu/BG.png", "png");
        writeFile(root_ / "textures/1x/menu/menu.png", "png");
        // Story and star_01 exist only as entries of this atlas, not as picture files, so finding
        // them proves that the XML is read.
        writeFile(root_ / "textures/1x/menu/menu.xml",
                  "<TextureAtlas imagePath=\"menu.png\"><SubTexture name=\"Story\" x=\"0\" y=\"0\" "
                  "width=\"4\" "
                  "height=\"4\"/><SubTexture name=\"star_01\" x=\"0\" y=\"0\" width=\"4\" "
                  "height=\"4\"/></TextureAtlas>");
        writeFile(root_ / "textures/1x/Help/Help.jpg", "jpg");
        writeFile(root_ / "audio/menu/story button.mp3", "mp3");
        // The description names its page image, and the emitter further down names its texture.
        // These references let a test delete the image alone and expect the checker to follow the
        // link.
        writeFile(root_ / "fonts/Vardel2FONT.fnt",
                  "<font><info face=\"Vardel2FONT\" size=\"100\"/><pages><page id=\"0\" "
                  "file=\"Vardel2FONT.png\"/></pages>"
                  "<chars count=\"1\"><char id=\"65\"/></chars></font>");
        writeFile(root_ / "fonts/Vardel2FONT.png", "png");
        writeFile(root_ / "particles/Sparkle.pex",
                  "<particleEmitterConfig><texture "
                  "name=\"SparkleTexture.png\"/></particleEmitterConfig>");
        writeFile(root_ / "particles/SparkleTexture.png", "png");
    }
    // GoogleTest calls this even after a fatal failure in the test body, so the folder does not
    // outlive a failed test.
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(SmallPack, FindsFilesAtlasEntriesFramesFontsAndEmitters) {
    // Each line is a folder, a kind and a name that runs to the end of the line, so "story button"
    // needs no quotes. The three picture lines cover a PNG file, an atlas entry and a JPEG file.
    // For frames the name is a prefix, here matched by star_01, while the kind "file" takes a name
    // with its extension.
    const auto problems = check(root_,
                                "# a comment\n"
                                "textures/1x/menu picture BG\n"
                                "textures/1x/menu picture Story\n"
                                "textures/1x/menu frames star_\n"
                                "textures/1x/Help picture Help\n"
                                "audio/menu sound story button\n"
                                "fonts font Vardel2FONT\n"
                                "particles particles Sparkle\n"
                                "particles file SparkleTexture.png\n");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(SmallPack, ReportsEachMissingName) {
    struct Case {
        const char* line;
        const char* expectedProblem;
    };
    // Some names are near misses on purpose. "story" must not be satisfied by "story button.mp3",
    // nor "star2_" by star_01, so loosening the matching breaks these cases.
    const Case cases[] = {
        {"textures/1x/menu picture Story_Over", "textures/1x/menu picture Story_Over: missing"},
        {"textures/1x/Global picture loading", "textures/1x/Global picture loading: missing"},
        {"textures/1x/menu frames star2_", "no picture begins with it"},
        {"audio/menu sound story", "audio/menu sound story: missing"},
        {"fonts font OtherFONT", "no bitmap font with this face"},
        {"particles particles Smoke", "particles particles Smoke: missing"},
        {"particles file Smoke.png", "particles file Smoke.png: missing"},
        {"textures/1x/menu xml menu2", "textures/1x/menu xml menu2: missing"},
    };
    for (const auto& c : cases) {
        const auto problems = check(root_, std::string(c.line) + "\n");
        // Exactly one problem for one bad line: a second message for the same cause would fail
        // too. Being fatal, the check also protects the index on the next line and ends the loop
        // at the first wrong count.
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_NE(problems[0].find(c.expectedProblem), std::string::npos) << problems[0];
    }
}

TEST_F(SmallPack, ReportsBrokenFontsAtlasesAndEmitters) {
    // Only the images go; the font description, atlas XML and emitter that refer to them stay, so
    // each name is still found and the fault lies one step further on.
    fs::remove(root_ / "fonts/Vardel2FONT.png");
    fs::remove(root_ / "textures/1x/menu/menu.png");
    fs::remove(root_ / "particles/SparkleTexture.png");
    const auto problems = check(
        root_,
        "fonts font Vardel2FONT\ntextures/1x/menu picture Story\nparticles particles Sparkle\n");
    // All three messages are looked for in the result of one call, so the checker must carry on
    // after the first problem it meets.
    const std::string all = joined(problems);
    EXPECT_NE(all.find("page \"Vardel2FONT.png\" is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("atlas page \"menu.png\" is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("texture \"SparkleTexture.png\" is missing"), std::string::npos) << all;
}

TEST(PackContractList, RejectsMalformedLines) {
    std::vector<std::string> errors;
    const auto expected = parseList(
        "textures/1x/menu picture\n"                     // no name
        "textures/1x/menu colour Story\n"                // unknown kind
        "../outside picture Story\n"                     // leaves the pack
        "audio/menu sound  story button  \n"             // fine: spaces inside and around the name
        "\"textures/1x/Ship PNGs\" picture BOAT_DECK\n"  // fine: a quoted folder with a space
        "\"textures/1x/Ship PNGs picture BOAT_DECK\n"    // an unclosed quote
        ,
        errors);
    // Four of the six lines are bad and two are good: a bad line is reported without stopping the
    // parse, and it adds no entry.
    EXPECT_EQ(errors.size(), 4u);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].name, "story button");
    // Line numbers start at 1 and count rejected lines too, so the first accepted entry reports 4
    // and a message can point into the list.
    EXPECT_EQ(expected[0].line, 4);
    // The quotes are removed and the space inside them stays part of the folder.
    EXPECT_EQ(expected[1].folder, "textures/1x/Ship PNGs");
    EXPECT_EQ(expected[1].kind, "picture");
    EXPECT_EQ(expected[1].name, "BOAT_DECK");
}

TEST(PackContractList, TheApplicationListFailsWhenANameIsMissingFromThePack) {
    const fs::path pack = packDir();
    if (pack.empty() || !fs::is_directory(pack)) VARDEL2_SKIP_WITHOUT_PACK("no asset pack");
    // A temporary list: the real first entry plus a name nobody generates.
    const auto problems = check(
        pack, "textures/1x/Global picture loading\ntextures/1x/Global picture NoSuchPicture\n");
    // One problem, not two, also shows that the first name was found, so the failure comes from
    // the invented name and not from an unusable pack.
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_NE(problems[0].find("NoSuchPicture: missing"), std::string::npos);
}
