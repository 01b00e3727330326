#pragma once

#include "db/ConnectionSettings.h"
#include "db/ResultSet.h"

#include <QSqlDatabase>
#include <QVariantList>

namespace db {

// What the admin tool and the connect check read off the server.
struct ServerInfo
{
    QString version;
    int lowerCaseTableNames = -1;
    QString characterSet;
    QString sqlMode;
};

// The process's one database connection. Every statement is prepared and
// every value is bound as a parameter; table and column names come only from
// the program's own constants. Failures are raised as DbError.
class Gateway
{
public:
    static Gateway& shared();

    Gateway();
    ~Gateway();
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Closes the connection when open, then connects. Refuses a server that
    // compares table names with regard to case. Throws DbError with a
    // message fit to show when the server cannot be reached or refuses.
    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;
    const ConnectionSettings& settings() const { return m_settings; }
    QString databaseName() const { return m_settings.database; }

    // Runs a statement that returns rows.
    ResultSet query(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; the number of rows it touched.
    int execute(const QString& sql, const QVariantList& params = {});

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    ServerInfo serverInfo();

    // Connect without choosing a database and create it (utf8mb4) when it is
    // missing. For installers: the program's own user may not be allowed to.
    static void createDatabase(const ConnectionSettings& settings);

private:
    QSqlQuery run(const QString& sql, const QVariantList& params);
    void connect(const ConnectionSettings& settings, bool withDatabase);

    QString m_connectionName;
    ConnectionSettings m_settings;
    bool m_inTransaction = false;
};

// Identifiers the program accepts for a database name (it is spliced into
// SHOW TABLES and CREATE DATABASE, so it must never carry SQL).
bool isValidIdentifier(const QString& name);

} // namespace db
