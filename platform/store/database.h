#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/value.h"

struct sqlite3;

namespace store {

// One SQLite database file holding every store's values (internal to the store module).
// WAL journal, synchronous=FULL: a committed transaction survives a crash or power cut.
//
// Opening never loses a saved value:
// - a file SQLite finds damaged (not a database, corrupt, failed check, or a table of another
//   shape) is renamed aside inside its folder and a new database started;
// - a file locked by another program is waited for, then left alone: this run keeps its
//   values in memory;
// - a file that cannot be written (disk full, I/O error, read-only) is read as it is and its
//   values are kept in memory for this run, changes unsaved; it is never renamed or replaced;
// - a symbolic link at the file's name is not followed: this run keeps its values in memory.
// Each of these is logged once. A new file that could not be started is removed again, so
// no empty file is left behind.
class Database {
  public:
    // The open database of that file, shared by every store in it.
    static std::shared_ptr<Database> at(const std::filesystem::path& file);

    // How long an open or a save waits for another program's lock (default 2 s).
    static void setBusyTimeoutMilliseconds(int milliseconds);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // True when changes go to memory only for this run (see above).
    bool inMemoryOnly() const { return inMemoryOnly_; }

    std::map<std::string, Value, std::less<>> load(std::string_view store);
    // Writes the changes (absent means delete) in one transaction; false (logged) when
    // refused, in which case the file is as before.
    bool write(std::string_view store, const std::map<std::string, Value, std::less<>>& changes);

  private:
    enum class Outcome { Opened, Damaged, Locked, Unwritable };

    explicit Database(std::filesystem::path file);
    Outcome openFile();
    void closeFile();
    bool setAside();
    void openInMemory(const char* why);
    void copyReadable();
    void removeIfEmpty() const;
    bool exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool inMemoryOnly_ = false;
    std::string lastError_;
};

}  // namespace store
