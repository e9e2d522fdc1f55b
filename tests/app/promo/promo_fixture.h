/*
 * Gives promotion tests a host with temporary folders, a loopback list server and helpers to run
 * frames, read the log and look into storage. A test usually routes answers on the server, starts
 * the code and calls runUntil(), which steps network and frame loop until a condition holds.
 * SetUp() and TearDown() reset the singletons this code shares, so no request, tween or setting
 * passes from one test to the next. The text helpers build the PNG and XML bodies that the server
 * hands out.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/image.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/host/runtime.h"
#include "platform/net/http.h"
#include "platform/net/url_opener.h"
#include "platform/tween/tweener.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "utils/MoreApps.h"
#include "utils/PromotionConfig.h"
#include "utils/clsOptions.h"

namespace promotest {

inline std::string pngBytes(int w = 4, int h = 4, std::uint8_t red = 200) {
    core::Image image(w, h);
    // Each pixel takes four bytes, red first and alpha last, so the default 4 by 4 picture has 16
    // steps. Another red value gives a picture that a test can tell apart.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = red;
        image.rgba[i + 3] = 255;
    }
    auto bytes = core::encodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

// One App element of a promotion list.
struct ListApp {
    std::string name, icon, topIcon, sku, amazon;
    std::string iosdevice = "both";
    std::string extra = "";  // more elements, verbatim
};

// The values go into the XML as they are, without escaping, so a name with an ampersand must be
// passed already escaped. The itunes id is the same for each app; only the amazon id comes from
// the entry.
inline std::string listXml(int version, const std::string& iconFolder,
                           const std::vector<ListApp>& apps) {
    std::string x = "<MoreApps><Version>" + std::to_string(version) + "</Version><IconFolder>" +
                    iconFolder +
                    "</IconFolder><HeaderTop>Top</HeaderTop><HeaderBottom>Bottom</HeaderBottom>"
                    "<Title>Pick</Title>";
    for (const ListApp& a : apps) {
        x += "<App iosdevice=\"" + a.iosdevice + "\"><Name>" + a.name + "</Name><Icon>" + a.icon +
             "</Icon><TopIcon>" + a.topIcon + "</TopIcon><SKU>" + a.sku +
             "</SKU><Id market=\"itunes\">id1</Id><Id market=\"amazon\">" + a.amazon + "</Id>" +
             a.extra + "</App>";
    }
    return x + "</MoreApps>";
}

// The program's runtime pointed at fresh folders, headless, with a promotion configuration
// whose list server is a loopback server of the test's own.
class Promotion : public ::testing::Test {
  protected:
    // The proxy exception makes requests to the loopback server go straight to it. The host gets
    // its folders before the promotion state is reset, and the log observer comes last, so the
    // test's log starts without the lines of this set-up.
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        host::Options options;
        options.appDir = app.path();
        options.storageDir = storage.path();
        options.headless = true;
        host::Runtime::instance().configure(options);
        configure("amazon");
        MoreApps::resetAll();
        clsOptions::moreAppsVersion = 0;
        net::clearOpenedUrls();
        logId = core::Log::addObserver(
            [this](core::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The observer captures this, so it goes first, before the clean-up below can log into a
        // fixture on its way out.
        core::Log::removeObserver(logId);
        MoreApps::resetAll();
        net::Http::instance().cancelAll();
        tween::Tweener::instance().killAll();
        PromotionConfig::reset();
        host::Runtime::instance().configure(host::Options{});
    }

    void configure(const std::string& market, std::string storeMarket = "") {
        PromotionConfig c;
        c.market = market;
        // Left empty, the store market follows the list market; configure("amazon", "google")
        // keeps amazon for the lists and sends store links to google.
        c.storeMarket = storeMarket.empty() ? market : storeMarket;
        c.listFolder = server.url("/");
        c.appSKU = "com.example.self";
        c.storeIds = {{"itunes", "id999"},
                      {"amazon", "B0SELF"},
                      {"google", "com.example.self"},
                      {"nook", "2940001"}};
        c.site = "https://maker.example/";
        PromotionConfig::set(c);
        // State built under the previous configuration is dropped, so a test may call configure()
        // several times.
        MoreApps::resetAll();
    }

    // Frames until the predicate holds; false when `seconds` of virtual time passed first.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        // Seconds are counted as 60 frames each, so the default 10 gives at most 600 frames. The
        // condition is tested before each frame and once more after the last, so one met by the
        // final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            net::Http::instance().waitForActivity(2);
            core::FrameLoop::instance().runFrame();
        }
        return done();
    }
    void runFor(double seconds) {
        // The condition never holds, so the full number of frames runs: 0.15 s is 9 frames.
        runUntil([] { return false; }, seconds);
    }
    // One check started and run until the callback came or nothing is under way any more.
    void check() {
        callbacks = 0;
        MoreApps::Setup([this] { ++callbacks; }, "en");
        // A check can end without a callback when there is no local list, and the log line is then
        // the only sign of it. The limit of 40 s is 2400 frames.
        runUntil([this] { return callbacks > 0 || logged("Local moreapps xml does not exist"); },
                 40);
    }

    bool logged(const std::string& part) const {
        // This finds a part anywhere in a line, among all lines since SetUp().
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> loggedInOrder(const std::vector<std::string>& parts) const {
        std::vector<std::string> found;
        std::size_t next = 0;
        // One pass looks for the parts in turn, and a line can serve one part only. For parts A, B
        // a log of B, A, B gives both, but B, A gives just A. The order was kept when the result
        // equals the parts.
        for (const auto& l : log) {
            if (next < parts.size() && l.find(parts[next]) != std::string::npos)
                found.push_back(parts[next++]);
        }
        return found;
    }

    std::string stored(const std::string& name) const {
        // A file that does not exist reads as an empty string; storedExists() tells the two apart.
        std::ifstream in(storage.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool storedExists(const std::string& name) const {
        return std::filesystem::exists(storage.path() / name);
    }
    void store(const std::string& name, const std::string& bytes) const {
        // The folders are made first, so the name may hold a path. The stream is a temporary that
        // closes at the end of its statement, so the file is complete on return.
        std::filesystem::create_directories((storage.path() / name).parent_path());
        std::ofstream(storage.path() / name, std::ios::binary) << bytes;
    }
    // Every file of private storage, relative names, sorted.
    std::vector<std::string> storedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(storage.path()))
            if (e.is_regular_file())
                out.push_back(std::filesystem::relative(e.path(), storage.path()).string());
        // Directory iteration has no fixed order, so tests can compare the list only after
        // sorting.
        std::sort(out.begin(), out.end());
        return out;
    }

    void serveIcons(const std::vector<std::string>& names) {
        // All names get the same default picture under /icons/, so the list's icon folder must
        // point there.
        for (const auto& n : names)
            server.route("/icons/" + n, testsupport::LoopbackServer::ok(pngBytes(), "image/png"));
    }

    // These members are built before SetUp() runs, so the server's address and both folders are
    // ready when it reads them.
    testsupport::LoopbackServer server;
    testsupport::TempDir app{"vardel2-promo-app"};
    testsupport::TempDir storage{"vardel2-promo-storage"};
    std::vector<std::string> log;
    int logId = 0;
    int callbacks = 0;
};

}  // namespace promotest
