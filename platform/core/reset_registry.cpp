/*
 * Keeps the named resets in a map under rising ids, so the map's order is the order of
 * registration. It has no lock of its own.
 */
#include "platform/core/reset_registry.h"

#include <map>

namespace core {
namespace {

struct Entry {
    std::string name;
    ResetRegistry::Reset reset;
};

struct Registry {
    int nextId = 1;
    std::map<int, Entry> entries;
};

// Built on first use, so a static initialiser elsewhere can register before main.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

int ResetRegistry::add(std::string name, Reset reset) {
    Registry& r = registry();
    int id = r.nextId++;
    r.entries.emplace(id, Entry{std::move(name), std::move(reset)});
    return id;
}

void ResetRegistry::remove(int id) {
    registry().entries.erase(id);
}

void ResetRegistry::resetAll() {
    // Copy: a reset may register or remove entries.
    auto entries = registry().entries;
    // Walking the ids backwards runs the newest first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->second.reset();
}

std::vector<std::string> ResetRegistry::names() {
    std::vector<std::string> names;
    for (auto& [id, entry] : registry().entries) names.push_back(entry.name);
    return names;
}

}  // namespace core
