/*
 * Keeps the values of all stores in one SQLite table, one row per store and key. Opening is a
 * decision in two steps: openFile() sorts the file into an outcome, and the constructor turns that
 * into normal use, a fresh file after setAside(), or a database in memory, filled by
 * copyReadable() where the file can still be read. From then on load() and write() use whichever
 * connection db_ holds, without telling them apart. lastError_ carries the reason from the failing
 * step to the log line, so it has to be used before another step overwrites it.
 */
#include "platform/store/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/core/log.h"

namespace store {
namespace fs = std::filesystem;
namespace {

// These numbers are stored in the kind column, so changing one would make saved rows read as
// another type or as absent.
enum Kind { kNumber = 0, kWhole = 1, kText = 2, kBoolean = 3 };

// schemaOf() compares files with this shape, so a change here needs the same change in kColumns;
// otherwise a table created in one run would count as foreign in the next and its file be set
// aside. The value column has no declared type, so SQLite keeps each value in the type it was
// bound with, which readValue() relies on.
constexpr const char* kCreateTable =
    "CREATE TABLE store_values ("
    " store TEXT NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value,"
    " PRIMARY KEY (store, key)) WITHOUT ROWID;";

// Read when a connection is opened, so a new value does not reach databases that are already open.
int busyTimeoutMilliseconds = 2000;

// Never destroyed: stores held in statics may close after every other static is gone.
std::map<fs::path, std::weak_ptr<Database>>& openDatabases() {
    // The pointers are weak: the map finds an open database but does not keep it alive.
    static auto* open = new std::map<fs::path, std::weak_ptr<Database>>;
    return *open;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves stmt_ null, which operator bool reports and which
        // sqlite3_finalize() accepts.
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    int prepareResult() const { return rc_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void bindText(int i, std::string_view t) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the viewed text need not outlive
        // this call. Parameters count from 1, whereas the columns read by text() count from 0.
        sqlite3_bind_text(stmt_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    std::string_view text(int column) const {
        // The text is fetched before its length, so the byte count belongs to the UTF-8 form. The
        // view points into the statement's memory and ends with the next step, reset or finalize.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return t ? std::string_view(t,
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string_view();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The file name as a URI ("file:/a%20b/c.sqlite3"), for opening with query options.
std::string fileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // unsigned char keeps bytes from 0x80 up positive, so both halves index kHex from 0 to 15:
    // 0xC3 gives "%C3". '?' and '#' are escaped too, so a file name cannot begin the query part
    // that copyReadable() appends.
    for (unsigned char c : file.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

enum class Schema { Missing, Ours, Foreign, Unreadable };

// Whether store_values is the table this module makes: a table (not a view) with exactly
// these columns, so that every later save can succeed.
Schema schemaOf(sqlite3* db, int* rc) {
    // rc is written only when the answer is Unreadable; with any other answer it keeps the
    // caller's value.
    Statement kind(db, "SELECT type FROM sqlite_master WHERE name = 'store_values';");
    if (!kind) return *rc = kind.prepareResult(), Schema::Unreadable;
    int step = sqlite3_step(kind.get());
    if (step == SQLITE_DONE) return Schema::Missing;
    if (step != SQLITE_ROW) return *rc = step, Schema::Unreadable;
    if (kind.text(0) != "table") return Schema::Foreign;

    struct Column {
        std::string_view name, type;
        int notNull, primaryKey;
    };
    // primaryKey is the column's place in the key counted from 1, or 0 for a column outside it.
    static constexpr std::array<Column, 4> kColumns = {{{"store", "TEXT", 1, 1},
                                                        {"key", "TEXT", 1, 2},
                                                        {"kind", "INTEGER", 1, 0},
                                                        {"value", "", 0, 0}}};
    Statement info(db, "PRAGMA table_info(store_values);");
    if (!info) return *rc = info.prepareResult(), Schema::Unreadable;
    std::size_t n = 0;
    while ((step = sqlite3_step(info.get())) == SQLITE_ROW) {
        // A fifth column ends the comparison before kColumns is indexed past its end; too few
        // columns are caught by the count after the loop.
        if (n >= kColumns.size()) return Schema::Foreign;
        const Column& want = kColumns[n++];
        // Columns 1, 2, 3 and 5 of table_info are name, type, not-null and key position; the
        // default value in column 4 is not compared.
        if (info.text(1) != want.name || info.text(2) != want.type ||
            sqlite3_column_int(info.get(), 3) != want.notNull ||
            sqlite3_column_int(info.get(), 5) != want.primaryKey) {
            return Schema::Foreign;
        }
    }
    // A read error is kept apart from a wrong shape: Foreign gets the file renamed, while
    // Unreadable is judged by its error code.
    if (step != SQLITE_DONE) return *rc = step, Schema::Unreadable;
    return n == kColumns.size() ? Schema::Ours : Schema::Foreign;
}

// Reads one row of store_values; false when its value does not match its kind (a damaged
// row reads as absent: a real number stored as NULL, say, is not 0).
bool readValue(sqlite3_stmt* s, int kindColumn, Value& out) {
    // The value has to be selected directly after its kind: load() passes 1 for (key, kind,
    // value), copyRows() passes 2 for (store, key, kind, value).
    const int valueColumn = kindColumn + 1;
    const int type = sqlite3_column_type(s, valueColumn);
    switch (sqlite3_column_int(s, kindColumn)) {
        case kNumber:
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
            out = sqlite3_column_double(s, valueColumn);
            return true;
        case kWhole:
            if (type != SQLITE_INTEGER) return false;
            out = static_cast<std::int64_t>(sqlite3_column_int64(s, valueColumn));
            return true;
        case kText: {
            if (type != SQLITE_TEXT) return false;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, valueColumn));
            // Taking the length from SQLite keeps text with zero bytes inside it whole.
            out = std::string(t ? t : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(s, valueColumn)));
            return true;
        }
        case kBoolean:
            if (type != SQLITE_INTEGER) return false;
            out = sqlite3_column_int(s, valueColumn) != 0;
            return true;
        default:
            return false;
    }
}

// Binds a value as the kind and value parameters of a statement.
void bindValue(sqlite3_stmt* s, int kindParameter, const Value& value) {
    const int valueParameter = kindParameter + 1;
    // A type outside these four branches would bind nothing. write() therefore sends absent values
    // to its delete statement, and copyRows() passes only what readValue() accepted.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                sqlite3_bind_int(s, kindParameter, kNumber);
                // SQLite stores NaN as NULL, so such a row fails the type check in readValue() and
                // its key is absent after the next load.
                sqlite3_bind_double(s, valueParameter, v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                sqlite3_bind_int(s, kindParameter, kWhole);
                sqlite3_bind_int64(s, valueParameter, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                sqlite3_bind_int(s, kindParameter, kText);
                sqlite3_bind_text(s, valueParameter, v.data(), static_cast<int>(v.size()),
                                  SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, bool>) {
                sqlite3_bind_int(s, kindParameter, kBoolean);
                sqlite3_bind_int(s, valueParameter, v ? 1 : 0);
            }
        },
        value);
}

// Copies every row of a readable database into the (empty) table of `to`.
bool copyRows(sqlite3* from, sqlite3* to) {
    int rc = SQLITE_OK;
    if (schemaOf(from, &rc) != Schema::Ours) return false;
    Statement select(from, "SELECT store, key, kind, value FROM store_values;");
    Statement insert(to,
                     "INSERT OR REPLACE INTO store_values (store, key, kind, value)"
                     " VALUES (?1, ?2, ?3, ?4);");
    if (!select || !insert) return false;
    // One transaction makes the copy all or nothing: after a rollback the target is empty again,
    // and copyReadable() can start over with its other options.
    sqlite3_exec(to, "BEGIN;", nullptr, nullptr, nullptr);
    int step;
    bool ok = true;
    while (ok && (step = sqlite3_step(select.get())) == SQLITE_ROW) {
        Value v;
        // A damaged row is skipped and does not fail the copy, so the remaining rows are still
        // rescued.
        if (!readValue(select.get(), 2, v)) continue;
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(insert.get());
        insert.bindText(1, select.text(0));
        insert.bindText(2, select.text(1));
        bindValue(insert.get(), 3, v);
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
    // The loop also ends when the select fails; without this test the rows read up to then would
    // be committed as a complete copy.
    ok = ok && step == SQLITE_DONE;
    sqlite3_exec(to, ok ? "COMMIT;" : "ROLLBACK;", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace

void Database::setBusyTimeoutMilliseconds(int milliseconds) {
    busyTimeoutMilliseconds = milliseconds;
}

std::shared_ptr<Database> Database::at(const fs::path& file) {
    // The folder is made canonical, the name is not: a link at the file's name must never
    // move the database (or a renamed-aside copy) out of its folder.
    std::error_code ec;
    // A bare file name has an empty parent path, so "." stands in for it. Making the folder
    // canonical lets two spellings of it, such as "a/../b" and "b", share one key and one
    // connection.
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::path canonicalFolder = fs::weakly_canonical(folder, ec);
    fs::path key = (ec ? folder : canonicalFolder) / file.filename();
    auto& open = openDatabases();
    if (auto existing = open[key].lock()) return existing;
    // std::make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<Database> db(new Database(key));
    open[key] = db;
    return db;
}

Database::Database(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (fs::is_symlink(status)) {
        core::Log::error("store: " + quoted(file_) +
                         " is a symbolic link, which is not followed; values are kept in memory "
                         "for this run and cannot be saved");
        openInMemory(nullptr);
        return;
    }
    // Remembers whether the file was there before openFile() could create it: an empty file is
    // removed after a failed start only if this run made it.
    bool existed = fs::exists(status);
    Outcome outcome = openFile();
    if (outcome == Outcome::Damaged) {
        // openFile() overwrites db_, so the old connection is closed before the second try, and
        // before the file is renamed.
        closeFile();
        if (!setAside()) {
            openInMemory("the damaged database cannot be set aside");
            return;
        }
        existed = false;
        outcome = openFile();
    }
    switch (outcome) {
        case Outcome::Opened:
            return;
        // Reached only when the second try is damaged as well, as the first was dealt with above.
        case Outcome::Damaged:
            closeFile();
            removeIfEmpty();
            openInMemory("a new database cannot be started");
            return;
        case Outcome::Locked:
            closeFile();
            if (!existed) removeIfEmpty();
            core::Log::error("store: " + quoted(file_) + " is in use by another program (" +
                             lastError_ +
                             "); it is left as it is, and this run keeps its values in memory "
                             "and cannot save them");
            openInMemory(nullptr);
            return;
        case Outcome::Unwritable:
            closeFile();
            if (!existed) {
                removeIfEmpty();
                openInMemory("a new database cannot be started");
                return;
            }
            core::Log::error("store: " + quoted(file_) + " cannot be written (" + lastError_ +
                             "); its saved values are used, but changes made in this run "
                             "cannot be saved");
            // The table in memory has to exist before copyReadable(), which inserts into db_.
            openInMemory(nullptr);
            copyReadable();
            return;
    }
}

Database::~Database() {
    closeFile();
    auto& open = openDatabases();
    auto it = open.find(file_);
    // By now the last shared pointer is gone, so this object's own entry has expired. An entry
    // that is still live belongs to a newer Database for the same file and has to stay.
    if (it != open.end() && it->second.expired()) open.erase(it);
}

bool Database::exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed; the general text for
        // the code serves when there is none.
        lastError_ = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

Database::Outcome Database::openFile() {
    auto outcomeOf = [this](int rc) {
        // A reason already recorded, for example by exec(), is kept.
        if (lastError_.empty()) lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives
        // 5, which is SQLITE_BUSY. Only codes about the content count as damage; a full disk or an
        // I/O error falls to Unwritable, so the file is not renamed for it.
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return Outcome::Damaged;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Outcome::Locked;
            default:
                return Outcome::Unwritable;
        }
    };
    lastError_.clear();
    int rc = sqlite3_open_v2(
        file_.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    // A failed open can still leave a handle in db_. It is not released here, because the
    // constructor calls closeFile() for every outcome except Opened.
    if (rc != SQLITE_OK) return outcomeOf(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    // SQLite may answer a read-write open of a protected file with a read-only connection and no
    // error, so a successful open does not prove that saving works.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "the file is read-only";
        return Outcome::Unwritable;
    }
    {
        Statement journal(db_, "PRAGMA journal_mode=WAL;");
        if (!journal) return outcomeOf(journal.prepareResult());
        rc = sqlite3_step(journal.get());
        if (rc != SQLITE_ROW) return outcomeOf(rc);
        if (journal.text(0) != "wal") {
            lastError_ = "the write-ahead journal cannot be used";
            return Outcome::Unwritable;
        }
    }
    if (!exec("PRAGMA synchronous=FULL;")) return outcomeOf(sqlite3_errcode(db_));
    {
        Statement check(db_, "PRAGMA quick_check;");
        if (!check) return outcomeOf(check.prepareResult());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return outcomeOf(rc);
        // A sound file gives the single row "ok"; otherwise the first row describes a problem, and
        // its line breaks are replaced to keep the log entry on one line.
        if (check.text(0) != "ok") {
            std::string found(check.text(0));
            std::replace(found.begin(), found.end(), '\n', ' ');
            lastError_ = "the integrity check found: " + found;
            return Outcome::Damaged;
        }
    }
    switch (schemaOf(db_, &rc)) {
        case Schema::Ours:
            return Outcome::Opened;
        case Schema::Missing:
            if (!exec(kCreateTable)) return outcomeOf(sqlite3_errcode(db_));
            return Outcome::Opened;
        // Counted as damage so that the whole file is renamed with its contents intact, and the
        // unfamiliar table is not altered.
        case Schema::Foreign:
            lastError_ = "its store_values is not the table of values this program keeps";
            return Outcome::Damaged;
        case Schema::Unreadable:
            break;
    }
    return outcomeOf(rc);
}

void Database::closeFile() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::setAside() {
    std::error_code ec;
    fs::path aside;
    // Takes the first free number: with ".damaged-1" and ".damaged-2" present it is 3.
    // symlink_status counts a dangling link as taken too.
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    const std::string why = lastError_;
    // rename() moves the name itself, in the same folder: file_ is never a link here.
    fs::rename(file_, aside, ec);
    if (ec) {
        core::Log::error("store: the damaged database " + quoted(file_) + " (" + why +
                         ") cannot be set aside: " + ec.message());
        return false;
    }
    // The "-wal" file can hold committed changes that are not yet in the main file, and SQLite
    // finds it by name. It therefore moves along, to a name such as "x.damaged-1-wal", where it
    // still matches its database and stays out of the new one's way.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        std::error_code e;
        if (fs::is_regular_file(fs::symlink_status(side, e))) fs::rename(side, sideAside, e);
    }
    core::Log::error("store: the damaged database " + quoted(file_) + " (" + why +
                     ") was set aside as " + quoted(aside) + "; a new one is started");
    return true;
}

void Database::openInMemory(const char* why) {
    // A null reason means the caller has already logged one.
    if (why != nullptr) {
        core::Log::error("store: " + std::string(why) + " at " + quoted(file_) +
                         (lastError_.empty() ? "" : " (" + lastError_ + ")") +
                         "; values are kept in memory for this run and cannot be saved");
    }
    inMemoryOnly_ = true;
    // With the same table in place, load() and write() work unchanged. write() returns true here
    // as well, so inMemoryOnly_ is what tells callers that nothing reaches the file.
    sqlite3_open(":memory:", &db_);
    exec(kCreateTable);
}

void Database::copyReadable() {
    // Read-only first; a write-ahead database in a folder that cannot be written is then
    // read as immutable (no locks, no shared-memory file).
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* readOnly = nullptr;
        const std::string uri = fileUri(file_) + options;
        int rc =
            sqlite3_open_v2(uri.c_str(), &readOnly,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(readOnly, busyTimeoutMilliseconds);
        // An open can succeed although reading fails later, so only a finished copy ends the
        // search. The handle is closed either way, including after a failed open.
        bool copied = rc == SQLITE_OK && copyRows(readOnly, db_);
        sqlite3_close_v2(readOnly);
        if (copied) return;
    }
    core::Log::error("store: " + quoted(file_) +
                     " cannot be read either; this run starts from empty values");
}

void Database::removeIfEmpty() const {
    std::error_code ec;
    // If the size cannot be read, file_size() returns its largest value, not 0, so the file is
    // kept.
    if (!fs::is_regular_file(fs::symlink_status(file_, ec)) || fs::file_size(file_, ec) != 0) {
        return;
    }
    fs::remove(file_, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file_;
        side += suffix;
        if (fs::is_regular_file(fs::symlink_status(side, ec))) fs::remove(side, ec);
    }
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
        Value v;
        if (!readValue(q.get(), 1, v)) continue;
        values.emplace(std::string(q.text(0)), std::move(v));
    }
    // When reading breaks off early, the rows gathered up to then are still returned.
    if (rc != SQLITE_DONE) {
        core::Log::error(std::string("store: cannot read '") + std::string(store) +
                         "': " + sqlite3_errmsg(db_));
    }
    return values;
}

bool Database::write(std::string_view store,
                     const std::map<std::string, Value, std::less<>>& changes) {
    if (changes.empty()) return true;
    lastError_.clear();
    // IMMEDIATE asks for the write lock at once, so the wait for another program happens here and
    // not halfway through the changes.
    bool ok = exec("BEGIN IMMEDIATE;");
    if (ok) {
        // Both statements live in this block, so they are finalized before any rollback below.
        Statement put(db_,
                      "INSERT OR REPLACE INTO store_values (store, key, kind, value)"
                      " VALUES (?1, ?2, ?3, ?4);");
        Statement del(db_, "DELETE FROM store_values WHERE store = ?1 AND key = ?2;");
        ok = put && del;
        for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
            const auto& [key, value] = *it;
            // With a = absent and b = 2.5, the first pass deletes a's row and the second writes b
            // with kind 0. Deleting a key that has no row also ends in SQLITE_DONE.
            Statement& s = isAbsent(value) ? del : put;
            sqlite3_reset(s.get());
            sqlite3_clear_bindings(s.get());
            s.bindText(1, store);
            s.bindText(2, key);
            if (!isAbsent(value)) bindValue(s.get(), 3, value);
            ok = sqlite3_step(s.get()) == SQLITE_DONE;
        }
        // Taken before any other call on the connection can replace the message; a failing COMMIT
        // records its own through exec().
        if (!ok) lastError_ = sqlite3_errmsg(db_);
        ok = ok && exec("COMMIT;");
    }
    if (ok) return true;
    // A failed COMMIT may already have ended the transaction; only an open one is undone.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    core::Log::error(std::string("store: cannot save '") + std::string(store) + "' (" + lastError_ +
                     "); the file keeps its earlier values and the changes are tried again at "
                     "the next save");
    return false;
}

}  // namespace store
