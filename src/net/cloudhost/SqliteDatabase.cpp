#include "net/cloudhost/CloudDatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fmt/core.h>

#include <mutex>

namespace drennholt {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

class SqliteDatabase : public CloudDatabase {
public:
    explicit SqliteDatabase(const Path& file)
        : database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMilliseconds) {
        // Anything short of FULL lets a power cut take back a write that was acknowledged.
        database.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
        database.exec(kCreateSql);
    }

    Row Read(const std::string& account) override {
        const std::scoped_lock lock(mutex);
        SQLite::Statement query(database, kReadSql);
        query.bind(1, account);
        if (!query.executeStep())
            return {};
        return {query.getColumn(0).getInt64(), query.getColumn(1).getString()};
    }

    bool Advance(const std::string& account, const Row& row) override {
        const std::scoped_lock lock(mutex);
        SQLite::Statement statement(database, kAdvanceSql);
        statement.bind(1, account);
        statement.bind(2, row.version);
        statement.bind(3, row.record);
        return statement.exec() == 1;
    }

private:
    std::mutex mutex;
    SQLite::Database database;
};

} // namespace

std::unique_ptr<CloudDatabase> CloudDatabase::OpenSqlite(const Path& folder) {
    try {
        if (create_directories(folder))
            permissions(folder, std::filesystem::perms::owner_all);
        return std::make_unique<SqliteDatabase>(folder / "cloud.sqlite");
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(
            fmt::format("Cloud saves cannot be kept in {}: {}", folder.string(), error.what()));
    }
}

} // namespace drennholt
