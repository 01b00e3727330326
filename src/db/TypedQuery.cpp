/*
 * Runs one statement typed by the user on a worker thread, under a separate reader account, and
 * hands the outcome back on this object's thread. typedQueryRefusal screens the text first,
 * checking only what the server would parse as code. The worker connects as the reader and refuses
 * an account whose grants reach past SELECT on the shop's tables. It then caps the statement's
 * time and rows and makes the session read only before running it. cancel() reads the server
 * connection id the worker publishes in the shared state, and done() records the outcome and emits
 * finished().
 */
#include "db/TypedQuery.h"

#include "db/Gateway.h"
#include "db/VerifiedTls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace db {

namespace {

// The server's numbers for a statement stopped by KILL QUERY and by
// max_statement_time.
constexpr int kInterrupted = 1317;
constexpr int kStatementTimeLimit = 1969;

// The text with comments and quoted parts blanked out (same length), so
// that keywords and ';' can be looked for in what the server parses as
// code. Sets `executableComment` when a "/*!" or "/*M!" comment is met.
QString codeOnly(const QString& sql, bool* executableComment, bool* unterminated)
{
    // The copy keeps every character position of the input, since blanked parts are overwritten
    // with spaces one for one, so an index found in the result is an index into the statement.
    QString out = sql;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = -1;
        // A backslash skips the next character except inside backticks, and a doubled quote
        // continues the literal: in 'it''s' the inner pair is passed over and the literal ends at
        // the last quote.
        if (c == u'\'' || c == u'"' || c == u'`') {
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == u'\\' && c != u'`') {
                    ++j;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { // a doubled quote stands for itself
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // The loop ran off the end without a closing quote; end is clamped to n so the rest of
            // the text is blanked.
            if (j >= n)
                *unterminated = true;
            end = qMin(j + 1, n);
        } else if (c == u'#' || (c == u'-' && next == u'-' && (i + 2 >= n || sql[i + 2].isSpace()))) {
            const qsizetype nl = sql.indexOf(u'\n', i);
            end = nl < 0 ? n : nl;
        } else if (c == u'/' && next == u'*') {
            const QStringView rest = QStringView(sql).mid(i + 2);
            if (rest.startsWith(u'!') || rest.startsWith(QLatin1String("M!"), Qt::CaseInsensitive))
                *executableComment = true;
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                *unterminated = true;
            end = close < 0 ? n : close + 2;
        }
        // Plain code: left as it is.
        if (end < 0) {
            ++i;
            continue;
        }
        for (qsizetype k = i; k < end; ++k)
            out[k] = u' ';
        i = end;
    }
    return out;
}

// Returns the named connection unopened when the settings have a TLS problem; callers tell failure
// by isOpen(). The RequireVerifiedTls guard is held only across open().
QSqlDatabase connectReader(const ConnectionSettings& s, const QString& name, int readSeconds)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    configureConnection(db, s, readSeconds, true);
    if (!Gateway::tlsProblem(s).isEmpty())
        return db; // closed: the caller says it cannot read
    const RequireVerifiedTls verified(s.needsTls());
    db.open();
    return db;
}

// Prefers the server's own message and falls back to the driver's text when the server gave none.
QString errorText(const QSqlError& e, const QString& database)
{
    return readableErrorText(e.databaseText().isEmpty() ? e.text() : e.databaseText(), database);
}

} // namespace

// Empty when the statement may run, else the message to show. Executable comments and unclosed
// quotes are checked first because any later search for ';' or the first word relies on a correct
// blanking.
QString typedQueryRefusal(const QString& sql)
{
    bool executable = false;
    bool unterminated = false;
    const QString code = codeOnly(sql, &executable, &unterminated);
    if (executable)
        return QStringLiteral("A comment the server would run as code (/*! … */) is not accepted here.");
    if (unterminated)
        return QStringLiteral("A quote or comment of the query is not closed.");
    const qsizetype semicolon = code.indexOf(u';');
    // Trailing semicolons alone are accepted: "SELECT 1;;" passes, "SELECT 1; DROP …" is refused.
    if (semicolon >= 0 && !code.mid(semicolon + 1).remove(u';').trimmed().isEmpty())
        return QStringLiteral("Only one statement can be run at a time: remove what follows the ';'.");
    const QString head = code.left(semicolon < 0 ? code.size() : semicolon).trimmed();
    if (head.isEmpty())
        return QStringLiteral("Type the query to run.");
    static const QRegularExpression firstWord(QStringLiteral("^([A-Za-z]+)"));
    const QString word = firstWord.match(head).captured(1).toUpper();
    static const QStringList reading{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("SHOW"),
                                     QStringLiteral("DESC"), QStringLiteral("DESCRIBE")};
    // A statement opening with '(' is let through without a word check; when no letters lead the
    // text, the first 20 characters are quoted instead of a word.
    if (!head.startsWith(u'(') && !reading.contains(word))
        return QStringLiteral("Only a query that reads (SELECT, SHOW, DESCRIBE) can be run here; \"%1\" "
                              "changes or controls the database.")
            .arg(word.isEmpty() ? head.left(20) : word);
    return {};
}

const QStringList& tablesHiddenFromReader()
{
    static const QStringList tables{QStringLiteral("logins"), QStringLiteral("loginrights"),
                                    QStringLiteral("loginfailures")};
    return tables;
}

// Every grant line must be USAGE on *.* or SELECT on one table of this database outside the login
// tables; the first line that is neither is named in the refusal. An empty list passes.
QString readerGrantsRefusal(const QStringList& grants, const QString& database)
{
    // GRANT USAGE ON *.* TO `r`@`h` [IDENTIFIED BY PASSWORD '…'] [WITH …]
    // GRANT SELECT ON `db`.`table` TO `r`@`h`
    static const QRegularExpression usage(QStringLiteral("^GRANT USAGE ON \\*\\.\\* TO "),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^GRANT SELECT ON `([^`]+)`\\.`([^`]+)` TO "),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& grant : grants) {
        if (usage.match(grant).hasMatch())
            continue;
        const QRegularExpressionMatch m = select.match(grant);
        const bool fits = m.hasMatch() && m.captured(1).compare(database, Qt::CaseInsensitive) == 0 &&
                          !tablesHiddenFromReader().contains(m.captured(2), Qt::CaseInsensitive);
        if (!fits) {
            QString shown = grant;
            // Cuts any IDENTIFIED BY clause so the password hash is not shown in the message.
            shown.replace(QRegularExpression(QStringLiteral("IDENTIFIED BY .*$")), QStringLiteral("…"));
            return QStringLiteral("The account for typed queries may do more than read the shop's tables "
                                  "(%1), so typed queries are not run with it.")
                .arg(shown);
        }
    }
    return {};
}

TypedQuery::TypedQuery(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {}

// The worker lambda uses this object, so the thread is joined before the object goes.
TypedQuery::~TypedQuery()
{
    if (m_running)
        cancel();
    if (m_thread.joinable())
        m_thread.join();
}

bool TypedQuery::start(const QString& sql, Limits limits)
{
    return start(Gateway::shared().settingsInUse(), sql, limits);
}

// Returns false only while a run is in progress. A refused statement or a missing reader account
// completes synchronously: done() runs and finished() is emitted before start() returns.
bool TypedQuery::start(const ConnectionSettings& settings, const QString& sql, Limits limits)
{
    if (m_running)
        return false;
    // Joins the thread of a finished earlier run before its std::thread is replaced.
    if (m_thread.joinable())
        m_thread.join();
    const QString refusal = typedQueryRefusal(sql);
    const ConnectionSettings reader = settings.asReader();
    m_running = true;
    if (!refusal.isEmpty() || reader.user.isEmpty()) {
        TypedQueryOutcome refused;
        refused.state = TypedQueryOutcome::State::Refused;
        refused.message =
            !refusal.isEmpty()
                ? refusal
                : QStringLiteral("Typed queries run under a database account that can only read the shop's "
                                 "tables, and none is configured on this workstation. The installer adds "
                                 "one with 'quorbe-admin add-reader' (it writes reader_user and "
                                 "reader_password to the [database] section of the configuration).");
        done(refused);
        return true;
    }
    // A fresh shared state per run, so the cancelled flag and connection id of an earlier run are
    // not seen.
    m_shared = std::make_shared<Shared>();
    m_reader = reader;
    m_thread = std::thread([this, reader, sql, limits] { run(reader, sql, limits); });
    return true;
}

void TypedQuery::run(ConnectionSettings reader, const QString& sql, Limits limits)
{
    // The worker keeps its own reference to this run's shared state and reads it through that
    // copy.
    const std::shared_ptr<Shared> shared = m_shared;
    TypedQueryOutcome out;
    // The connection name carries the thread id, so each worker registers a name of its own with
    // QSqlDatabase.
    const QString name = QStringLiteral("typed-query-%1").arg(quintptr(QThread::currentThreadId()));
    {
        // The client read timeout is ten seconds beyond the statement limit, so the server's own
        // time limit can end the statement before the client's timeout does.
        QSqlDatabase db = connectReader(reader, name, limits.seconds + 10);
        // Cancellation is checked before the error number because KILL QUERY from cancel() ends
        // the statement with the same interrupted number as a timeout.
        const auto fail = [&](const QSqlError& e) {
            const int number = e.nativeErrorCode().toInt();
            if (shared->cancelled) {
                out.state = TypedQueryOutcome::State::Cancelled;
                out.message = QStringLiteral("The query was cancelled.");
            } else if (number == kStatementTimeLimit || number == kInterrupted) {
                out.state = TypedQueryOutcome::State::TimedOut;
                out.message = QStringLiteral("The query ran longer than %1 seconds and was stopped.")
                                  .arg(limits.seconds);
            } else {
                out.state = TypedQueryOutcome::State::Failed;
                out.message = errorText(e, reader.database);
            }
        };
        if (!db.isOpen()) {
            out.message =
                QStringLiteral("Cannot connect to the database \"%1\" at %2 as the account for typed "
                               "queries (%3):\n%4")
                    .arg(reader.database, reader.where(), reader.user, errorText(db.lastError(), QString()));
        } else {
            QSqlQuery q(db);
            QStringList grants;
            // The grants are checked before anything the user typed is sent; if SHOW GRANTS itself
            // fails, its error is reported by the branch below.
            bool ok = q.exec(QStringLiteral("SHOW GRANTS FOR CURRENT_USER()"));
            while (ok && q.next())
                grants << q.value(0).toString();
            const QString wide = ok ? readerGrantsRefusal(grants, reader.database) : QString();
            if (!wide.isEmpty()) {
                out.state = TypedQueryOutcome::State::Refused;
                out.message = wide + QStringLiteral(" Configure an account that holds SELECT on the shop's "
                                                    "tables only: 'quorbe-admin add-reader' makes one.");
            } else if (!ok || !q.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !q.next()) {
                fail(q.lastError());
            } else {
                // Published so cancel() can name this connection in KILL QUERY.
                shared->connectionId = q.value(0).toULongLong();
                // The statement cannot outlast the limit, nor return more
                // rows than are kept (one more tells that some were left).
                const QString session =
                    QStringLiteral("SET SESSION max_statement_time = %1, SESSION sql_select_limit = %2")
                        .arg(limits.seconds)
                        .arg(qMax(0, limits.rows) + (limits.rows > 0 ? 1 : 0));
                // Releases the previous result before the session statements reuse the query.
                q.finish();
                if (!q.exec(session) || !q.exec(QStringLiteral("SET SESSION TRANSACTION READ ONLY"))) {
                    fail(q.lastError());
                } else if (shared->cancelled) {
                    out.state = TypedQueryOutcome::State::Cancelled;
                    out.message = QStringLiteral("The query was cancelled.");
                } else {
                    QSqlQuery typed(db);
                    typed.setForwardOnly(true);
                    if (!typed.exec(sql)) {
                        fail(typed.lastError());
                    } else {
                        const QSqlRecord rec = typed.record();
                        QStringList columns, types;
                        QVector<int> lengths;
                        for (int i = 0; i < rec.count(); ++i) {
                            columns << rec.fieldName(i);
                            types << QString::fromLatin1(rec.field(i).metaType().name());
                            lengths << rec.field(i).length();
                        }
                        QVector<QVariantList> rows;
                        while (typed.next()) {
                            // With rows = 100, the 101st row fetched sets truncated and is
                            // dropped.
                            if (rows.size() >= limits.rows) {
                                out.truncated = true;
                                break;
                            }
                            QVariantList row;
                            row.reserve(columns.size());
                            for (int i = 0; i < columns.size(); ++i)
                                row << typed.value(i);
                            rows << std::move(row);
                        }
                        // A failure while fetching, such as a KILL QUERY arriving mid-result,
                        // overrides the rows read so far.
                        if (typed.lastError().isValid()) {
                            fail(typed.lastError());
                        } else {
                            out.state = TypedQueryOutcome::State::Rows;
                            out.rows = ResultSet(std::move(columns), std::move(rows));
                            out.rows.setColumnTypes(std::move(types), std::move(lengths));
                        }
                    }
                }
            }
        }
        // Cleared before closing so a cancel() arriving now finds no id and sends no KILL for a
        // connection being closed.
        shared->connectionId = 0;
        db.close();
    }
    // Removed only after the QSqlDatabase handle has left its scope.
    QSqlDatabase::removeDatabase(name);
    // Queued so done() runs on the thread this object lives on; the outcome is captured by value.
    QMetaObject::invokeMethod(
        this, [this, out] { done(out); }, Qt::QueuedConnection);
}

void TypedQuery::done(TypedQueryOutcome outcome)
{
    m_outcome = std::move(outcome);
    m_running = false;
    emit finished();
}

// Does nothing when no run is in progress. The flag is set first so the worker stops itself if the
// statement has not been sent yet.
void TypedQuery::cancel()
{
    if (!m_running)
        return;
    m_shared->cancelled = true;
    const qulonglong id = m_shared->connectionId;
    if (id == 0)
        return; // not connected yet: it stops before sending the statement
    // Only the statement's own account may stop it: a second connection
    // as the reader asks the server to.
    const QString name = QStringLiteral("typed-query-cancel");
    {
        // A five second read timeout for the separate connection that sends the KILL; if it cannot
        // open, no KILL is sent.
        QSqlDatabase db = connectReader(m_reader, name, 5);
        if (db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("KILL QUERY %1").arg(id));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Pumps events because done() arrives as a queued call: without processing events m_running would
// never clear. Returns true when the run finished within ms.
bool TypedQuery::wait(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (m_running && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return !m_running;
}

} // namespace db
