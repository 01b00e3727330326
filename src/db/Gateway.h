#pragma once

#include "db/ConnectionSettings.h"
#include "db/DbError.h"
#include "db/DirectStatements.h"
#include "db/ResultSet.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace db {

// What the admin tool and the connect check read off the server.
struct ServerInfo
{
    QString version;
    int lowerCaseTableNames = -1;
    QString characterSet;
    QString sqlMode;
    bool cluster = false; // a node of a Galera cluster
};

// The process's one database connection. Every statement is prepared and
// every value is bound as a parameter; table and column names come only from
// the program's own constants. Failures are raised as DbError.
//
// Transactions nest as units of work: only the outermost begin and commit
// reach the server. An inner unit that ends without commit, or a conflict
// that made the server drop the transaction, marks the whole unit failed:
// its later statements and its commit are refused and everything is rolled
// back. After a lost connection the next statement outside a unit connects
// again.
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
    // The server answering now ("host:port" or "socket /path"), and how to
    // reach it (one node of a cluster).
    QString serverInUse() const;
    ConnectionSettings settingsInUse() const;

    // After the server was lost outside a unit: connects now, to the next
    // server of a cluster first. False when none answers (the next action
    // tries again).
    bool failOver();

    // Runs a statement that returns rows.
    ResultSet query(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; the number of rows it touched.
    // Runs a read and hands its rows one at a time to `take`, each as the
    // current row of a one-row result set (the same set, holding the next
    // row after `take` returns); no row is kept here. `take` returning
    // false stops the reading.
    void forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<bool(const ResultSet& row)>& take);
    // The same, the rows handed on as the server sends them, none held by
    // the client library either: for a long read on a connection of its
    // own (it serves nothing else until the last row). Never sent again.
    void streamRows(const QString& sql, const QVariantList& params,
                    const std::function<bool(const ResultSet& row)>& take);
    int execute(const QString& sql, const QVariantList& params = {});

    // Opens a unit (the outermost one starts the server's transaction).
    void beginTransaction();
    // Ends a unit; the outermost commits. Refused (DbError, the unit rolled
    // back) when anything inside the unit failed.
    void commit();
    // Ends a unit without commit: an inner one marks the whole unit failed,
    // the outermost rolls back. Never throws.
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    int transactionDepth() const { return m_depth; }
    // True while the current unit can no longer commit.
    bool unitFailed() const { return m_failure.has_value(); }

    // Takes the server's named lock `name` for the rest of the outermost
    // unit (released after its commit or rollback): workstations that must
    // take turns (numbering a table, checking a code before inserting it)
    // wait here. Throws a retryable DbError when the lock stays taken
    // longer than `waitSeconds`. Must be called inside a unit.
    void holdNamedLock(const QString& name, int waitSeconds = 10);
    QStringList heldLocks() const { return m_locks; }

    // The server's named lock, taken for this session (true) or not within
    // `waitSeconds`; and let go, never failing.
    bool tryLock(const QString& name, int waitSeconds);
    void releaseLock(const QString& name);

    ServerInfo serverInfo();
    // The cipher of this session's encryption; empty when it has none.
    QString tlsCipher();
    // Why these settings may not be used to connect (a server off this
    // machine without the certificate authority to check it by, a file
    // named that cannot be read); empty when they may.
    static QString tlsProblem(const ConnectionSettings& settings);

    // Connect without choosing a database and create it (utf8mb4) when it is
    // missing. For installers: the program's own user may not be allowed to.
    static void createDatabase(const ConnectionSettings& settings);

    // The number of a refusal that trying another server or again would
    // not change: a server that compares table names with regard to case,
    // or a connection that could not be encrypted and checked.
    static constexpr int kRefusedServer = -1;
    // A commit whose answer was lost: it may or may not have been stored,
    // so the unit is not run again.
    static constexpr int kOutcomeUnknown = -2;

private:
    static DbError caseSensitiveServer(const ConnectionSettings& settings, int lowerCaseTableNames);
    // When a statement that failed on a lost connection is sent again, once,
    // on a new one: never, when it never ran (gone away, refused by a
    // cluster node), or always (it only reads).
    enum class Resend { Never, IfNotRun, Always };
    std::shared_ptr<QSqlQuery> run(const QString& sql, const QVariantList& params, Resend resend);
    // Before a statement: refuses one of a unit that already failed, and
    // connects again (outside a unit) when the connection was lost.
    void readyFor(const QString& sql);
    // After a failed statement: notes a unit's failure, drops a lost
    // connection; true when the statement is to be sent again (connected
    // anew).
    bool recover(const QSqlError& error, const QString& sql, Resend resend, int attempt);
    // The client library's handle of the open connection; null when none.
    st_mysql* clientHandle() const;
    void connect(const ConnectionSettings& settings, bool withDatabase);
    // Connects to the first server that answers and that the program
    // accepts, from server `first` on (to none of its databases without
    // `withDatabase`).
    void connectAny(int first, bool withDatabase);
    void prepareSession(const ConnectionSettings& server);
    void reconnect();
    void dropConnection();
    // Rolls back whatever the server holds open; drops a lost connection.
    void quietRollback();
    void endOutermost(bool commit);
    DbError failure(const QSqlError& e, const QString& sql) const;

    QString m_connectionName;
    ConnectionSettings m_settings;
    int m_node = 0; // which of m_settings.servers() answers
    bool m_configured = false;
    int m_depth = 0;
    std::optional<DbError> m_failure;     // why the open unit can no longer commit
    std::optional<DbError> m_lastFailure; // the open unit's last failed statement
    QStringList m_locks;
    static constexpr int kPreparedKept = 64;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared; // statements prepared on this connection
    DirectStatements m_direct;                             // changes, executed without a reset
};

// Holds the server's named lock `name` for this connection while alive,
// outside any unit: for work the server cannot run in a transaction (creating
// tables), which workstations starting at the same moment must take in turns.
// Throws DbError when the lock stays taken longer than `waitSeconds`.
class SessionLock
{
public:
    SessionLock(Gateway& gateway, const QString& name, int waitSeconds = 60);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    Gateway& m_gateway;
    QString m_name;
};

// What a failed statement means for the unit it ran in.
bool isConflict(int number);       // deadlock or lock wait: run the unit again
bool isConnectionLost(int number); // the client lost (or never got) the server

// Turns the driver's error text into what the user reads: UTF-8 that the
// driver decoded as Latin-1 is decoded again, and the database's own name
// is taken out of table references ("'zorvane.items'" -> "'items'").
QString readableErrorText(const QString& text, const QString& databaseName);

// Sets up a (closed) driver connection to the server of `s`, as `s.user`:
// socket or host and port, a connect timeout of at most 5 s and
// `readSeconds` for each answer, the database when `withDatabase`.
void configureConnection(QSqlDatabase& db, const ConnectionSettings& s, int readSeconds, bool withDatabase);

// Identifiers the program accepts for a database name (it is spliced into
// SHOW TABLES and CREATE DATABASE, so it must never carry SQL).
bool isValidIdentifier(const QString& name);

} // namespace db
