/*
 * Turns a store name and an application id into a store link and opens it. Open takes the store
 * from the configuration, fills in this application's own id when none is given, and lets linkFor
 * decide whether a link exists.
 */
#include "utils/Market.h"

#include "common/App.h"
#include "platform/core/log.h"
#include "platform/net/url_opener.h"
#include "utils/PromotionConfig.h"
#include "utils/PromotionSafety.h"

std::string Market::market() {
    return PromotionConfig::get().storeMarket;
}

// The four listed stores always get an entry, "null" when unconfigured. "blackberry" appears only
// when configured; Open treats a missing entry as "null" too, so both cases open nothing.
std::map<std::string, std::string> Market::ids() {
    std::map<std::string, std::string> table;
    const auto& configured = PromotionConfig::get().storeIds;
    for (const char* key : {"itunes", "amazon", "google", "nook"}) {
        auto it = configured.find(key);
        table[key] = it != configured.end() ? it->second : "null";
    }
    if (auto it = configured.find("blackberry"); it != configured.end())
        table["blackberry"] = it->second;
    table["none"] = "null";
    return table;
}

// The id is checked first and then encoded before it joins a link. Any store not named here gets
// the iTunes form.
std::string Market::linkFor(const std::string& store, const std::string& id) {
    if (store == "nook" || id == "null" || !PromotionSafety::isStoreId(id)) return "";
    const std::string safe = PromotionSafety::percentEncode(id);
    if (store == "blackberry") return "https://appworld.blackberry.com/webstore/content/" + safe;
    if (store == "amazon") return "https://www.amazon.com/gp/mas/dl/android?p=" + safe;
    if (store == "google") return "market://details?id=" + safe;
    return "itms-apps://itunes.apple.com/apps/" + safe;
}

void Market::Open(const std::string& id) {
    const std::string store = market();
    std::string target = id;
    if (target.empty()) {
        auto table = ids();
        auto it = table.find(store);
        target = it != table.end() ? it->second : "null";
    }
    core::Log::debug("Market.Open(): CONFIG::MARKET == '" + store + "'");
    // Leaves quietly; linkFor would also return "" here, but then Open would log a missing store
    // page.
    if (store == "nook") return;
    const std::string link = linkFor(store, target);
    if (link.empty()) {
        App::Log("Market.Open(): no store page for the id '" + target + "'");
        return;
    }
    App::Log("Navigating to: '" + link + "'");
    net::openUrl(link);
}
