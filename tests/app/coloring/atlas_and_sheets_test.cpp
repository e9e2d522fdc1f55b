// The picture-sheet loader: its atlas table, its completion held until every atlas has been
// read, its lookup order, its empty pictures and its purge; and the page's visible band.
#include <gtest/gtest.h>

#include <map>

#include "builtin/builtin.h"
#include "common/DeviceInfo.h"
#include "platform/assets/xml.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/text/text.h"
#include "scenes/ColoringBook/ColoringGeometry.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Sticker_Scroll.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"
#include "scenes/ColoringBook/TextureAtlasTable.h"

namespace {

// Text that does not parse gives an empty table, so a case that expects rows then fails on the
// count.
std::vector<AtlasEntry> tableOf(const std::string& xml) {
    auto document = assets::parseXml(xml);
    if (!document) return {};
    return ReadAtlasTable(*document);
}

struct Row {
    const char* name;
    int x, y, w, h;
};

// Compares in order, since the table must keep the order of the file. The size is asserted first
// because the loop indexes both lists.
void expectTable(const std::vector<AtlasEntry>& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(table[i].name, rows[i].name);
        ASSERT_TRUE(table[i].rectangle);
        EXPECT_EQ(table[i].rectangle->x, rows[i].x);
        EXPECT_EQ(table[i].rectangle->y, rows[i].y);
        EXPECT_EQ(table[i].rectangle->width, rows[i].w);
        EXPECT_EQ(table[i].rectangle->height, rows[i].h);
    }
}

// Attributes are found by name in the parsed XML, so their order, extra ones and a name such as
// "x=width=" make no difference. A missing attribute drops the entry, while one that is present
// but unreadable counts as 0: "12px" gives 0 and " 9 " gives 9. Fractions are cut toward zero, so
// -3.9 becomes -3 and not -4.
TEST(AtlasTable, ReadsTheFiveAttributesWhateverElseTheFileHolds) {
    const struct {
        const char* what;
        const char* xml;
        std::vector<Row> rows;
    } cases[] = {
        {"plain",
         R"(<TextureAtlas imagePath="a.png"><SubTexture name="A" x="1" y="2" width="3" height="4"/></TextureAtlas>)",
         {{"A", 1, 2, 3, 4}}},
        {"trim and rotation after height",
         R"(<TextureAtlas><SubTexture name="B" x="10" y="20" width="30" height="40" frameX="-2" frameY="-3" frameWidth="34" frameHeight="46" rotated="true"/></TextureAtlas>)",
         {{"B", 10, 20, 30, 40}}},
        {"attributes in another order",
         R"(<TextureAtlas><S height="4" width="3" y="2" x="1" name="C"/></TextureAtlas>)",
         {{"C", 1, 2, 3, 4}}},
        {"fractions cut toward zero",
         R"(<TextureAtlas><S name="D" x="12.7" y="-3.9" width="5.99" height="7.5"/></TextureAtlas>)",
         {{"D", 12, -3, 5, 7}}},
        {"values that are not numbers read 0",
         R"(<TextureAtlas><S name="E" x="abc" y="" width="12px" height=" 9 "/></TextureAtlas>)",
         {{"E", 0, 0, 0, 9}}},
        {"entries missing an attribute are skipped",
         R"(<TextureAtlas><S name="F" x="1" y="2" width="3"/><S x="1" y="2" width="3" height="4"/><S name="G" x="5" y="6" width="7" height="8"/></TextureAtlas>)",
         {{"G", 5, 6, 7, 8}}},
        {"comments and a declaration",
         "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<TextureAtlas>\n  <!-- x=\"99\" -->\n  "
         "<SubTexture name=\"H\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>\n</TextureAtlas>",
         {{"H", 1, 1, 2, 2}}},
        {"another root name",
         R"(<Atlas><Image name="I" x="3" y="4" width="5" height="6"/></Atlas>)",
         {{"I", 3, 4, 5, 6}}},
        {"an empty root", "<TextureAtlas/>", {}},
        {"a zero by zero entry",
         R"(<TextureAtlas><S name="J" x="0" y="0" width="0" height="0"/></TextureAtlas>)",
         {{"J", 0, 0, 0, 0}}},
        {"a name holding the other attribute names",
         R"(<TextureAtlas><S name="x=width=" x="1" y="2" width="3" height="4"/></TextureAtlas>)",
         {{"x=width=", 1, 2, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectTable(tableOf(c.xml), c.rows);
    }
}

TEST(AtlasTable, AnEmptyFileGivesNoDocumentAndNoNames) {
    // ReadAtlasTable takes a reference, so a caller has to check for this null before passing the
    // document on.
    EXPECT_EQ(assets::parseXml(""), nullptr);
    pugi::xml_document empty;
    EXPECT_TRUE(ReadAtlasTable(empty).empty());
}

// A loader whose loads end only when the test says so.
class FakeLoader : public SheetLoader {
  public:
    // Cancelling only sets a mark. The finish methods look at it and deliver nothing for a
    // cancelled load.
    struct Pending : Load {
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };
    // One request for a batch of pictures. deliver is called with a picture's index in addresses,
    // and complete once after the last, whether or not all of them came.
    struct PictureLoad {
        std::vector<std::string> addresses;
        PictureDelivery deliver;
        std::function<void()> complete;
        std::shared_ptr<Pending> handle;
    };
    struct XmlLoad {
        std::string address;
        XmlDone done;
        std::shared_ptr<Pending> handle;
    };

    // Only stores the request and hands back its handle; nothing is delivered during the call, so
    // a test can choose the order in which loads end.
    std::shared_ptr<Load> loadPictures(std::vector<std::string> addresses, PictureDelivery deliver,
                                       std::function<void()> complete) override {
        pictures.push_back({std::move(addresses), std::move(deliver), std::move(complete),
                            std::make_shared<Pending>()});
        return pictures.back().handle;
    }
    std::shared_ptr<Load> loadXml(std::string address, std::string, XmlDone done) override {
        xmls.push_back({std::move(address), std::move(done), std::make_shared<Pending>()});
        return xmls.back().handle;
    }

    // Ends the picture load: every picture a w x h block of one colour.
    void finishPictures(std::size_t load, int w, int h, std::uint32_t rgba) {
        auto& l = pictures.at(load);
        if (l.handle->cancelled) return;
        for (std::size_t i = 0; i < l.addresses.size(); ++i) {
            auto image = std::make_shared<core::Image>(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = image->pixel(x, y);
                    p[0] = std::uint8_t(rgba >> 24), p[1] = std::uint8_t(rgba >> 16);
                    p[2] = std::uint8_t(rgba >> 8), p[3] = std::uint8_t(rgba);
                }
            l.deliver(i, image);
        }
        // Copied before the call, because a callback that starts another load would grow the
        // vector and could move this function while it runs.
        auto complete = l.complete;
        complete();
    }
    // An empty text stands for a failed read and passes a null document on.
    void finishXml(std::size_t load, const std::string& text) {
        auto& l = xmls.at(load);
        if (l.handle->cancelled) return;
        auto done = l.done;
        done(text.empty() ? nullptr : assets::parseXml(text));
    }

    // Requests stay in the order they were made, also after they end, so a test can address them
    // by index and count them.
    std::vector<PictureLoad> pictures;
    std::vector<XmlLoad> xmls;
};

class Sheets : public ::testing::Test {
  protected:
    // Declared before the manager, since members are built in this order and the manager is given
    // this loader.
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    int callbacks = 0;
    External_PNG_Sheet_Manager manager{"textures/ColoringBookTexture/x1/", [this] { ++callbacks; },
                                       loader};
};

// The third argument of Append_Assets makes the address stand as given, without the base folder.
// The pictures of both sheets go out in one load, the atlases in one load each.
TEST_F(Sheets, AppendsLoadFromTheBaseFolderAndReadTheAtlasOfTheSameName) {
    manager.Append_Assets("Sticker_Big", ".jpg");
    manager.Append_Assets("Other", ".png", true);
    manager.Load_Assets();
    ASSERT_EQ(loader->xmls.size(), 2u);
    EXPECT_EQ(loader->xmls[0].address, "textures/ColoringBookTexture/x1/Sticker_Big.xml");
    EXPECT_EQ(loader->xmls[1].address, "Other.xml");
    ASSERT_EQ(loader->pictures.size(), 1u);
    EXPECT_EQ(
        loader->pictures[0].addresses,
        (std::vector<std::string>{"textures/ColoringBookTexture/x1/Sticker_Big.jpg", "Other.png"}));
}

TEST_F(Sheets, TheCallbackWaitsForASlowAtlas) {
    manager.Append_Assets("A");
    manager.Append_Assets("B");
    manager.Load_Assets();
    EXPECT_TRUE(manager.isLoading);
    loader->finishXml(
        0, R"(<TextureAtlas><S name="one" x="0" y="0" width="2" height="2"/></TextureAtlas>)");
    loader->finishPictures(0, 8, 8, 0xFF0000FF);
    // isLoading follows the pictures alone, so it can be false while the callback is still waiting
    // for an atlas.
    EXPECT_FALSE(manager.isLoading);
    EXPECT_EQ(callbacks, 0) << "the atlas of B is still loading";
    // The names of a sheet can be used as soon as its own atlas is read, before the callback.
    EXPECT_TRUE(manager.Image_Exists("one"));
    loader->finishXml(
        1, R"(<TextureAtlas><S name="two" x="2" y="2" width="4" height="4"/></TextureAtlas>)");
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(manager.Image_Exists("two"));
}

TEST_F(Sheets, AFailedAtlasStillLetsTheCallbackRunWithNoNamesForThatSheet) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    loader->finishPictures(0, 8, 8, 0xFF0000FF);
    EXPECT_EQ(callbacks, 0);
    // A failed atlas must count as finished, or the callback would never come.
    loader->finishXml(0, "");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(manager.Image_Exists("anything"));
    // An unknown name gives an empty sprite and not null, so a caller may use the result without a
    // check.
    EXPECT_EQ(manager.Get_Image("anything")->numChildren(), 0);
}

TEST_F(Sheets, NamesAreServedBySheetOrderThenAtlasOrderAsFreshCopies) {
    manager.Append_Assets("First");
    manager.Append_Assets("Second");
    manager.Load_Assets();
    // The second sheet's atlas ends first on purpose: the lookup must go by the order of the
    // appends, not by the order of arrival.
    loader->finishXml(
        1,
        R"(<TextureAtlas><S name="same" x="0" y="0" width="3" height="3"/><S name="only2" x="1" y="1" width="2" height="2"/></TextureAtlas>)");
    loader->finishXml(
        0,
        R"(<TextureAtlas><S name="same" x="1" y="0" width="5" height="4"/><S name="same" x="0" y="0" width="1" height="1"/></TextureAtlas>)");
    loader->finishPictures(0, 10, 10, 0x11223344);
    ASSERT_EQ(callbacks, 1);
    auto first = manager.Get_Image("same");
    ASSERT_EQ(first->numChildren(), 1);
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(first->getChildAt(0));
    ASSERT_TRUE(bitmap);
    // "same" is in both sheets and twice in the first. The 5 x 4 entry wins, being the first in
    // the first sheet, over the 1 x 1 and the 3 x 3.
    EXPECT_EQ(bitmap->bitmapData()->width(), 5);
    EXPECT_EQ(bitmap->bitmapData()->height(), 4);
    // getPixel32 puts alpha in the highest byte, so the red, green, blue, alpha bytes 11 22 33 44
    // read as 0x44112233.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), 0x44112233u);
    EXPECT_TRUE(bitmap->smoothing());
    // The flag is global and is read when the picture is cut. It is put back straight after, so
    // that later cuts and tests are not changed.
    DeviceInfo::isSlow = true;
    auto plain =
        std::dynamic_pointer_cast<classic::Bitmap>(manager.Get_Image("same")->getChildAt(0));
    DeviceInfo::isSlow = false;
    EXPECT_FALSE(plain->smoothing()) << "no smoothing on a slow device";
    // A copy: changing it leaves the next cut untouched.
    bitmap->bitmapData()->setPixel32(0, 0, 0);
    auto again =
        std::dynamic_pointer_cast<classic::Bitmap>(manager.Get_Image("same")->getChildAt(0));
    EXPECT_EQ(again->bitmapData()->getPixel32(0, 0), 0x44112233u);
    EXPECT_TRUE(manager.Image_Exists("only2"));
}

TEST_F(Sheets, EmptyRectanglesAndMissingPicturesGiveEmptyOrClearPictures) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    loader->finishXml(
        0,
        R"(<TextureAtlas><S name="zero" x="0" y="0" width="0" height="0"/><S name="negative" x="0" y="0" width="-4" height="3"/><S name="beyond" x="6" y="6" width="6" height="6"/></TextureAtlas>)");
    // The picture never arrives: the load completes without it.
    loader->pictures[0].complete();
    ASSERT_EQ(callbacks, 1);
    // The name counts as existing even though its rectangle holds nothing; only the picture cut
    // from it is empty.
    EXPECT_TRUE(manager.Image_Exists("zero"));
    EXPECT_EQ(manager.Get_Image("zero")->numChildren(), 0);
    EXPECT_EQ(manager.Get_Image("negative")->numChildren(), 0);
    // The size comes from the atlas, so without the sheet's picture there is still a 6 x 6 bitmap,
    // fully transparent.
    auto clear = manager.Get_Image("beyond");
    ASSERT_EQ(clear->numChildren(), 1);
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(clear->getChildAt(0));
    EXPECT_EQ(bitmap->bitmapData()->width(), 6);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(3, 3), 0u);
}

TEST_F(Sheets, ASinglePictureSheetIsNamedAfterItsLastPathPart) {
    // The last argument marks a sheet that is one whole picture: no atlas is asked for, and
    // "folder/Whole" is served as "Whole".
    manager.Append_Assets("folder/Whole", ".png", false, true);
    manager.Load_Assets();
    EXPECT_TRUE(loader->xmls.empty());
    loader->finishPictures(0, 7, 5, 0xFFFFFFFF);
    EXPECT_EQ(callbacks, 1);
    auto whole = manager.Get_Image("Whole");
    ASSERT_EQ(whole->numChildren(), 1);
    EXPECT_DOUBLE_EQ(whole->width(), 7);
    EXPECT_DOUBLE_EQ(whole->height(), 5);
}

TEST_F(Sheets, AppendsAndLoadsDuringALoadAreDropped) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    // An append during a load is dropped and not queued. "Late" does not turn up in the next load
    // either, as the empty address list at the end shows.
    manager.Append_Assets("Late");
    manager.Load_Assets();
    EXPECT_EQ(loader->pictures.size(), 1u);
    EXPECT_EQ(loader->xmls.size(), 1u);
    loader->finishXml(0, "<TextureAtlas/>");
    loader->finishPictures(0, 2, 2, 0xFFFFFFFF);
    manager.Load_Assets();  // nothing new appended: an empty load
    ASSERT_EQ(loader->pictures.size(), 2u);
    EXPECT_TRUE(loader->pictures[1].addresses.empty());
}

TEST_F(Sheets, PurgeCancelsTheLoadsKeepsHandedOutPicturesAndForgetsTheNames) {
    manager.Append_Assets("A");
    manager.Append_Assets("B");
    manager.Load_Assets();
    loader->finishXml(
        0, R"(<TextureAtlas><S name="a" x="0" y="0" width="2" height="2"/></TextureAtlas>)");
    // Taken before the sheet's picture has arrived, so this is a clear bitmap, but it belongs to
    // the caller and must outlive the purge.
    auto handedOut = manager.Get_Image("a");
    manager.Purge_Assets();
    EXPECT_TRUE(loader->pictures[0].handle->cancelled);
    // Only the atlas of B is checked, because that of A had already ended.
    EXPECT_TRUE(loader->xmls[1].handle->cancelled);
    EXPECT_FALSE(manager.Image_Exists("a"));
    EXPECT_EQ(manager.Get_Image("a")->numChildren(), 0);
    EXPECT_EQ(handedOut->numChildren(), 1);
    EXPECT_FALSE(manager.isLoading);
    // A purge is not a completion, so the callback must not run for it.
    EXPECT_EQ(callbacks, 0);
}

TEST_F(Sheets, KillMeCancelsTheLoadsAndEndsTheManagersUse) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    manager.Kill_Me();
    EXPECT_TRUE(loader->pictures[0].handle->cancelled);
    EXPECT_TRUE(loader->xmls[0].handle->cancelled);
    // After Kill_Me both calls do nothing; the loader still holds only the first request.
    manager.Append_Assets("B");
    manager.Load_Assets();
    EXPECT_EQ(loader->pictures.size(), 1u);
}

// Stickers are taken by number from 1 up to the first gap, so a sheet with only Sticker_Small_2
// gives a strip of none.
TEST_F(Sheets, WithoutTheFirstStickerTheStickerStripIsEmptyAndNeverHit) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    loader->finishXml(
        0,
        R"(<TextureAtlas><S name="BH_Mask" x="0" y="0" width="60" height="20"/><S name="Sticker_Small_2" x="0" y="0" width="10" height="10"/></TextureAtlas>)");
    loader->finishPictures(0, 64, 64, 0xFFFFFFFF);
    auto strip = std::make_shared<CB_Sticker_Scroll>(manager);
    classic::Layer::instance().nativeStage().addChild(strip);
    EXPECT_EQ(strip->Count(), 0) << "number 2 is not taken without number 1";
    EXPECT_DOUBLE_EQ(strip->Strip_Width(), 0);
    // These points lie within the 60 x 20 size of BH_Mask, so the -1 comes from the lack of
    // stickers and not from missing the strip.
    for (double x : {1.0, 5.0, 30.0, 59.0}) {
        EXPECT_EQ(strip->Click_Bar({x, 10}), -1);
        EXPECT_EQ(strip->Up_Bar({x, 10}), -1);
    }
    strip->Move_Bar(-50);
    EXPECT_DOUBLE_EQ(strip->Scroll(), 0) << "a strip narrower than its window stays at 0";
    // The stage is shared by the tests, so the strip has to be taken off it again.
    strip->removeFromParent();
}

TEST_F(Sheets, AHudWithoutItsPicturesAnswersNothing) {
    manager.Append_Assets("A");
    manager.Load_Assets();
    loader->finishXml(0, "");
    loader->finishPictures(0, 4, 4, 0xFFFFFFFF);
    // Registered before the HUD is built, so that any text it sets finds its font.
    for (const builtin::Font& font : builtin::fonts())
        text::Fonts::registerBytes(font.bytes, std::string(font.family));
    const std::vector<std::uint32_t> palette(25, 0xFF0000);
    auto hud = std::make_shared<CB_Interface_HUD>(manager, palette);
    classic::Layer::instance().nativeStage().addChild(hud);
    // The last point is the middle of the 1366 x 768 page. With no pictures to hit, presses,
    // releases and moves must all answer "Nothing" and leave the mode at "Brush".
    for (const core::Point p : {core::Point{683, 700}, core::Point{226, 30}, core::Point{1135, 60},
                                core::Point{465, 728}, core::Point{683, 384}}) {
        EXPECT_EQ(hud->Down(p), "Nothing");
        EXPECT_EQ(hud->Up(p), "Nothing");
        EXPECT_EQ(hud->Move(p, p), "Nothing");
    }
    EXPECT_EQ(hud->Get_Mode(), "Brush");
    hud->Destroy();
    hud->removeFromParent();
}

// Wider than 16:9 the page fits the height and is centred, so nothing is cut off.
TEST(PageBand, StageProportionScaleIsTheCutOffWidthInPageUnits) {
    // The page is 1366 x 768. At 1280 x 800 the scale is 800 / 768 = 1.0417, the page becomes
    // 1422.9 wide and starts at (1280 - 1422.9) / 2 = -71.46; divided by the scale, that is 68.6
    // page units cut off on each side. At 2000 x 1000 the start is positive, 110.7, so the cut is
    // 0.
    const struct {
        int w, h;
        double scale, holderX, cut;
    } cases[] = {
        {1024, 768, 1.0, -171.0, 171.0},         {2048, 1536, 2.0, -342.0, 171.0},
        {1280, 800, 1.0416667, -71.4583, 68.6},  {1366, 768, 1.0, 0.0, 0.0},
        {1920, 1080, 1.40625, -0.46875, 0.3333}, {2000, 1000, 1.3020833, 110.6771, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(ColoringGeometry::holderScale(c.w, c.h), c.scale, 1e-6);
        EXPECT_NEAR(ColoringGeometry::holderX(c.w, c.h), c.holderX, 1e-3);
        // The looser tolerance allows for the rounded values in the table, such as 0.3333.
        EXPECT_NEAR(ColoringGeometry::stageProportionScale(c.w, c.h), c.cut, 0.01);
    }
}

}  // namespace
