/*
 * Looks up one stored value directly in the settings database, over a read-only connection opened
 * and closed within the call.
 */
#include "tests/support/saved_file.h"

#include <sqlite3.h>

namespace testsupport {

std::optional<std::string> savedInFile(const std::filesystem::path& storageDir,
                                       const std::string& store, const std::string& key) {
    const std::filesystem::path file = storageDir / "local-stores.sqlite3";
    if (!std::filesystem::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle must
        // still be closed.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM store_values WHERE store = ?1 AND key = ?2;", -1,
                           &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, store.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(q, 0);
            // A row holding SQL NULL gives an empty string, so nullopt is kept for "not found".
            // The text belongs to the statement and must be copied before sqlite3_finalize.
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

}  // namespace testsupport
