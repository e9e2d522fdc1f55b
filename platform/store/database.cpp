#include "platform/store/database.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/log.h"

namespace store {
namespace fs = std::filesystem;
namespace {

enum Kind { kNumber = 0, kWhole = 1, kText = 2, kBoolean = 3 };

// Never destroyed: stores held in statics may close after every other static is gone.
std::map<fs::path, std::weak_ptr<Database>>& openDatabases() {
    static auto* open = new std::map<fs::path, std::weak_ptr<Database>>;
    return *open;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void bindText(int i, std::string_view t) {
        sqlite3_bind_text(stmt_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::shared_ptr<Database> Database::at(const fs::path& file) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(file, ec);
    if (ec) key = file;
    auto& open = openDatabases();
    if (auto existing = open[key].lock()) return existing;
    std::shared_ptr<Database> db(new Database(key));
    open[key] = db;
    return db;
}

Database::Database(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (openFile()) return;
    setAside();
    if (openFile()) return;
    core::Log::error("store: cannot start a new database at '" + file_.string() +
                     "'; values are kept in memory for this run");
    openInMemory();
}

Database::~Database() {
    sqlite3_close_v2(db_);
    auto& open = openDatabases();
    auto it = open.find(file_);
    if (it != open.end() && it->second.expired()) open.erase(it);
}

bool Database::exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        core::Log::error(std::string("store: ") + (message ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Database::openFile() {
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db_, 2000);
        ok = exec("PRAGMA journal_mode=WAL;") && exec("PRAGMA synchronous=FULL;");
    }
    if (ok) {
        Statement check(db_, "PRAGMA quick_check;");
        ok = check && sqlite3_step(check.get()) == SQLITE_ROW &&
             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) ==
                 "ok";
    }
    ok = ok && exec(
                   "CREATE TABLE IF NOT EXISTS store_values ("
                   " store TEXT NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value,"
                   " PRIMARY KEY (store, key)) WITHOUT ROWID;");
    if (!ok) {
        core::Log::error("store: the database '" + file_.string() +
                         "' cannot be used: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    return ok;
}

void Database::setAside() {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        std::error_code e;
        if (fs::exists(side, e)) fs::rename(side, sideAside, e);
    }
    if (ec) {
        core::Log::error("store: cannot set the damaged database aside: " + ec.message());
    } else {
        core::Log::error("store: the damaged database was set aside as '" + aside.string() +
                         "'; a new one is started");
    }
}

void Database::openInMemory() {
    sqlite3_open(":memory:", &db_);
    exec(
        "CREATE TABLE store_values (store TEXT NOT NULL, key TEXT NOT NULL,"
        " kind INTEGER NOT NULL, value, PRIMARY KEY (store, key)) WITHOUT ROWID;");
}

std::map<std::string, Value, std::less<>> Database::load(std::string_view store) {
    std::map<std::string, Value, std::less<>> values;
    Statement q(db_, "SELECT key, kind, value FROM store_values WHERE store = ?1;");
    if (!q) {
        core::Log::error(std::string("store: cannot read '") + std::string(store) +
                         "': " + sqlite3_errmsg(db_));
        return values;
    }
    q.bindText(1, store);
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = q.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        Value v;
        switch (sqlite3_column_int(s, 1)) {
            case kNumber:
                v = sqlite3_column_double(s, 2);
                break;
            case kWhole:
                v = static_cast<std::int64_t>(sqlite3_column_int64(s, 2));
                break;
            case kText: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                v = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
            case kBoolean:
                v = sqlite3_column_int(s, 2) != 0;
                break;
            default:
                continue;
        }
        values.emplace(std::move(key), std::move(v));
    }
    if (rc != SQLITE_DONE) {
        core::Log::error(std::string("store: cannot read '") + std::string(store) +
                         "': " + sqlite3_errmsg(db_));
    }
    return values;
}

bool Database::write(std::string_view store,
                     const std::map<std::string, Value, std::less<>>& changes) {
    if (changes.empty()) return true;
    if (!exec("BEGIN IMMEDIATE;")) return false;
    Statement put(
        db_,
        "INSERT OR REPLACE INTO store_values (store, key, kind, value) VALUES (?1, ?2, ?3, ?4);");
    Statement del(db_, "DELETE FROM store_values WHERE store = ?1 AND key = ?2;");
    bool ok = put && del;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* s = isAbsent(value) ? del.get() : put.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, store.data(), static_cast<int>(store.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (!isAbsent(value)) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, double>) {
                        sqlite3_bind_int(s, 3, kNumber);
                        sqlite3_bind_double(s, 4, v);
                    } else if constexpr (std::is_same_v<T, std::int64_t>) {
                        sqlite3_bind_int(s, 3, kWhole);
                        sqlite3_bind_int64(s, 4, v);
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        sqlite3_bind_int(s, 3, kText);
                        sqlite3_bind_text(s, 4, v.data(), static_cast<int>(v.size()),
                                          SQLITE_TRANSIENT);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        sqlite3_bind_int(s, 3, kBoolean);
                        sqlite3_bind_int(s, 4, v ? 1 : 0);
                    }
                },
                value);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (ok && exec("COMMIT;")) return true;
    core::Log::error(std::string("store: cannot write '") + std::string(store) +
                     "': " + sqlite3_errmsg(db_));
    exec("ROLLBACK;");
    return false;
}

}  // namespace store
