#pragma once
#include <map>
#include <optional>
#include <string>

// The promotion's configuration, read from "promotion.json" in the application folder: the
// market whose store ids the list is filtered by, the store whose links are opened, the list
// server's folder, this application's own product code and store ids, and the maker's web
// addresses. Without the file (or with a file that does not parse) the market is "none":
// the list is never fetched and the promotion stays hidden.
//
//     {
//       "market": "amazon",                      the key of the list's Id to take
//       "storeMarket": "amazon",                 the store Market.Open links to
//       "listFolder": "https://lists.example/",  ends in "/"; http or https
//       "appSKU": "com.example.vardel2",
//       "storeIds": {"itunes": "...", "amazon": "...", "google": "...", "nook": "..."},
//       "site": "https://www.example/",          the maker's home page; ends in "/"
//       "social": {"facebook": "https://...", "twitter": "...", "pinterest": "...",
//                  "linkedin": "...", "instagram": "..."}
//     }
struct PromotionConfig {
    static constexpr const char* kFileName = "promotion.json";

    std::string market = "none";
    std::string storeMarket = "none";
    std::string listFolder;
    std::string appSKU;
    std::map<std::string, std::string> storeIds;
    std::string site;
    std::map<std::string, std::string> social;

    // The configuration in use: read from the application folder on first use.
    static const PromotionConfig& get();
    // Replaces it (tests) or forgets it, so that the next get() reads the file again.
    static void set(PromotionConfig config);
    static void reset();

    // Parses the file's text; nullopt (with a reason) when it is no valid configuration.
    static std::optional<PromotionConfig> parse(const std::string& text, std::string* error);
};
