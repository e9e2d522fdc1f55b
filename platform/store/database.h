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
class Database {
  public:
    // The open database of that file, shared by every store in it. A file that cannot be
    // opened as a sound database is renamed aside (logged) and a new one started; when
    // even that fails the values live in memory for this run.
    static std::shared_ptr<Database> at(const std::filesystem::path& file);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    std::map<std::string, Value, std::less<>> load(std::string_view store);
    // Writes the changes (absent means delete) in one transaction; false when refused.
    bool write(std::string_view store, const std::map<std::string, Value, std::less<>>& changes);

  private:
    explicit Database(std::filesystem::path file);
    bool openFile();
    void setAside();
    void openInMemory();
    bool exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace store
