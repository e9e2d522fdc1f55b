/*
 * Answers reads from a map in memory and gathers changes in a second map until flush() hands them
 * to the database in one call. Opening loads the store's rows once; handles to the same file and
 * name share one object and so see each other's unsaved changes.
 */
#include "platform/store/store.h"

#include <cmath>

#include "platform/host/runtime.h"
#include "platform/store/database.h"

namespace store {
namespace {

using Key = std::pair<std::filesystem::path, std::string>;

// Never destroyed: stores held in statics may close after every other static is gone.
std::map<Key, std::weak_ptr<Store>>& openStores() {
    static auto* open = new std::map<Key, std::weak_ptr<Store>>;
    return *open;
}

}  // namespace

std::shared_ptr<Store> Store::open(std::string_view name) {
    return open(name, host::Runtime::instance().storageDir() / kDatabaseFileName);
}

std::shared_ptr<Store> Store::open(std::string_view name,
                                   const std::filesystem::path& databaseFile) {
    auto database = Database::at(databaseFile);
    // The file comes from the database, not from the argument, because its folder has been made
    // canonical there.
    Key key{database->file(), std::string(name)};
    auto& open = openStores();
    if (auto existing = open[key].lock()) return existing;
    std::shared_ptr<Store> s(new Store(std::string(name), database));
    open[key] = s;
    return s;
}

// Members are initialised in the order of their declaration, so values_ has to stay declared after
// name_ and database_, which its load uses.
Store::Store(std::string name, std::shared_ptr<Database> database)
    : name_(std::move(name)), database_(std::move(database)), values_(database_->load(name_)) {}

Store::~Store() {
    // The last chance to save: pending_ ends with this object whatever flush() returns.
    flush();
    auto& open = openStores();
    auto it = open.find(Key{database_->file(), name_});
    if (it != open.end() && it->second.expired()) open.erase(it);
}

Value Store::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? Value{} : it->second;
}

std::optional<double> Store::number(std::string_view key) const {
    Value v = get(key);
    if (auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) return std::nullopt;
        return *d;
    }
    // Beyond 2^53 this can round: 9007199254740993 reads as 9007199254740992.
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<std::int64_t> Store::whole(std::string_view key) const {
    Value v = get(key);
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return std::nullopt;
}

std::optional<std::string> Store::text(std::string_view key) const {
    Value v = get(key);
    if (auto* t = std::get_if<std::string>(&v)) return *t;
    return std::nullopt;
}

std::optional<bool> Store::boolean(std::string_view key) const {
    Value v = get(key);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
}

void Store::set(std::string_view key, Value value) {
    std::string k(key);
    if (isAbsent(value)) {
        values_.erase(k);
    } else {
        values_[k] = value;
    }
    // A removal is kept as an absent value, since the database may still hold the row: setting a
    // to 1 and removing it leaves a out of values_ but pending as a delete.
    pending_[k] = std::move(value);
}

void Store::remove(std::string_view key) {
    set(key, Value{});
}

bool Store::inMemoryOnly() const {
    return database_->inMemoryOnly();
}

void Store::setBusyTimeoutMilliseconds(int milliseconds) {
    Database::setBusyTimeoutMilliseconds(milliseconds);
}

bool Store::flush() {
    if (pending_.empty()) return true;
    // Returning before the clear keeps refused changes for the next flush.
    if (!database_->write(name_, pending_)) return false;
    pending_.clear();
    return true;
}

}  // namespace store
