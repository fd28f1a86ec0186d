#pragma once

#include "engine/core/Files.h"
#include "net/cloud/CloudMessages.h"

#include <memory>
#include <string>

namespace drennholt {

/// Where the accounts are kept: one row each, under the hash of its token. Any thread may call it, and any
/// number of servers may share what lies behind it. Whatever fails throws, and no message holds a password.
class CloudDatabase {
public:
    struct Row {
        /// 0 for an account that has never been written.
        CloudVersion version = 0;
        std::string record;
    };

    /// The file cloud.sqlite in `folder`; both are made if need be. Only the server's own user may read the
    /// files, whatever the folder lets others do.
    static std::unique_ptr<CloudDatabase> OpenSqlite(const Path& folder);
    /// `address` is "postgresql://user:password@host/database", or libpq's "host=... dbname=...".
    static std::unique_ptr<CloudDatabase> OpenPostgres(const std::string& address);

    virtual ~CloudDatabase() = default;

    virtual Row Read(const std::string& account) = 0;
    /// Stores `row` only over the version just before it. False when another writer came first; durable when
    /// true.
    virtual bool Advance(const std::string& account, const Row& row) = 0;
    /// Those that have been written.
    virtual std::int64_t CountAccounts() = 0;

protected:
    // SQLite and PostgreSQL read these alike.
    static constexpr const char* kCreateSql = "CREATE TABLE IF NOT EXISTS cloud_accounts "
                                              "(account TEXT PRIMARY KEY, version BIGINT NOT NULL, "
                                              "record TEXT NOT NULL)";
    static constexpr const char* kReadSql = "SELECT version, record FROM cloud_accounts WHERE account = $1";
    static constexpr const char* kCountSql = "SELECT COUNT(*) FROM cloud_accounts";
    static constexpr const char* kAdvanceSql =
        "INSERT INTO cloud_accounts (account, version, record) VALUES ($1, $2, $3) "
        "ON CONFLICT (account) DO UPDATE SET version = excluded.version, record = excluded.record "
        "WHERE cloud_accounts.version = excluded.version - 1";
};

} // namespace drennholt
