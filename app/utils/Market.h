#pragma once
#include <map>
#include <string>

// Store links: the build's store (from the configuration) and this application's own store
// id in each store.
class Market {
  public:
    Market() = delete;

    static std::string market();
    // Market key to this application's own store id; "none" maps to "null".
    static std::map<std::string, std::string> ids();

    // Opens the store page of id in the build's store; "" opens this application's own.
    // An id that is "null" or no plain identifier opens nothing.
    static void Open(const std::string& id = "");
    // The link Open would navigate to for that store, or "" when it opens nothing.
    static std::string linkFor(const std::string& market, const std::string& id);
};
