#include "engine/core/Text.h"
#include "net/cloudhost/CloudDatabase.h"

#include <fmt/core.h>
#include <libpq-fe.h>

#include <array>
#include <mutex>
#include <vector>

namespace drennholt {

namespace {

template <class T, auto free>
using Owned = std::unique_ptr<T, decltype([](T* owned) { free(owned); })>;

using Connection = Owned<PGconn, PQfinish>;
using Result = Owned<PGresult, PQclear>;

/// Whatever the database's own defaults: a commit waits for the disk, and nothing waits for ever.
constexpr const char* kSessionSql =
    "SET synchronous_commit = on; SET statement_timeout = '10s'; SET client_min_messages = warning";

/// libpq's own complaints quote the address. They also quote the host and the database, where the tail of a
/// password lands if it holds an unescaped "@" or "/".
void CheckAddress(const std::string& address) {
    const Owned<PQconninfoOption, PQconninfoFree> options(PQconninfoParse(address.c_str(), nullptr));
    bool readable = options != nullptr;
    for (const PQconninfoOption* option = options.get(); readable && option->keyword; ++option) {
        const std::string_view name = option->keyword;
        if (option->val && (name == "host" || name == "port" || name == "dbname"))
            readable = std::string_view(option->val).find('@') == std::string_view::npos;
    }
    if (!readable)
        throw std::runtime_error("The database's address should be postgresql://user:password@host/database, "
                                 "with any special characters percent-encoded.");
}

[[noreturn]] void Fail(const Connection& connection) {
    throw std::runtime_error(fmt::format("PostgreSQL: {}", Trim(PQerrorMessage(connection.get()))));
}

bool Succeeded(const Result& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void RunScript(const Connection& connection, const std::string& sql) {
    if (!Succeeded(Result(PQexec(connection.get(), sql.c_str()))))
        Fail(connection);
}

class PostgresDatabase : public CloudDatabase {
public:
    explicit PostgresDatabase(std::string address) : address(std::move(address)) {
        Connection connection = Connect();
        // Without the lock, servers that start together trip over each other's half-made table.
        RunScript(connection,
                  fmt::format("SELECT pg_advisory_xact_lock(hashtext('cloud_accounts')); {}", kCreateSql));
        idle.push_back(std::move(connection));
    }

    Row Read(const std::string& account) override {
        const Result result = Run(kReadSql, {account.c_str()});
        if (PQntuples(result.get()) == 0)
            return {};
        return {std::stoll(PQgetvalue(result.get(), 0, 0)), PQgetvalue(result.get(), 0, 1)};
    }

    bool Advance(const std::string& account, const Row& row) override {
        const std::string version = std::to_string(row.version);
        const Result result = Run(kAdvanceSql, {account.c_str(), version.c_str(), row.record.c_str()});
        return std::string_view(PQcmdTuples(result.get())) == "1";
    }

    std::int64_t CountAccounts() override {
        const Result result = Run(kCountSql, {});
        return std::stoll(PQgetvalue(result.get(), 0, 0));
    }

private:
    Connection Connect() const {
        // The address is read last, so a timeout of its own holds.
        const std::array<const char*, 3> names{"connect_timeout", "dbname", nullptr};
        const std::array<const char*, 3> values{"5", address.c_str(), nullptr};
        Connection connection(PQconnectdbParams(names.data(), values.data(), /*expand_dbname=*/1));
        if (PQstatus(connection.get()) != CONNECTION_OK)
            Fail(connection);
        RunScript(connection, kSessionSql);
        return connection;
    }

    Connection TakeIdle() {
        const std::scoped_lock lock(mutex);
        if (idle.empty())
            return nullptr;
        Connection connection = std::move(idle.back());
        idle.pop_back();
        return connection;
    }

    /// An idle connection may have died with a restart of the database, so a new one gets the last word. Both
    /// of our statements are safe to repeat.
    Result Run(const char* sql, const std::vector<const char*>& parameters) {
        const auto runOn = [&](const Connection& connection) {
            return Result(PQexecParams(connection.get(), sql, static_cast<int>(parameters.size()), nullptr,
                                       parameters.data(), nullptr, nullptr, 0));
        };
        Connection connection = TakeIdle();
        Result result = connection ? runOn(connection) : nullptr;
        if (!Succeeded(result)) {
            connection = Connect();
            result = runOn(connection);
        }
        if (!Succeeded(result))
            Fail(connection);

        const std::scoped_lock lock(mutex);
        idle.push_back(std::move(connection));
        return result;
    }

    const std::string address;
    std::mutex mutex;
    /// Never more than there are threads that call.
    std::vector<Connection> idle;
};

} // namespace

std::unique_ptr<CloudDatabase> CloudDatabase::OpenPostgres(const std::string& address) {
    CheckAddress(address);
    return std::make_unique<PostgresDatabase>(address);
}

} // namespace drennholt
