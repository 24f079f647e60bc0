#pragma once
// A plain SQLite connection for tests, to see (and plant) what really is in a store's file.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace zv::test {

class RawDb {
public:
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Every row of sql, its columns joined by '|' (NULL as "NULL"); empty, with error() set, when the
    // query cannot be run.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        error_.clear();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                    row += (c ? "|" : "") + std::string(text ? text : "NULL");
                }
                out.push_back(row);
            }
        } else {
            error_ = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(s);
        return out;
    }
    // Why the last rows() could not run (empty when it ran).
    const std::string& error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace zv::test
