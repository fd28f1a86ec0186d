#include "net/cloudhost/CloudDatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <mutex>

namespace drennholt {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

/// Every save is in these files, so they are the server's own whatever the folder or the umask allow. SQLite
/// gives the journals that it makes later the mode of the database.
void KeepPrivate(const Path& file) {
    const int made = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (made < 0)
        throw std::runtime_error(fmt::format("cannot open {}", file.string()));
    close(made);
    for (const char* suffix : {"", "-wal", "-shm"})
        if (const Path part = file.string() + suffix; exists(part))
            permissions(part, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

class SqliteDatabase : public CloudDatabase {
public:
    explicit SqliteDatabase(const Path& file)
        : database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMilliseconds) {
        // Anything short of FULL lets a power cut take back a write that was acknowledged.
        database.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");
        database.exec(kCreateSql);
    }

    std::int64_t CountAccounts() override {
        const std::scoped_lock lock(mutex);
        SQLite::Statement query(database, kCountSql);
        query.executeStep();
        return query.getColumn(0).getInt64();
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
        KeepPrivate(folder / "cloud.sqlite");
        return std::make_unique<SqliteDatabase>(folder / "cloud.sqlite");
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(
            fmt::format("Cloud saves cannot be kept in {}: {}", folder.string(), error.what()));
    }
}

} // namespace drennholt
