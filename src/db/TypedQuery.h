#pragma once

#include "db/ConnectionSettings.h"
#include "db/ResultSet.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>

namespace db {

// Why a typed query text may not be sent, or empty when it may: exactly one
// statement (a ';' may only end it), one that reads (SELECT, WITH, SHOW,
// DESCRIBE, or a bracketed SELECT), and no comment the server would run as
// code ("/*! … */").
QString typedQueryRefusal(const QString& sql);

// Why an account whose grants read `grants` (SHOW GRANTS, one line each) is
// not fit to run typed queries on `database`, or empty when it is: it may
// hold nothing but SELECT on tables of that database, and none on the
// login tables.
QString readerGrantsRefusal(const QStringList& grants, const QString& database);

// The tables the reader account never reads: the logins, their password
// hashes, rights and failed attempts.
const QStringList& tablesHiddenFromReader();

// What a typed query brought back.
struct TypedQueryOutcome
{
    enum class State { Rows, Refused, Failed, Cancelled, TimedOut };
    State state = State::Failed;
    ResultSet rows;         // with the columns' types and lengths
    bool truncated = false; // more rows were there than the limit
    QString message;        // why, for every state but Rows
};

// One typed query, run on a connection of its own under the reader account,
// in a thread of its own, so the window stays live and can cancel it. The
// session is limited (statement time, rows) and closed afterwards, so
// nothing the statement sets outlives it. Cancel kills the statement on the
// server.
class TypedQuery : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int seconds = 30; // the server stops the statement after this
        int rows = 10000; // rows kept; 0 reads the columns only
    };

    explicit TypedQuery(QObject* parent = nullptr);
    // Cancels a running query and waits for its thread.
    ~TypedQuery() override;

    // Starts `sql` as `reader` (its readerUser/readerPassword). Refused at
    // once (finished() emitted before returning) when the text or the
    // account is not fit. False when a query is already running.
    bool start(const ConnectionSettings& settings, const QString& sql, Limits limits);
    // The same, on the server the program's connection uses now.
    bool start(const QString& sql, Limits limits);
    bool isRunning() const { return m_running; }
    // Asks the server to stop the running statement; the outcome then reads
    // Cancelled.
    void cancel();
    // Waits until the query has ended (true) or `ms` have passed.
    bool wait(int ms);
    TypedQueryOutcome outcome() const { return m_outcome; }

signals:
    void finished();

private:
    void run(ConnectionSettings reader, const QString& sql, Limits limits);
    void done(TypedQueryOutcome outcome);

    struct Shared
    {
        std::atomic<qulonglong> connectionId{0};
        std::atomic<bool> cancelled{false};
    };
    std::shared_ptr<Shared> m_shared;
    ConnectionSettings m_reader;
    std::thread m_thread;
    bool m_running = false;
    TypedQueryOutcome m_outcome;
};

} // namespace db
