#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/value.h"

namespace store {

class Database;

// A local key-value store: typed values by key, kept in one SQLite database in private
// storage. set() and remove() change the store in memory at once (get() sees them); flush()
// writes every pending change in one durable transaction, so after a crash each value is
// either as before the flush or as after it. Unflushed changes are written by the next
// flush or when the last handle to the store goes away.
class Store {
  public:
    // The store of that name in the runtime's private storage; opening a name that is
    // already open gives the same store. The program always gets a store: a damaged
    // database file is set aside and a new one started; a file that is locked, cannot be
    // written or is a symbolic link is left alone and the run keeps its values in memory
    // (see database.h).
    static std::shared_ptr<Store> open(std::string_view name);
    // The same, in the database file at that path (tests, tools).
    static std::shared_ptr<Store> open(std::string_view name,
                                       const std::filesystem::path& databaseFile);

    // The name of the database file inside private storage.
    static constexpr const char* kDatabaseFileName = "local-stores.sqlite3";

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& name() const { return name_; }

    Value get(std::string_view key) const;
    bool has(std::string_view key) const { return !isAbsent(get(key)); }
    // Typed reads: nullopt when the key is absent or holds another kind. number() also
    // reads a whole number, and never gives NaN or an infinity (those read as absent).
    std::optional<double> number(std::string_view key) const;
    std::optional<std::int64_t> whole(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;

    // Setting an absent value removes the key.
    void set(std::string_view key, Value value);
    void setNumber(std::string_view key, double v) { set(key, Value(v)); }
    void setWhole(std::string_view key, std::int64_t v) { set(key, Value(v)); }
    void setText(std::string_view key, std::string_view v) { set(key, Value(std::string(v))); }
    void setBoolean(std::string_view key, bool v) { set(key, Value(v)); }
    void remove(std::string_view key);

    // Every key and value, sorted by key.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    // Writes the pending changes durably; false (logged) when the database refused them,
    // in which case they stay pending.
    bool flush();
    bool hasPendingChanges() const { return !pending_.empty(); }
    // True when this run cannot save to the database file (its changes live in memory).
    bool inMemoryOnly() const;

    // How long opening or saving waits for another program's lock (default 2000 ms).
    static void setBusyTimeoutMilliseconds(int milliseconds);

  private:
    Store(std::string name, std::shared_ptr<Database> database);

    std::string name_;
    std::shared_ptr<Database> database_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Value, std::less<>> pending_;  // absent: delete
};

}  // namespace store
