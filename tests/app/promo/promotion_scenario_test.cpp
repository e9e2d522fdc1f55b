#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Root.h"
#include "boot.h"
#include "common/ScrollingMenu.h"
#include "platform/gpu/display_layer.h"
#include "platform/net/http.h"
#include "platform/net/url_opener.h"
#include "platform/particles/particle_system.h"
#include "scenes/Menu.h"
#include "scenes/menu/MenuPromotion.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/support/harness.h"
#include "tests/support/pack_dir.h"
#include "tests/support/require_pack.h"
#include "ui/Help.h"
#include "utils/Captcha.h"
#include "utils/ClassicScreens.h"
#include "utils/ForParentsScreen.h"
#include "utils/MoreApps.h"
#include "utils/PromotionConfig.h"

namespace {

using testsupport::LoopbackServer;

constexpr double kLoadLimit = 60;

std::shared_ptr<Menu> activeMenu() {
    auto* layer = gpu::DisplayLayer::current();
    auto* root = layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
    return root ? std::dynamic_pointer_cast<Menu>(root->activeScene()) : nullptr;
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole program on the stand-in pack, its promotion list served by the pack's sample
// site from a loopback server of the test's own.
class PromotionScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto site = testsupport::defaultPackDir() / "promo-site";
        if (!std::filesystem::exists(site / "moreapps_kx_en.xml"))
            VARDEL2_SKIP_WITHOUT_PACK("no stand-in pack with the sample promotion site");
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        std::string list = fileText(site / "moreapps_kx_en.xml");
        const std::string from = "http://127.0.0.1:8642/icons/";
        list.replace(list.find(from), from.size(), server.url("/icons/"));
        server.route("/moreapps_kx_en.xml", LoopbackServer::ok(list, "text/xml"));
        for (const auto& e : std::filesystem::directory_iterator(site / "icons"))
            server.route("/icons/" + e.path().filename().string(),
                         LoopbackServer::ok(fileText(e.path()), "image/png"));

        app::resetSettings();
        h = std::make_unique<testsupport::Harness>();
        PromotionConfig config = *PromotionConfig::parse(
            fileText(testsupport::defaultPackDir() / "promotion.json"), nullptr);
        config.listFolder = server.url("/");
        PromotionConfig::set(config);
        Captcha::currentYear = [] { return 2024; };
        ASSERT_TRUE(until([] { return activeMenu() && activeMenu()->built(); }));
    }
    void TearDown() override {
        Captcha::currentYear = nullptr;
        h.reset();
    }

    // Frames until done; while a download is under way each frame also gives the loopback
    // server real time to answer, so a busy machine does not run into the list's time-out.
    bool until(const std::function<bool()>& done, double seconds = kLoadLimit) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            if (net::Http::instance().active() > 0) net::Http::instance().waitForActivity(20);
            h->frames(1);
        }
        return done();
    }
    // The gate's field and OK area in stage units (the gate is centred on the stage).
    void answerGate(const char* year) {
        ASSERT_TRUE(until([] { return Captcha::shown(); }, 5));
        h->tap(683, 390);
        h->text(year);
        h->tap(668, 490);
    }
    bool opened(const std::string& link) const {
        for (const auto& l : net::openedUrls())
            if (l == link) return true;
        return false;
    }

    LoopbackServer server;
    std::unique_ptr<testsupport::Harness> h;
};

TEST_F(PromotionScenario, FromTheMenuThroughThePromotionAndTheParentsCorner) {
    auto menu = activeMenu();
    // The buttons fade in once the list has loaded.
    ASSERT_TRUE(until([] { return MoreApps::moreAppsLoaded; }, 20));
    h->frames(1);
    auto apps = menu->button("Apps");
    ASSERT_TRUE(apps->visible());
    EXPECT_LT(apps->alpha(), 0.2);
    h->wait(1.1);
    EXPECT_EQ(apps->alpha(), 1);
    EXPECT_TRUE(menu->button("Parents")->visible());
    // The own application is left out of the seven.
    ASSERT_EQ(MoreApps::apps.size(), 6u);
    EXPECT_EQ(MoreApps::apps[0].name, "Rocket Pals");

    // 3 s after the buttons, the teaser rises from below the stage with a bounce and sparkles.
    ASSERT_TRUE(until([&] { return menu->promotion()->teaser() != nullptr; }, 5));
    const auto& teaser = menu->promotion()->teaser();
    EXPECT_EQ(teaser->name(), "DiduZir");
    EXPECT_EQ(teaser->x(), 600);
    EXPECT_EQ(teaser->y(), 768);
    h->wait(1.5);
    EXPECT_EQ(teaser->y(), 640);
    ASSERT_NE(menu->promotion()->sparkles(), nullptr);
    h->wait(0.5);
    EXPECT_GT(menu->promotion()->sparkles()->numParticles(), 0);
    EXPECT_EQ(menu->root()->getChildIndex(teaser.get()),
              menu->root()->getChildIndex(apps.get()) + 1);
    // A repeated callback brings the teaser in again, never a second one.
    menu->promotion()->MoreAppsLoaded();
    h->wait(4);
    int teasers = 0;
    for (const auto& child : menu->root()->children()) teasers += child->name() == "DiduZir";
    EXPECT_EQ(teasers, 1);

    // The promotion button opens the screen; outside iOS without a gate.
    h->tap(780, 695);
    ASSERT_TRUE(until([] { return MoreApps::shown() && MoreApps::shown()->stage(); }, 10));
    EXPECT_FALSE(ClassicScreens::gpuLayerVisible());
    auto list = MoreApps::shown()->list();
    // The featured tile on top; the others in two columns below it, 6 units apart: with the
    // featured tile 300 high and the tile picture 152, rows start at 306 and 464.
    struct Tile {
        const char* name;
        double x, y;
    };
    for (Tile t :
         {Tile{"button_0", 0, 0}, Tile{"button_1", 12, 306}, Tile{"button_2", 519, 306},
          Tile{"button_3", 12, 464}, Tile{"button_4", 519, 464}, Tile{"button_5", 12, 622}}) {
        auto tile = list->menu_mc->getChildByName(t.name);
        ASSERT_NE(tile, nullptr) << t.name;
        EXPECT_EQ(tile->x(), t.x) << t.name;
        EXPECT_EQ(tile->y(), t.y) << t.name;
    }
    EXPECT_EQ(list->menu_mc->getChildByName("button_0")->height(), 300);
    h->drag(683, 650, 683, 350, 0.5);
    h->wait(1);
    EXPECT_LT(list->position(), 0) << "the tiles scrolled up";
    h->drag(683, 300, 683, 700, 0.5);
    h->wait(1.5);
    EXPECT_EQ(list->position(), 0);

    // A tile opens the gate; a right year opens that app's store page and keeps the screen.
    h->tap(683, 250);
    answerGate("1990");
    EXPECT_TRUE(opened("https://www.amazon.com/gp/mas/dl/android?p=B01ROCKET"));
    EXPECT_NE(MoreApps::shown(), nullptr);
    // The close spot closes the screen and brings the menu back.
    h->tap(171 + 943 + 39, 40);
    h->frames(2);
    EXPECT_EQ(MoreApps::shown(), nullptr);
    EXPECT_TRUE(ClassicScreens::gpuLayerVisible());
    EXPECT_TRUE(ClassicScreens::gpuRendering());

    // The parents' corner stays shut after a wrong year...
    h->wait(2);
    h->tap(930, 695);
    answerGate("2020");
    h->frames(2);
    EXPECT_EQ(ForParentsScreen::page(), nullptr);
    EXPECT_TRUE(ClassicScreens::gpuRendering());
    EXPECT_TRUE(menu->touchable());

    // ...and opens after a right one.
    h->wait(2);
    h->tap(930, 695);
    answerGate("1980");
    ASSERT_TRUE(
        until([] { return ForParentsScreen::page() && ForParentsScreen::page()->stage(); }, 10));
    EXPECT_FALSE(ClassicScreens::gpuLayerVisible());
    EXPECT_FALSE(ClassicScreens::gpuRendering());

    // Back from the background, the menu stops the GPU layer again.
    h->deactivate();
    h->activate();
    h->frames(2);
    EXPECT_FALSE(ClassicScreens::gpuRendering());

    // A hot spot's link is recorded, with the page's own parameters.
    h->tap(290 + 390, 142 + 127);
    EXPECT_TRUE(
        opened("https://www.quillane.example/mobilenewsletter.php?app=KX_Vardel2&market=amazon"));
    // A drag that starts and ends on a link opens nothing.
    const auto before = net::openedUrls().size();
    h->drag(683, 500, 683, 440, 0.5);
    h->wait(0.5);
    EXPECT_EQ(net::openedUrls().size(), before);
    EXPECT_LT(ForParentsScreen::page()->list()->position(), 0);
    h->drag(683, 300, 683, 700, 0.5);
    h->wait(1);

    // The help spot closes the page and opens the help panel over the menu.
    h->tap(202 + 240, 632 + 76);
    h->frames(2);
    EXPECT_EQ(ForParentsScreen::page(), nullptr);
    EXPECT_TRUE(ClassicScreens::gpuRendering());
    EXPECT_NE(menu->helpPanel(), nullptr);
}

TEST_F(PromotionScenario, LeavingTheMenuBeforeTheTeaserLeavesNothingBehind) {
    ASSERT_TRUE(until([] { return MoreApps::moreAppsLoaded; }, 20));
    h->frames(2);
    auto menu = activeMenu();
    ASSERT_NE(menu, nullptr);
    h->tap(795, 225);  // the storybook
    ASSERT_TRUE(until([&] { return activeMenu() == nullptr; }, 10));
    std::weak_ptr<Menu> gone = menu;
    menu.reset();
    h->wait(5);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(MoreApps::loadedCallback, nullptr);
}

}  // namespace
