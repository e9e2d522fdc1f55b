/*
 * Drives MoreApps through whole promotion checks against a loopback server and compares what ends
 * up in memory, in storage, in the log and in the server's request counts. A typical test routes a
 * list and its icons, runs check(), then changes the routes and checks again. MoreApps, clsOptions
 * and DeviceInfo keep static state, so resetAll() between two checks stands for a new run with the
 * files still on disk; without it the built list is still in memory. The last two tests need no
 * server and exercise version parsing and icon names directly.
 */
#include <gtest/gtest.h>

#include "common/DeviceInfo.h"
#include "tests/app/promo/promo_fixture.h"
#include "utils/PromotionSafety.h"

namespace promotest {
namespace {

using testsupport::LoopbackServer;

// The exact bytes of the options file after list version 3, tab and line breaks included; the
// tests compare the whole text, so a change in layout fails them too.
constexpr const char* kOptionsV3 =
    "<Options>\t<Version>1</Version>\n\t<moreAppsVersion>3</moreAppsVersion>\n</Options>\n";

class PromotionList : public Promotion {
  protected:
    // Self is the entry the checks recognise as the running application. It comes last here, so
    // leaving it out does not change which entry is featured.
    std::vector<ListApp> threeApps() const {
        return {{"Rocket", "rocket.png", "rocket_top.png", "com.example.rocket", "B0ROCKET"},
                {"Fish", "fish.png", "fish_top.png", "com.example.fish", "B0FISH"},
                {"Self", "self.png", "self_top.png", "com.example.self", "B0SELF"}};
    }
    // Routes the list and both icons of each entry. Tests call it again with another version to
    // change what the same list address answers.
    void serveList(int version, const std::vector<ListApp>& apps) {
        server.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(version, server.url("/icons/"), apps), "text/xml"));
        for (const auto& a : apps) serveIcons({a.icon, a.topIcon});
    }
    // Adds up the requests for the six icons of threeApps(). Icons of other lists, such as
    // castle.png, are not counted.
    int iconRequests() const {
        int n = 0;
        for (const char* name : {"rocket.png", "rocket_top.png", "fish.png", "fish_top.png",
                                 "self.png", "self_top.png"})
            n += server.requestsFor(std::string("/icons/") + name);
        return n;
    }
};

TEST_F(PromotionList, FirstCheckCachesIconsOptionsAndListAndBuildsTheApps) {
    serveList(3, threeApps());
    check();
    ASSERT_EQ(callbacks, 1);
    EXPECT_TRUE(MoreApps::moreAppsLoaded);
    // The own application is left out; the first kept entry is the featured one.
    ASSERT_EQ(MoreApps::apps.size(), 2u);
    // The featured entry shows its top icon and keeps the normal icon as altFile; a later entry
    // shows the normal icon and has an empty altFile. The id is the market's id, not the SKU.
    EXPECT_EQ(MoreApps::apps[0].name, "Rocket");
    EXPECT_TRUE(MoreApps::apps[0].top);
    EXPECT_EQ(MoreApps::apps[0].fileName, "rocket_top.png");
    EXPECT_EQ(MoreApps::apps[0].altFile, "rocket.png");
    EXPECT_EQ(MoreApps::apps[0].id, "B0ROCKET");
    EXPECT_EQ(MoreApps::apps[1].fileName, "fish.png");
    EXPECT_EQ(MoreApps::apps[1].altFile, "");
    EXPECT_FALSE(MoreApps::apps[1].top);
    // Every icon, the own application's included, is cached byte for byte in its own folder.
    for (const char* name :
         {"rocket.png", "rocket_top.png", "fish.png", "fish_top.png", "self.png", "self_top.png"}) {
        EXPECT_EQ(stored(std::string("moreapps_icons/") + name), pngBytes()) << name;
    }
    EXPECT_EQ(stored("moreapps_options.xml"), kOptionsV3);
    EXPECT_NE(stored("moreapps_en.xml").find("<Version>3</Version>"), std::string::npos);
    EXPECT_TRUE(logged("'Self'... that's this app! Skipping... "));
}

// Covers both ways to skip the download: the list already built in memory, and a cache on disk
// that is newer than the server's list.
TEST_F(PromotionList, AnUnchangedOrLowerVersionDownloadsNoIcon) {
    serveList(3, threeApps());
    check();
    ASSERT_EQ(callbacks, 1);
    const int afterFirst = iconRequests();
    // Three entries with two icons each make 6 requests; the own application's icons are fetched
    // although it is not shown.
    EXPECT_EQ(afterFirst, 6);

    // The same run: the list is built, so only the callback runs.
    check();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(iconRequests(), afterFirst);

    // A new run with the cache on disk and a lower version on the server.
    MoreApps::resetAll();
    // Version 2 is below the cached 3, so the apps must come from disk, and neither the options
    // file nor the cached list may go back to 2.
    serveList(2, threeApps());
    check();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(iconRequests(), afterFirst);
    EXPECT_EQ(MoreApps::apps.size(), 2u);
    EXPECT_EQ(stored("moreapps_options.xml"), kOptionsV3);
    EXPECT_NE(stored("moreapps_en.xml").find("<Version>3</Version>"), std::string::npos);
}

// There is no resetAll() here: version 4 has to replace a list that is already built in memory,
// not just the files. Neither new entry is the own application, so both are kept.
TEST_F(PromotionList, ANewerVersionIsDownloadedWholeAndReplacesTheCache) {
    serveList(3, threeApps());
    check();
    ASSERT_EQ(callbacks, 1);
    std::vector<ListApp> newer = {
        {"Castle", "castle.png", "castle_top.png", "com.example.castle", "B0CASTLE"},
        {"Fish", "fish.png", "fish_top.png", "com.example.fish", "B0FISH"}};
    serveList(4, newer);
    check();
    ASSERT_EQ(callbacks, 1);
    ASSERT_EQ(MoreApps::apps.size(), 2u);
    EXPECT_EQ(MoreApps::apps[0].name, "Castle");
    EXPECT_EQ(stored("moreapps_icons/castle_top.png"), pngBytes());
    EXPECT_EQ(
        stored("moreapps_options.xml"),
        "<Options>\t<Version>1</Version>\n\t<moreAppsVersion>4</moreAppsVersion>\n</Options>\n");
}

TEST_F(PromotionList, NoListWithinFiveSecondsIsATimeOut) {
    // The headers promise 1000 bytes but only three arrive, so the transfer neither completes nor
    // fails by itself and only the time limit can end it.
    server.stall("/moreapps_kx_en.xml", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<Mo");
    MoreApps::Setup([this] { ++callbacks; }, "en");
    // Setup is called directly so that the test controls the time: 4.9 s stays under the limit,
    // and the next 0.3 s brings it to 5.2 s, just past it.
    runFor(4.9);
    EXPECT_FALSE(logged("Canceled download due to timeout")) << "not before 5 s";
    runFor(0.3);
    EXPECT_EQ(loggedInOrder({"Canceled download due to timeout",
                             "Download failed, loading apps from local",
                             "Local moreapps xml does not exist, not showing"})
                  .size(),
              3u);
    // This line belongs to a download that failed, as in the 404 test below; a pure time-out must
    // not log it.
    EXPECT_FALSE(logged("Failed to download, cancelling..."));
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(MoreApps::apps.empty());
    EXPECT_EQ(net::Http::instance().active(), 0u);
}

// A refused request also logs the time-out line, after its own failure line. Because resetAll()
// dropped the built list, the apps are then loaded from the cached file.
TEST_F(PromotionList, ADownloadErrorFallsBackToTheCache) {
    serveList(3, threeApps());
    check();
    ASSERT_EQ(callbacks, 1);
    // A new run whose server answers 404.
    MoreApps::resetAll();
    server.route("/moreapps_kx_en.xml", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    log.clear();
    check();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(
        loggedInOrder({"Failed to download, cancelling...", "Canceled download due to timeout",
                       "Download failed, loading apps from local"})
            .size(),
        3u);
    EXPECT_EQ(MoreApps::apps.size(), 2u);
}

TEST_F(PromotionList, AListThatDoesNotParseIsAFailureAndKeepsTheCache) {
    serveList(3, threeApps());
    check();
    const std::string cached = stored("moreapps_en.xml");
    // The text breaks off inside the closing tag. Its version 9 is above the cached 3, so the
    // cache would change if anything were taken from the broken list. The built list is still in
    // memory, hence the "already loaded" message below.
    server.route("/moreapps_kx_en.xml",
                 LoopbackServer::ok("<MoreApps><Version>9</Vers", "text/xml"));
    log.clear();
    check();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(logged("Failed to download, cancelling..."));
    EXPECT_TRUE(logged("Download failed, showing apps already loaded"));
    EXPECT_EQ(stored("moreapps_en.xml"), cached);
}

TEST_F(PromotionList, NoCacheAndNoServerShowsNothing) {
    check();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(logged("Local moreapps xml does not exist, not showing"));
    EXPECT_FALSE(MoreApps::moreAppsLoaded);
}

TEST_F(PromotionList, TheMarketsNoneAndNabiNeverFetch) {
    for (const char* market : {"none", "nabi"}) {
        configure(market);
        MoreApps::Setup([this] { ++callbacks; }, "en");
        // Six seconds is longer than the list's 5 s limit, so a fetch that was merely slow or
        // timing out would have shown up by then.
        runFor(6);
        EXPECT_EQ(callbacks, 0) << market;
        EXPECT_EQ(server.requests(), 0) << market;
    }
}

// A hostile server: what it sends after a good first check, and what must not happen.
struct Hostile {
    const char* what;
    // Sets the server's routes for the second check; it runs after the first check has filled the
    // cache.
    std::function<void(PromotionList&, testsupport::LoopbackServer&)> serve;
};

// PromotionList already brings in the gtest fixture base, so only the parameter interface is
// added; TestWithParam would bring in a second Test base. The parameter is a row index into
// hostileTable().
class HostileServer : public PromotionList, public ::testing::WithParamInterface<int> {};

// Only the normal icon's name varies; the top icon keeps a plain name, so a row's refusal comes
// from the name under test or from the icon folder.
std::vector<ListApp> withIcon(const std::string& icon) {
    return {{"Evil", icon, "evil_top.png", "com.example.evil", "B0EVIL"}};
}

// Built on first use and shared: the instantiation below needs its size, and each test looks up
// its row by index. The lists carry version 9, above the cached 3, so they count as newer and are
// not passed over as old.
const std::vector<Hostile>& hostileTable() {
    static const std::vector<Hostile> table = {
        {"an icon name with ../",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, s.url("/icons/"), withIcon("../escape.png"))));
         }},
        {"an absolute icon name",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, s.url("/icons/"), withIcon("/tmp/escape.png"))));
         }},
        {"a reserved icon name",
         [](PromotionList&, LoopbackServer& s) {
             // This is the options file's own name in storage; the test later expects that file to
             // hold kOptionsV3 still.
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(
                         listXml(9, s.url("/icons/"), withIcon("moreapps_options.xml"))));
         }},
        {"an ftp icon folder",
         [](PromotionList&, LoopbackServer& s) {
             // Host and port are those of the test server, so the scheme is what makes this folder
             // unacceptable.
             std::string ftp = "ftp://127.0.0.1:" + std::to_string(s.port()) + "/icons/";
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, ftp, withIcon("evil.png"))));
         }},
        {"a file icon folder",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, "file:///tmp/", withIcon("evil.png"))));
         }},
        {"an icon folder on another host",
         [](PromotionList&, LoopbackServer& s) {
             // The port is the test server's own; localhost counts as another host because of its
             // name, even though it leads to the same machine.
             std::string other = "http://localhost:" + std::to_string(s.port()) + "/icons/";
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, other, withIcon("evil.png"))));
         }},
        {"a 50 MB icon",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, s.url("/icons/"), withIcon("evil.png"))));
             s.route("/icons/evil_top.png", LoopbackServer::ok(pngBytes(), "image/png"));
             // 52428800 is 50 * 1024 * 1024. Only the header claims that size: one small picture
             // is sent and then the server stalls, so the test never has to move 50 MB.
             s.stall(
                 "/icons/evil.png",
                 "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 52428800\r\n\r\n" +
                     pngBytes());
         }},
        {"an icon that is HTML",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, s.url("/icons/"), withIcon("evil.png"))));
             s.route("/icons/evil_top.png", LoopbackServer::ok(pngBytes(), "image/png"));
             // The content type claims a picture, so only a look at the body itself can tell that
             // this is not one.
             s.route("/icons/evil.png",
                     LoopbackServer::ok("<html><body>gotcha</body></html>", "image/png"));
         }},
        {"a server that stalls after an icon's headers",
         [](PromotionList&, LoopbackServer& s) {
             s.route("/moreapps_kx_en.xml",
                     LoopbackServer::ok(listXml(9, s.url("/icons/"), withIcon("evil.png"))));
             s.route("/icons/evil_top.png", LoopbackServer::ok(pngBytes(), "image/png"));
             // 4000 bytes are announced and none follow, so the transfer stays open until the
             // client gives it up.
             s.stall("/icons/evil.png",
                     "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 4000\r\n\r\n");
         }},
    };
    return table;
}

TEST_P(HostileServer, LeavesTheCacheWholeAndTheMenuItsOldList) {
    const Hostile& hostile = hostileTable()[static_cast<std::size_t>(GetParam())];
    serveList(3, threeApps());
    check();
    ASSERT_EQ(callbacks, 1);
    const std::vector<std::string> filesBefore = storedFiles();
    const std::string cached = stored("moreapps_en.xml");

    hostile.serve(*this, server);
    // The first check logs as well; clearing here makes the messages below come from the second
    // check.
    log.clear();
    check();
    EXPECT_EQ(callbacks, 1) << hostile.what << ": the menu still gets its old list";
    EXPECT_TRUE(logged("Canceled download due to timeout")) << hostile.what;
    // A refused list leaves the built list; an icon that fails after the download started
    // has cleared it, and the cache builds it again.
    EXPECT_TRUE(logged("Download failed, showing apps already loaded") ||
                logged("Download failed, loading apps from local"))
        << hostile.what;
    // In the last three rows evil_top.png is served as a good picture, yet it must not be left in
    // storage when the other icon fails.
    EXPECT_EQ(storedFiles(), filesBefore) << hostile.what << ": nothing written";
    EXPECT_EQ(stored("moreapps_en.xml"), cached) << hostile.what;
    EXPECT_EQ(stored("moreapps_options.xml"), kOptionsV3) << hostile.what;
    ASSERT_EQ(MoreApps::apps.size(), 2u) << hostile.what;
    EXPECT_EQ(MoreApps::apps[0].name, "Rocket") << hostile.what;
    // The escape names of the first two rows point outside the storage folder, so its parent and
    // /tmp are looked at separately.
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.png"));
    // The menu may have its list back while a transfer is still winding down, so frames run until
    // none is active, up to the limit of 40, before the count is checked.
    runUntil([] { return net::Http::instance().active() == 0; }, 40);
    EXPECT_EQ(net::Http::instance().active(), 0u) << hostile.what << ": no transfer left behind";
}

// Range leaves out its end, so the nine rows give the indexes 0 to 8, and a row added to the table
// is run without a change here.
INSTANTIATE_TEST_SUITE_P(Table, HostileServer,
                         ::testing::Range(0, static_cast<int>(hostileTable().size())));

// loadApps on a cached list, reached through the failure path (no server).
class CachedListFilters : public PromotionList {
  protected:
    // The device values are static and would carry over into later tests, so they go back to the
    // desktop before the base class cleans up.
    void TearDown() override {
        DeviceInfo::platform = DeviceInfo::PLATFORM_DESKTOP;
        DeviceInfo::iosDevice = DeviceInfo::IOS_NONE;
        PromotionList::TearDown();
    }
    // Stores a list with one entry for each filter rule, runs a check that finds no list on the
    // server, and returns the kept names in list order. The file has to be stored before check(),
    // which falls back to it. No icons are stored; the apps are built without them.
    std::vector<std::string> namesAfterCheck() {
        const std::vector<ListApp> cached = {
            {"Self", "self.png", "self_top.png", "com.example.self", "B0SELF"},
            {"Nowhere", "n.png", "n_top.png", "com.example.nowhere", "null"},
            {"PadOnly", "p.png", "p_top.png", "com.example.pad", "B0PAD", "ipad"},
            {"PhoneOnly", "f.png", "f_top.png", "com.example.phone", "B0PHONE", "iphone"},
            {"Both", "b.png", "b_top.png", "com.example.both", "B0BOTH"},
            {"Twin", "t1.png", "t1_top.png", "com.example.twin", "B0TWIN1"},
            {"Twin", "t2.png", "t2_top.png", "com.example.twin", "B0TWIN2"},
        };
        std::string xml = listXml(5, "http://127.0.0.1/icons/", cached);
        // One entry without an iosdevice attribute.
        xml.insert(xml.find("</MoreApps>"),
                   "<App><Name>NoDevice</Name><Icon>d.png</Icon><TopIcon>d_top.png</TopIcon>"
                   "<SKU>com.example.nodevice</SKU><Id market=\"amazon\">B0DEV</Id></App>");
        store("moreapps_en.xml", xml);
        check();
        std::vector<std::string> names;
        for (const auto& a : MoreApps::apps) names.push_back(a.name);
        return names;
    }
};

// On the desktop the iosdevice value plays no part, so PadOnly, PhoneOnly and NoDevice all stay.
// With Self and Nowhere gone, PadOnly is the first kept entry and so becomes the featured one with
// its top icon.
TEST_F(CachedListFilters, OnTheDesktopNullIdsAndTheOwnAppAreLeftOut) {
    EXPECT_EQ(namesAfterCheck(), (std::vector<std::string>{"PadOnly", "PhoneOnly", "Both", "Twin",
                                                           "Twin", "NoDevice"}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(logged("'Nowhere' not available for this market, skipping..."));
    EXPECT_TRUE(logged("'Self'... that's this app! Skipping... "));
    EXPECT_TRUE(MoreApps::apps[0].top);
    EXPECT_EQ(MoreApps::apps[0].fileName, "p_top.png");
    ASSERT_NE(MoreApps::getApp("com.example.twin"), nullptr);
    // Both Twin entries stay in the list although they share a SKU; a lookup by SKU gives the
    // later one, B0TWIN2 rather than B0TWIN1.
    EXPECT_EQ(MoreApps::getApp("com.example.twin")->id, "B0TWIN2") << "the later entry";
    EXPECT_EQ(MoreApps::getApp("com.example.unknown"), nullptr);
}

// On iOS the device filter takes the place of the market id filter: Nowhere stays and is featured
// with the literal text "null" as its id, while an entry without the attribute is dropped. The own
// application is left out here as well.
TEST_F(CachedListFilters, OnAnIPadOnlyBothAndIPadEntriesStayAndNullIdsAreKept) {
    DeviceInfo::platform = DeviceInfo::PLATFORM_IOS;
    DeviceInfo::iosDevice = DeviceInfo::IOS_IPAD;
    EXPECT_EQ(namesAfterCheck(),
              (std::vector<std::string>{"Nowhere", "PadOnly", "Both", "Twin", "Twin"}));
    EXPECT_EQ(MoreApps::apps[0].id, "null");
    EXPECT_TRUE(logged("'PhoneOnly' not available for this iOS device, skipping..."));
    EXPECT_TRUE(logged("'NoDevice' not available for this iOS device, skipping..."));
}

// An iPod is treated like an iPhone: PhoneOnly shows, and PadOnly and NoDevice do not.
TEST_F(CachedListFilters, OnAnIPodIPhoneEntriesShow) {
    DeviceInfo::platform = DeviceInfo::PLATFORM_IOS;
    DeviceInfo::iosDevice = DeviceInfo::IOS_IPOD;
    EXPECT_EQ(namesAfterCheck(),
              (std::vector<std::string>{"Nowhere", "PhoneOnly", "Both", "Twin", "Twin"}));
}

TEST_F(PromotionList, TheOptionsFileIsWrittenWhenMissingOrOfAnotherFormat) {
    clsOptions::firstRun = false;
    clsOptions::moreAppsVersion = 0;
    // With no file in storage, Load marks a first run and writes a file with the current version,
    // 0.
    clsOptions::Load();
    EXPECT_TRUE(clsOptions::firstRun);
    EXPECT_EQ(
        stored("moreapps_options.xml"),
        "<Options>\t<Version>1</Version>\n\t<moreAppsVersion>0</moreAppsVersion>\n</Options>\n");
    // Cleared again so that the second Load shows its own effect: a file of format 2 is not a
    // first run, its list version 8 is kept, and the file is rewritten as format 1.
    clsOptions::firstRun = false;
    store("moreapps_options.xml",
          "<Options><Version>2</Version><moreAppsVersion>8</moreAppsVersion></Options>");
    clsOptions::Load();
    EXPECT_FALSE(clsOptions::firstRun);
    EXPECT_EQ(clsOptions::moreAppsVersion, 8);
    EXPECT_EQ(
        stored("moreapps_options.xml"),
        "<Options>\t<Version>1</Version>\n\t<moreAppsVersion>8</moreAppsVersion>\n</Options>\n");
    EXPECT_TRUE(logged("does not match the format version (1)"));
}

TEST(PromotionListVersion, VersionTextsAreWholeNumbers) {
    struct Case {
        const char* text;
        int version;
    };
    // A fraction is cut off (7.9 gives 7) and spaces around the number are ignored, but trailing
    // letters make the whole text 0. 99999999999 does not fit a 32-bit int and gives 0 instead of
    // a wrapped value.
    for (Case c : {Case{"7", 7}, Case{"7.9", 7}, Case{" 12 ", 12}, Case{"abc", 0}, Case{"", 0},
                   Case{"7abc", 0}, Case{"-3", -3}, Case{"99999999999", 0}}) {
        pugi::xml_document doc;
        // pugixml parses its own copy of the text, so the temporary string may end with this
        // statement. The root is named L, which shows that versionOf does not depend on the root's
        // name.
        doc.load_string(("<L><Version>" + std::string(c.text) + "</Version></L>").c_str());
        EXPECT_EQ(MoreApps::versionOf(doc), c.version) << c.text;
    }
}

TEST(PromotionSafetyNames, IconNamesArePlainPictureNames) {
    // Letters of either case, digits, underscore and hyphen are accepted, and the extension may be
    // in capitals.
    for (const char* ok : {"a.png", "Rocket_top-2.JPG", "x.jpeg", "9.png"})
        EXPECT_TRUE(PromotionSafety::isIconName(ok)) << ok;
    // Each name breaks a rule: empty, a path, another file type, nothing before the dot, a space,
    // a query or a backslash. moreapps_en.png and local-stores.png look like plain pictures and
    // are still refused, so a check of characters and extension alone is not enough.
    for (const char* bad :
         {"", "../a.png", "/a.png", "a/b.png", "a.gif", ".png", "a b.png", "moreapps_en.png",
          "moreapps_options.xml", "a.png?x", "a\\b.png", "local-stores.png"})
        EXPECT_FALSE(PromotionSafety::isIconName(bad)) << bad;
}

}  // namespace
}  // namespace promotest
