/*
 * Reads the promotion settings from a JSON file in the application folder and keeps one copy for
 * the whole program. The first get loads and checks the file through parse; later calls return the
 * stored copy until set replaces it or reset clears it. A missing or refused file leaves the
 * default settings in place.
 */
#include "utils/PromotionConfig.h"

#include "common/App.h"
#include "platform/assets/json.h"
#include "platform/core/reset_registry.h"
#include "platform/files/folder.h"
#include "platform/net/http.h"

namespace {

std::optional<PromotionConfig>& current() {
    static std::optional<PromotionConfig> config;
    // A static local, so the reset hook is registered once, on the first call.
    static const int resetId = core::ResetRegistry::add("promotion config", [] { config.reset(); });
    (void)resetId;
    return config;
}

std::string textAt(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::map<std::string, std::string> textTable(const nlohmann::json& j, const char* key) {
    std::map<std::string, std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return out;
    for (const auto& [k, v] : it->items()) {
        if (v.is_string()) out[k] = v.get<std::string>();
    }
    return out;
}

// isHttpUrl is tested first, so back() is not reached for an empty string.
bool webFolder(const std::string& address) {
    return net::isHttpUrl(address) && address.back() == '/';
}

}  // namespace

std::optional<PromotionConfig> PromotionConfig::parse(const std::string& text, std::string* error) {
    auto json = assets::parseJson(text, error);
    if (!json || !json->is_object()) {
        // Written only when the text parsed but is not an object; otherwise the message from
        // parseJson stands.
        if (error && json) *error = "the file does not hold an object";
        return std::nullopt;
    }
    PromotionConfig c;
    c.market = textAt(*json, "market");
    c.storeMarket = textAt(*json, "storeMarket");
    if (c.market.empty()) c.market = "none";
    // Comes after the default for market, so a file naming neither ends with "none" for both.
    if (c.storeMarket.empty()) c.storeMarket = c.market;
    c.listFolder = textAt(*json, "listFolder");
    c.appSKU = textAt(*json, "appSKU");
    c.storeIds = textTable(*json, "storeIds");
    c.site = textAt(*json, "site");
    c.social = textTable(*json, "social");
    // A market of "none" or "nabi" may leave listFolder out; with another market a bad folder
    // refuses the whole file.
    if (c.market != "none" && c.market != "nabi" && !webFolder(c.listFolder)) {
        if (error) *error = "listFolder must be an http or https folder address ending in \"/\"";
        return std::nullopt;
    }
    if (!c.site.empty() && !webFolder(c.site)) {
        if (error) *error = "site must be an http or https address ending in \"/\"";
        return std::nullopt;
    }
    for (auto it = c.social.begin(); it != c.social.end();) {
        // A bad social address costs only its own entry. erase returns the next iterator, so the
        // loop does not advance twice.
        it = net::isHttpUrl(it->second) ? std::next(it) : c.social.erase(it);
    }
    return c;
}

const PromotionConfig& PromotionConfig::get() {
    auto& config = current();
    if (!config) {
        files::Folder app = files::Folder::app();
        PromotionConfig fallback;
        if (!app.exists(kFileName)) {
            App::Log(std::string("No ") + kFileName +
                         " in the application folder: the promotion stays off",
                     true);
            config = fallback;
        } else {
            std::string error;
            auto parsed = parse(app.readText(kFileName).value_or(""), &error);
            if (!parsed) App::Log(std::string(kFileName) + " is refused: " + error);
            config = parsed.value_or(fallback);
        }
    }
    return *config;
}

void PromotionConfig::set(PromotionConfig config) {
    // Stored as given, without the checks that parse makes.
    current() = std::move(config);
}

void PromotionConfig::reset() {
    current().reset();
}
