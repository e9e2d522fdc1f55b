/*
 * Tests where the program's outward links lead: store pages by market and id, the parents' pages,
 * and the configuration file these settings are read from. The link tests set a configuration
 * through the fixture, call the code and then read the recorded URLs and log lines. The parser
 * tests need no fixture and work on JSON text alone.
 */
#include "utils/Market.h"

#include <gtest/gtest.h>

#include "tests/app/promo/promo_fixture.h"
#include "utils/ForParentsScreen.h"

namespace promotest {
namespace {

class MarketLinks : public Promotion {};

TEST_F(MarketLinks, EachStoreHasItsLink) {
    struct Case {
        const char* market;
        const char* id;
        const char* link;
    };
    // The market decides the form of the link and the id is put at its end. A market without a
    // form of its own, here "somewhere", gets the same form as "itunes".
    const Case cases[] = {
        {"amazon", "B0ROCKET", "https://www.amazon.com/gp/mas/dl/android?p=B0ROCKET"},
        {"google", "com.example.rocket", "market://details?id=com.example.rocket"},
        {"itunes", "id12345", "itms-apps://itunes.apple.com/apps/id12345"},
        {"blackberry", "55123", "https://appworld.blackberry.com/webstore/content/55123"},
        {"somewhere", "id7", "itms-apps://itunes.apple.com/apps/id7"},
    };
    for (const Case& c : cases) {
        // The first argument stays "amazon" in each row, so a link that followed it instead of the
        // store market would show up as wrong.
        configure("amazon", c.market);
        // The record is emptied for each row, so the count of 1 below speaks for this market
        // alone.
        net::clearOpenedUrls();
        Market::Open(c.id);
        ASSERT_EQ(net::openedUrls().size(), 1u) << c.market;
        EXPECT_EQ(net::openedUrls()[0], c.link) << c.market;
        EXPECT_TRUE(logged(std::string("Navigating to: '") + c.link + "'")) << c.market;
        EXPECT_TRUE(logged(std::string("Market.Open(): CONFIG::MARKET == '") + c.market + "'"));
    }
}

TEST_F(MarketLinks, AnEmptyIdOpensThisApplicationsOwnPage) {
    configure("amazon", "google");
    Market::Open();
    ASSERT_EQ(net::openedUrls().size(), 1u);
    // With no id given, the one that configure() lists for "google" is used.
    EXPECT_EQ(net::openedUrls()[0], "market://details?id=com.example.self");
}

TEST_F(MarketLinks, NookNullAndUnsafeIdsOpenNothing) {
    configure("amazon", "nook");
    Market::Open("2940001");
    EXPECT_TRUE(logged("Market.Open(): CONFIG::MARKET == 'nook'"));
    configure("amazon", "amazon");
    // A slash, question mark, ampersand or space would change the shape of the link: "B0&p=evil"
    // would add a second p parameter. Such ids are refused whole, not escaped, and so is the word
    // "null".
    for (const char* id : {"null", "a/b", "x?y=1", "B0&p=evil", "id 1"}) Market::Open(id);
    configure("none", "none");
    Market::Open();  // "none" maps to "null"
    // Neither the URLs nor the log were cleared on the way, so these two checks cover all the
    // calls above.
    EXPECT_TRUE(net::openedUrls().empty());
    EXPECT_FALSE(logged("Navigating to:"));
}

TEST_F(MarketLinks, TheParentsPagesLinksComeFromTheConfiguration) {
    configure("amazon");
    EXPECT_EQ(ForParentsScreen::homePage(), "https://maker.example/");
    EXPECT_EQ(ForParentsScreen::newsletterPage(),
              "https://maker.example/mobilenewsletter.php?app=KX_Vardel2&market=amazon");
    // The configured site ends in a slash and the page's path is put straight after it.
    EXPECT_EQ(ForParentsScreen::activitiesPage(),
              "https://maker.example/parentsguide/worksheets-and-activities/");
    EXPECT_EQ(ForParentsScreen::privacyPage(), "https://maker.example/appsprivacy");
}

TEST(PromotionConfigFile, IsReadAndCheckedWhole) {
    std::string error;
    auto c = PromotionConfig::parse(
        R"js({"market":"google","listFolder":"https://lists.example/kx/","appSKU":"a.b",
            "storeIds":{"google":"a.b"},"site":"https://maker.example/",
            "social":{"facebook":"https://fb.example/m","twitter":"javascript:alert(1)"}})js",
        &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->market, "google");
    EXPECT_EQ(c->storeMarket, "google") << "the store follows the market unless given";
    EXPECT_EQ(c->listFolder, "https://lists.example/kx/");
    EXPECT_EQ(c->social.count("facebook"), 1u);
    // An unusable social link is left out and the rest is kept, whereas a bad list folder or site
    // below rejects the whole text.
    EXPECT_EQ(c->social.count("twitter"), 0u) << "only web links";
    for (const char* bad :
         {R"({"market":"amazon","listFolder":"ftp://x/"})",
          R"({"market":"amazon","listFolder":"https://x/no-slash"})",
          R"({"market":"amazon","listFolder":"https://x/","site":"file:///etc/"})", "[1,2]",
          "not json"}) {
        EXPECT_FALSE(PromotionConfig::parse(bad, &error)) << bad;
    }
    // An empty object is valid and gives the market "none"; parsing fails only when something
    // given is wrong.
    auto off = PromotionConfig::parse(R"({})", &error);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->market, "none");
}

}  // namespace
}  // namespace promotest
