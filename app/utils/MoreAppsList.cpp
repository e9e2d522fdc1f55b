/*
 * Keeps the promotion list current and turns it into `apps`. checkMoreApps starts the list batch;
 * moreAppsRetrieved then either uses the cache or starts an icon batch that ends in
 * iconsRetrieved. Both ways lead to loadApps, which reads the cached file rather than the
 * download. Errors, refusals and time-outs meet in cancelDownload, which falls back to the apps in
 * memory or the cached list. The statics moreAppsLoader and icons name the current batches, and
 * handlers compare against them so that a replaced batch cannot cancel its successor.
 */
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "common/App.h"
#include "common/DeviceInfo.h"
#include "common/Utils.h"
#include "common/WholeNumber.h"
#include "platform/assets/loader.h"
#include "platform/core/reset_registry.h"
#include "platform/tween/tweener.h"
#include "utils/MoreApps.h"
#include "utils/PromotionSafety.h"
#include "utils/clsOptions.h"

// The promotion list: one check downloads the list, compares its version with the cached
// copy, downloads every icon of a newer list, caches icons, options and list (in that order,
// so that a cached list always has its icons), and builds `apps` from the cache.

namespace {

const char kTimeoutTag[] = "cancelDownload";
const char kDeadlineTag[] = "iconDeadline";
// Only its address matters. With a tag it forms a key, so each time-out can be killed without
// touching the other or foreign delayed calls.
int kTimerOwner;  // the address keys the time-outs

tween::CallKey timeoutKey() {
    return {&kTimerOwner, kTimeoutTag};
}
tween::CallKey deadlineKey() {
    return {&kTimerOwner, kDeadlineTag};
}

// These limits act on each transfer, apart from the tween time-outs, which can end a whole batch
// sooner.
net::HttpOptions transferOptions(std::size_t maxBytes) {
    net::HttpOptions o;
    o.connectTimeoutMs = 5000;
    o.totalTimeoutMs = 20000;
    o.lowSpeedBytesPerSecond = 64;
    o.lowSpeedTimeMs = 5000;
    o.maxBytes = maxBytes;
    return o;
}

// A Version text as the list's number: blanks around it allowed, anything else is 0.
int versionNumber(const char* text) {
    std::string t = text ? text : "";
    std::size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    t = t.substr(b, e - b + 1);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The number must use up the whole text: " 12 " gives 12, but "12b" gives 0 and so never
    // counts as newer than a cached list.
    if (end != t.c_str() + t.size()) return 0;
    return wholeNumber(v);
}

// pugixml returns an empty text for a missing child, so callers get "" and need no null check.
std::string textOf(const pugi::xml_node& node, const char* child) {
    return node.child(child).text().get();
}

// The first Id with a matching market wins; "" means the app has none for this market.
std::string storeIdOf(const pugi::xml_node& app, const std::string& market) {
    for (pugi::xml_node id : app.children("Id")) {
        if (market == id.attribute("market").value()) return id.text().get();
    }
    return {};
}

// A missing or unknown iosdevice value keeps the app off every device.
bool keptOnThisDevice(const pugi::xml_node& app) {
    std::string device = app.attribute("iosdevice").value();
    if (device == "both") return true;
    const bool ipad = DeviceInfo::iosDevice == DeviceInfo::IOS_IPAD;
    return (device == "ipad" && ipad) || (device == "iphone" && !ipad);
}

std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The slot is separate from mac so that resetAll can empty it and the next mac call reads the
// configuration afresh.
std::unique_ptr<MoreAppsConstants>& constantsSlot() {
    static std::unique_ptr<MoreAppsConstants> constants;
    return constants;
}

}  // namespace

// First use also registers resetAll with the reset registry, once per process.
MoreAppsConstants& MoreApps::mac() {
    static const int resetId = core::ResetRegistry::add("moreapps", [] { MoreApps::resetAll(); });
    (void)resetId;
    auto& constants = constantsSlot();
    if (!constants) constants = std::make_unique<MoreAppsConstants>();
    return *constants;
}

// Timers go first and batches are disposed before they are released, so nothing started earlier
// reports into the cleared state.
void MoreApps::resetAll() {
    constantsSlot().reset();
    tween::Tweener::instance().killDelayedCalls(timeoutKey());
    tween::Tweener::instance().killDelayedCalls(deadlineKey());
    if (moreAppsLoader) moreAppsLoader->dispose();
    if (icons) icons->dispose();
    moreAppsLoader.reset();
    icons.reset();
    if (ma_) ma_->Destroy();
    ma_.reset();
    container_.reset();
    lang.clear();
    loadedCallback = nullptr;
    moreAppsLoaded = false;
    moreAppsXML.reset();
    apps.clear();
}

// lang becomes part of a file name and of the list's address, which is why checkMoreApps runs
// isLanguage on it before using either.
std::string MoreApps::cacheFileName() {
    return "moreapps_" + lang + ".xml";
}

std::string MoreApps::iconAddress(const std::string& iconName) {
    return "app-storage:/" + PromotionSafety::iconStorageName(iconName);
}

int MoreApps::versionOf(const pugi::xml_document& list) {
    return versionNumber(list.document_element().child("Version").text().get());
}

// Searches from the back, so the later of two equal SKUs is found. The pointer refers into `apps`
// and must not be kept across loadApps or resetAll, which replace or clear the vector.
AppInfo* MoreApps::getApp(const std::string& SKU) {
    for (auto it = apps.rbegin(); it != apps.rend(); ++it) {
        if (it->sku == SKU) return &*it;
    }
    return nullptr;
}

void MoreApps::Setup(std::function<void()> callback, std::string language) {
    loadedCallback = std::move(callback);
    lang = std::move(language);
    checkMoreApps();
}

// For the markets "none" and "nabi", or a refused language, it returns without calling
// loadedCallback, so a caller must not wait for it.
void MoreApps::checkMoreApps(bool withReset) {
    MoreAppsConstants& c = mac();
    if (c.market == "none" || c.market == "nabi") return;
    if (!PromotionSafety::isLanguage(lang)) {
        App::Log("Refused the promotion language '" + lang + "'");
        return;
    }
    const std::string url = c.xmlFolder + c.filePrefix + lang + ".xml";
    // Clearing the flag makes an unchanged list go through loadApps again instead of just calling
    // back.
    if (withReset) moreAppsLoaded = false;

    auto batch = assets::LoadBatch::create();
    batch->httpOptions = transferOptions(kListMaxBytes);
    batch->addXml(url, "moreapps_list");
    // The handlers live in the batch, so capturing it strongly would make it own itself and never
    // be freed.
    std::weak_ptr<assets::LoadBatch> weak = batch;
    batch->onItemError = [weak](const assets::LoadItem& item) {
        App::Log("The promotion list did not arrive: " + item.error, true);
        if (weak.lock() == moreAppsLoader) downloadError();
    };
    batch->onComplete = [weak, url] {
        auto done = weak.lock();
        // A failed list has already been dealt with in onItemError.
        if (!done || done->items().empty() || done->items()[0].failed) return;
        moreAppsRetrieved(done, url);
    };
    // Set before start, so an error raised straight away already matches the current batch.
    moreAppsLoader = batch;
    batch->start();
    tween::Tweener::instance().delayedCall(
        kListTimeout, [] { cancelDownload(); }, timeoutKey());
}

// Every app's two picture names are checked before the icon folder. A list without apps skips the
// folder check, as there are no icons to fetch.
std::string MoreApps::listRefusal(const pugi::xml_document& list, const std::string& listUrl) {
    pugi::xml_node root = list.document_element();
    if (!root) return "the list has no root element";
    bool anyApp = false;
    for (pugi::xml_node app : root.children("App")) {
        anyApp = true;
        for (const char* field : {"Icon", "TopIcon"}) {
            std::string name = textOf(app, field);
            if (!PromotionSafety::isIconName(name))
                return std::string("the ") + field + " name '" + name +
                       "' is not a plain picture name";
        }
    }
    if (!anyApp) return "";
    return PromotionSafety::iconFolderRefusal(textOf(root, "IconFolder"), listUrl);
}

// Compares versions and picks the path: remote 7 over cached 6 fetches icons, while 7 over 7 stays
// with the cache. A missing, empty or unparsable cache accepts any version, 0 included.
void MoreApps::moreAppsRetrieved(const std::shared_ptr<assets::LoadBatch>& batch,
                                 const std::string& listUrl) {
    tween::Tweener::instance().killDelayedCalls(timeoutKey());
    std::shared_ptr<pugi::xml_document> list = batch->items()[0].xml;
    if (batch == moreAppsLoader) moreAppsLoader.reset();
    if (!list) return downloadError();

    const std::string cached =
        Utils::fileExists(cacheFileName()) ? Utils::loadStringFile(cacheFileName()) : "";
    pugi::xml_document cachedList;
    const bool haveCache = !cached.empty() && cachedList.load_string(cached.c_str());
    const int remoteVersion = versionOf(*list);

    if (!haveCache || remoteVersion > versionOf(cachedList)) {
        std::string refusal = listRefusal(*list, listUrl);
        if (!refusal.empty()) {
            App::Log("Refused the downloaded promotion list: " + refusal);
            return downloadError();
        }
        // From here a failure goes through cancelDownload to the cached file instead of merely
        // calling back with the apps in memory.
        moreAppsLoaded = false;
        const std::string folder = textOf(list->document_element(), "IconFolder");
        auto batchOfIcons = assets::LoadBatch::create();
        batchOfIcons->httpOptions = transferOptions(kIconMaxBytes);
        // Apps may share a picture; each name is queued once.
        std::set<std::string> queued;
        for (pugi::xml_node app : list->document_element().children("App")) {
            for (const char* field : {"Icon", "TopIcon"}) {
                std::string name = textOf(app, field);
                if (!queued.insert(name).second) continue;
                // Only the address is encoded. The item keeps the raw name, from which
                // iconsRetrieved derives the storage name.
                batchOfIcons->addBytes(folder + PromotionSafety::percentEncode(name), name);
            }
        }
        std::weak_ptr<assets::LoadBatch> weak = batchOfIcons;
        // One missing icon gives up the whole new list, since a cached list must have all its
        // icons.
        batchOfIcons->onItemError = [weak](const assets::LoadItem& item) {
            App::Log("A promotion icon did not arrive: " + item.error, true);
            if (weak.lock() == icons) cancelDownload();
        };
        // Capturing list keeps the parsed document alive until the icons are in.
        batchOfIcons->onComplete = [weak, list] {
            if (auto done = weak.lock()) iconsRetrieved(done, list);
        };
        icons = batchOfIcons;
        batchOfIcons->start();
        tween::Tweener::instance().delayedCall(
            kIconDeadline, [] { cancelDownload(); }, deadlineKey());
        return;
    }
    // The cache is current: build `apps` if that has not happened yet, otherwise only report.
    if (!moreAppsLoaded)
        loadApps();
    else if (loadedCallback)
        loadedCallback();
}

// Checks every icon before saving any, so one bad picture leaves the stored icons and the cached
// list as they were.
void MoreApps::iconsRetrieved(const std::shared_ptr<assets::LoadBatch>& batch,
                              const std::shared_ptr<pugi::xml_document>& list) {
    if (batch == icons) tween::Tweener::instance().killDelayedCalls(deadlineKey());
    for (const assets::LoadItem& item : batch->items()) {
        if (item.failed || !item.bytes ||
            !PromotionSafety::isPicture(item.bytes->data(), item.bytes->size())) {
            App::Log("The promotion icon '" + item.name + "' is no PNG or JPEG picture");
            if (batch == icons) cancelDownload();
            return;
        }
    }
    for (const assets::LoadItem& item : batch->items())
        Utils::saveBinaryFile(*item.bytes, PromotionSafety::iconStorageName(item.name));
    batch->dispose();
    if (batch == icons) icons.reset();
    clsOptions::moreAppsVersion = versionOf(*list);
    clsOptions::Save();
    Utils::saveStringFile(xmlText(*list), cacheFileName());
    loadApps();
}

// Filters in list order: picture names, store id, device or market, then the own SKU. The first
// app that survives is featured, not the first listed: with the own app ahead of B and C, B takes
// that place and gets its TopIcon.
std::vector<AppInfo> MoreApps::appsFromList(const pugi::xml_document& list) {
    std::vector<AppInfo> kept;
    const MoreAppsConstants& c = mac();
    const bool ios = DeviceInfo::platform == DeviceInfo::PLATFORM_IOS;
    for (pugi::xml_node app : list.document_element().children("App")) {
        const std::string name = textOf(app, "Name");
        const std::string sku = textOf(app, "SKU");
        const std::string icon = textOf(app, "Icon");
        const std::string topIcon = textOf(app, "TopIcon");
        const std::string id = storeIdOf(app, c.market);
        if (!PromotionSafety::isIconName(icon) || !PromotionSafety::isIconName(topIcon)) {
            App::Log("'" + name + "' has no plain icon names, skipping...");
            continue;
        }
        if (id.empty()) {
            App::Log("'" + name + "' has no store id for this market, skipping...");
            continue;
        }
        // On iOS the device attribute decides, and an id of "null" does not drop the app;
        // elsewhere it does.
        if (ios) {
            if (!keptOnThisDevice(app)) {
                App::Log("'" + name + "' not available for this iOS device, skipping...");
                continue;
            }
        } else if (id == "null") {
            App::Log("'" + name + "' not available for this market, skipping...");
            continue;
        }
        if (sku == c.appSKU) {
            App::Log("'" + name + "'... that's this app! Skipping... ");
            continue;
        }
        if (kept.empty())
            kept.emplace_back(name, topIcon, sku, id, true, icon);
        else
            kept.emplace_back(name, icon, sku, id);
    }
    return kept;
}

// An empty or unparsable cache returns early, leaving `apps` as it was and calling nobody.
void MoreApps::loadApps() {
    const std::string text =
        Utils::fileExists(cacheFileName()) ? Utils::loadStringFile(cacheFileName()) : "";
    if (text.empty()) return;
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->load_string(text.c_str()) || !doc->document_element()) {
        App::Log("The cached promotion list does not parse, not showing");
        return;
    }
    moreAppsXML = doc;
    moreAppsLoaded = false;
    tween::Tweener::instance().killDelayedCalls(timeoutKey());
    apps = appsFromList(*doc);
    // Set before the callback, so the callback already sees the list as loaded.
    moreAppsLoaded = true;
    if (loadedCallback) loadedCallback();
}

void MoreApps::downloadError() {
    App::Log("Failed to download, cancelling...");
    cancelDownload();
}

// Clears both stages, whichever one failed, so no timer or batch is left to report later. Errors
// and refusals come here too, so the time-out message below is logged for them as well.
void MoreApps::cancelDownload() {
    tween::Tweener::instance().killDelayedCalls(timeoutKey());
    tween::Tweener::instance().killDelayedCalls(deadlineKey());
    if (moreAppsLoader) moreAppsLoader->dispose();
    if (icons) icons->dispose();
    moreAppsLoader.reset();
    icons.reset();
    App::Log("Canceled download due to timeout");
    // A list already in memory is kept and reported again, without reading the file.
    if (moreAppsLoaded) {
        App::Log("Download failed, showing apps already loaded");
        if (loadedCallback) loadedCallback();
        return;
    }
    App::Log("Download failed, loading apps from local");
    // loadApps would return silently on an empty file; testing here gets that case logged.
    if (Utils::fileExists(cacheFileName()) && !Utils::loadStringFile(cacheFileName()).empty())
        loadApps();
    else
        App::Log("Local moreapps xml does not exist, not showing");
}
