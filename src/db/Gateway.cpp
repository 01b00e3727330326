#include "db/Gateway.h"

#include <QSqlDriver>

#include "db/DbError.h"
#include "db/VerifiedTls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUuid>

namespace db {

namespace {

constexpr int kCannotConnectLocal = 2002;
constexpr int kCannotConnect = 2003;
constexpr int kServerGoneAway = 2006;
constexpr int kServerLost = 2013;
constexpr int kServerLostInitial = 2055;
// A cluster node that is not (or no longer) a synced member refuses
// statements; a server shutting down ends its sessions.
constexpr int kNodeNotReady = 1047;
constexpr int kServerShutdown = 1053;
constexpr int kConnectionKilled = 1927;
// GET_LOCK refused by some cluster servers.
constexpr int kNotSupported = 1235;

// A null QString would be sent as SQL NULL; a text box that is empty means
// the empty text.
QVariant bindable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

} // namespace

bool isConflict(int number)
{
    return number == kDeadlock || number == kLockWaitTimeout;
}

bool isConnectionLost(int number)
{
    return number == kCannotConnectLocal || number == kCannotConnect || number == kServerGoneAway ||
           number == kServerLost || number == kServerLostInitial || number == kNodeNotReady ||
           number == kServerShutdown || number == kConnectionKilled;
}

QString readableErrorText(const QString& text, const QString& databaseName)
{
    QString out = text;
    bool narrow = true;
    for (QChar c : text)
        narrow = narrow && c.unicode() <= 0xFF;
    if (narrow) {
        // The driver reads some error texts as Latin-1; the server sent UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(text.toLatin1());
        if (!utf8.hasError())
            out = decoded;
    }
    if (!databaseName.isEmpty()) {
        out.replace(u'`' + databaseName + QStringLiteral("`."), QStringLiteral(""), Qt::CaseInsensitive);
        out.replace(u'\'' + databaseName + u'.', QStringLiteral("'"), Qt::CaseInsensitive);
        out.replace(u'"' + databaseName + u'.', QStringLiteral("\""), Qt::CaseInsensitive);
    }
    return out;
}

void configureConnection(QSqlDatabase& db, const ConnectionSettings& s, int readSeconds, bool withDatabase)
{
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(qMin(readSeconds, 5)),
                        QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(readSeconds),
                        QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(readSeconds)};
    if (!s.socket.isEmpty()) {
        options << QStringLiteral("UNIX_SOCKET=") + s.socket;
        db.setHostName(QStringLiteral("localhost"));
    } else {
        db.setHostName(s.host.isEmpty() ? QStringLiteral("127.0.0.1") : s.host);
        db.setPort(s.port);
    }
    if (s.needsTls()) {
        // The driver checks the server's certificate against the authority
        // named; a value with ';' would end the option, so such a path is
        // refused before this (tlsProblem).
        options << QStringLiteral("SSL_CA=") + s.sslCa;
        if (!s.sslCert.isEmpty())
            options << QStringLiteral("SSL_CERT=") + s.sslCert;
        if (!s.sslKey.isEmpty())
            options << QStringLiteral("SSL_KEY=") + s.sslKey;
    }
    db.setConnectOptions(options.join(u';'));
    db.setDatabaseName(withDatabase ? s.database : QString());
    db.setUserName(s.user);
    db.setPassword(s.password);
}

bool isValidIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}

Gateway& Gateway::shared()
{
    // Never destroyed: Qt's registry of connections may be gone by the time
    // static objects are. The connection is closed when the application
    // object goes, while Qt is still whole.
    static Gateway* gateway = [] {
        auto* g = new Gateway;
        qAddPostRoutine([] { Gateway::shared().close(); });
        return g;
    }();
    return *gateway;
}

Gateway::Gateway()
    : m_connectionName(QStringLiteral("quorbe-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Gateway::~Gateway()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void Gateway::connect(const ConnectionSettings& s, bool withDatabase)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        throw DbError(QStringLiteral("The MariaDB/MySQL driver of Qt (QMYSQL) is not installed on this "
                                     "workstation (Debian package libqt6sql6-mysql)."));
    if (!isValidIdentifier(s.database))
        throw DbError(
            QStringLiteral("The database name \"%1\" in the configuration is not valid: use letters, "
                           "digits and underscores only.")
                .arg(s.database));
    const QString tls = tlsProblem(s);
    if (!tls.isEmpty())
        throw DbError(tls, kRefusedServer);
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    m_prepared.clear();
    m_direct.clear();
    if (db.isOpen())
        db.close();
    configureConnection(db, s, s.effectiveTimeout(), withDatabase);
    const RequireVerifiedTls verified(s.needsTls());
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const QString why =
            readableErrorText(e.databaseText().isEmpty() ? e.text() : e.databaseText(), QString());
        constexpr int kTlsFailed = 2026; // the driver's "SSL connection error"
        if (s.needsTls() && e.nativeErrorCode().toInt() == kTlsFailed)
            throw DbError(QStringLiteral(
                              "The encrypted connection to the database server at %1 was refused: the server "
                              "offers no encryption, or did not show a certificate for that name signed by "
                              "the office's certificate authority (%2). Nothing was connected.\n%3")
                              .arg(s.where(), QDir::toNativeSeparators(s.sslCa), why),
                          kRefusedServer);
        throw DbError(QStringLiteral("Cannot connect to the database \"%1\" at %2:\n%3")
                          .arg(s.database, s.where(), why),
                      e.nativeErrorCode().toInt());
    }
}

QString Gateway::tlsProblem(const ConnectionSettings& s)
{
    if (!s.needsTls())
        return {};
    if (s.sslCa.isEmpty())
        return QStringLiteral(
                   "The database server at %1 is not on this workstation, and the program speaks to such a "
                   "server only over an encrypted connection whose certificate it checks. The configuration "
                   "names no certificate authority for that (ssl_ca= under [database]; 'quorbe-admin join' "
                   "writes it). Write tls=off there to connect unencrypted. Nothing was connected.")
            .arg(s.where());
    for (const QString& file : {s.sslCa, s.sslCert, s.sslKey}) {
        if (file.isEmpty())
            continue;
        if (file.contains(u';'))
            return QStringLiteral("The file %1 named for the encrypted connection has a ';' in its name, "
                                  "which the driver cannot take: move it. Nothing was connected.")
                .arg(QDir::toNativeSeparators(file));
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("The file %1 named for the encrypted connection to %2 cannot be read (%3). "
                                  "Nothing was connected.")
                .arg(QDir::toNativeSeparators(file), s.where(), f.errorString());
    }
    return {};
}

void Gateway::open(const ConnectionSettings& settings)
{
    close();
    m_settings = settings;
    m_configured = true;
    connectAny(0, true);
}

void Gateway::connectAny(int first, bool withDatabase)
{
    // The servers in order from `first`: after losing one the next is
    // tried first and the lost one last (it may be back).
    const QList<ConnectionSettings> servers = m_settings.servers();
    std::optional<DbError> last;
    for (int i = 0; i < servers.size(); ++i) {
        const int node = (first + i) % servers.size();
        try {
            connect(servers[node], withDatabase);
            m_node = node;
            prepareSession(servers[node]);
            return;
        } catch (const DbError& e) {
            dropConnection();
            if (e.number() == kRefusedServer)
                throw;
            last = e;
        }
    }
    throw *last;
}

void Gateway::prepareSession(const ConnectionSettings& server)
{
    const ServerInfo info = serverInfo();
    // One dialect for every workstation, whatever the server's defaults: a
    // value that does not fit its column is an error, never a silent 0, and
    // lists may group rows without naming every column. A row lock held by
    // another workstation is waited for well within the read timeout, so a
    // busy row ends as a retryable conflict, not as a lost connection.
    const int timeout = m_settings.effectiveTimeout();
    execute(QStringLiteral("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                           "NO_ENGINE_SUBSTITUTION', SESSION innodb_lock_wait_timeout = ?"),
            {qBound(1, timeout / 2, 50)});
    if (info.lowerCaseTableNames != 1)
        throw caseSensitiveServer(server, info.lowerCaseTableNames);
    if (info.cluster) {
        // A cluster node that is not a synced member is passed over; on one
        // that is, every read waits until the node has applied what other
        // nodes committed before it, so a workstation sees the latest
        // documents whichever node saved them.
        const ResultSet ready = query(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'"));
        if (ready.eof() || ready.text(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("The cluster node at %1 is not ready for statements (it is "
                                         "joining the cluster or has lost it).")
                              .arg(server.where()),
                          kNodeNotReady);
        execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    }
}

DbError Gateway::caseSensitiveServer(const ConnectionSettings& settings, int lowerCaseTableNames)
{
    return DbError(
        QStringLiteral("The database server at %1 compares table names with regard to letter case "
                       "(lower_case_table_names = %2). Quorbe needs lower_case_table_names = 1, set in "
                       "the server's configuration before the first table is created.")
            .arg(settings.where())
            .arg(lowerCaseTableNames),
        kRefusedServer);
}

void Gateway::close()
{
    m_depth = 0;
    m_failure.reset();
    m_locks.clear(); // the server frees a closed session's locks
    dropConnection();
}

void Gateway::dropConnection()
{
    m_prepared.clear(); // prepared statements die with their connection
    m_direct.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
}

bool Gateway::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Gateway::reconnect()
{
    try {
        close();
        // After losing a server of a cluster, the next one first.
        connectAny(m_node + 1, true);
    } catch (const DbError& e) {
        // Closed, so that the next action tries again.
        close();
        throw DbError(
            QStringLiteral("The database server at %1 cannot be reached:\n%2\n\nNothing was changed. "
                           "Try again when the server is back; the program connects again by itself.")
                .arg(m_settings.where(), e.description()),
            e.number());
    }
}

QString Gateway::serverInUse() const
{
    return settingsInUse().where();
}

ConnectionSettings Gateway::settingsInUse() const
{
    return m_settings.servers().value(m_node, m_settings);
}

bool Gateway::failOver()
{
    if (m_depth > 0 || !m_configured)
        return false;
    try {
        reconnect();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

DbError Gateway::failure(const QSqlError& e, const QString& sql) const
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    if (text.isEmpty())
        text = e.text();
    text = readableErrorText(text, m_settings.database);
    const int number = e.nativeErrorCode().toInt();
    constexpr int kDataTooLong = 1406;
    if (number == kDataTooLong) {
        // Strict mode refuses a text longer than its column instead of
        // cutting it; say which field and how much it holds.
        static const QRegularExpression columnOf(QStringLiteral("column '([^']+)'"));
        static const QRegularExpression tableOf(
            QStringLiteral("^\\s*(?:insert\\s+into|replace\\s+into|update)\\s+`?(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QString column = columnOf.match(text).captured(1);
        const QString table = tableOf.match(sql).captured(1);
        QString most;
        if (!column.isEmpty() && !table.isEmpty()) {
            QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
            q.prepare(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"));
            q.addBindValue(table);
            q.addBindValue(column);
            if (q.exec() && q.next())
                most = QStringLiteral(" (it holds at most %1 characters)").arg(q.value(0).toLongLong());
        }
        if (!column.isEmpty())
            text = QStringLiteral("The text for %1 is too long%2. Nothing was cut and nothing was saved: "
                                  "shorten it and save again.")
                       .arg(column, most);
    }
    if (isConnectionLost(number))
        text = QStringLiteral(
                   "The connection to the database server at %1 was lost or it did not answer within %2 "
                   "seconds (%3).\nWhat was being done was not completed; the next action connects "
                   "again.")
                   .arg(serverInUse())
                   .arg(m_settings.effectiveTimeout())
                   .arg(text);
    return DbError(text, number, sql);
}

std::shared_ptr<QSqlQuery> Gateway::run(const QString& sql, const QVariantList& params, Resend resend)
{
    readyFor(sql);
    for (int attempt = 0;; ++attempt) {
        std::shared_ptr<QSqlQuery> q;
        bool ok;
        if (params.isEmpty()) {
            q = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
            q->setForwardOnly(true);
            ok = q->exec(sql);
        } else {
            // A statement the program runs again is prepared once per
            // connection: a save of a document repeats the same few.
            q = m_prepared.value(sql);
            ok = true;
            if (!q) {
                q = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
                q->setForwardOnly(true);
                ok = q->prepare(sql);
                if (ok) {
                    if (m_prepared.size() >= kPreparedKept)
                        m_prepared.clear();
                    m_prepared.insert(sql, q);
                }
            }
            if (ok) {
                for (int i = 0; i < params.size(); ++i)
                    q->bindValue(i, bindable(params[i]));
                ok = q->exec();
            }
            if (!ok)
                m_prepared.remove(sql);
        }
        if (ok)
            return q;
        const QSqlError error = q->lastError();
        if (!recover(error, sql, resend, attempt))
            throw failure(error, sql);
    }
}

void Gateway::readyFor(const QString& sql)
{
    if (m_failure)
        throw DbError(QStringLiteral("This save was rolled back because an earlier step failed:\n") +
                          m_failure->description(),
                      m_failure->number(), sql);
    if (!isOpen()) {
        if (m_depth > 0 || !m_configured)
            throw DbError(QStringLiteral("The connection to the database is closed."), kServerGoneAway, sql);
        reconnect();
    }
}

bool Gateway::recover(const QSqlError& error, const QString& sql, Resend resend, int attempt)
{
    const int code = error.nativeErrorCode().toInt();
    if (m_depth > 0) {
        m_lastFailure = failure(error, sql);
        // The server has dropped the transaction: nothing of the unit may
        // run on in autocommit or be committed.
        if (isConflict(code) || isConnectionLost(code))
            m_failure = m_lastFailure;
        if (isConnectionLost(code)) {
            dropConnection();
            m_locks.clear();
        }
        return false;
    }
    if (isConnectionLost(code)) {
        dropConnection();
        // A workstation left open overnight finds its connection dropped
        // by the server. A statement that never reached it (gone away),
        // that a cluster node refused, or that only reads is sent again
        // once on a new connection (to the next node of a cluster).
        // A commit never is: its transaction went with the connection.
        if (attempt == 0 && resend != Resend::Never &&
            (code == kServerGoneAway || code == kNodeNotReady || resend == Resend::Always)) {
            reconnect();
            return true;
        }
    }
    return false;
}

st_mysql* Gateway::clientHandle() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        return nullptr;
    const QVariant h = QSqlDatabase::database(m_connectionName, false).driver()->handle();
    // The driver names the handle's type by the library's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<st_mysql* const*>(h.constData());
}

ResultSet Gateway::query(const QString& sql, const QVariantList& params)
{
    const std::shared_ptr<QSqlQuery> q = run(sql, params, Resend::Always);
    QStringList columns, types;
    QVector<int> lengths;
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i) {
        columns << rec.fieldName(i);
        types << QString::fromLatin1(rec.field(i).metaType().name());
        lengths << rec.field(i).length();
    }
    QVector<QVariantList> rows;
    while (q->next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << q->value(i);
        rows << std::move(row);
    }
    if (q->lastError().isValid())
        throw failure(q->lastError(), sql);
    q->finish();
    ResultSet result(std::move(columns), std::move(rows));
    result.setColumnTypes(std::move(types), std::move(lengths));
    return result;
}

void Gateway::forEachRow(const QString& sql, const QVariantList& params,
                         const std::function<bool(const ResultSet& row)>& take)
{
    const std::shared_ptr<QSqlQuery> q = run(sql, params, Resend::Always);
    QStringList columns;
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    bool more = true;
    ResultSet current(columns, {});
    while (more && q->next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << q->value(i);
        current.setOnlyRow(std::move(row));
        more = take(current);
    }
    if (more && q->lastError().isValid())
        throw failure(q->lastError(), sql);
    q->finish();
}

void Gateway::streamRows(const QString& sql, const QVariantList& params,
                         const std::function<bool(const ResultSet& row)>& take)
{
    if (m_failure || !isOpen() || !clientHandle()) {
        forEachRow(sql, params, take);
        return;
    }
    ResultSet current;
    bool started = false;
    DirectStatements::Failure refused;
    const bool ok = DirectStatements::streamRows(
        clientHandle(), sql, params,
        [&](const QStringList& columns, QVariantList& row) {
            if (!started) {
                current = ResultSet(columns, {});
                started = true;
            }
            current.setOnlyRow(std::move(row));
            return take(current);
        },
        refused);
    if (ok)
        return;
    const QSqlError error(QStringLiteral("Unable to read the rows"), refused.text, QSqlError::StatementError,
                          QString::number(refused.code));
    recover(error, sql, Resend::Never, 1);
    throw failure(error, sql);
}

int Gateway::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty()) {
        readyFor(sql);
        for (int attempt = 0;; ++attempt) {
            st_mysql* handle = clientHandle();
            if (!handle)
                break;
            DirectStatements::Failure refused;
            if (const std::optional<qint64> touched = m_direct.execute(handle, sql, params, refused))
                return int(*touched);
            const QSqlError error(QStringLiteral("Unable to execute statement"), refused.text,
                                  QSqlError::StatementError, QString::number(refused.code));
            if (!recover(error, sql, Resend::IfNotRun, attempt))
                throw failure(error, sql);
        }
    }
    const std::shared_ptr<QSqlQuery> q = run(sql, params, Resend::IfNotRun);
    const int touched = q->numRowsAffected();
    q->finish();
    return touched;
}

void Gateway::beginTransaction()
{
    if (m_depth == 0) {
        m_failure.reset();
        m_lastFailure.reset();
        m_locks.clear();
        run(QStringLiteral("START TRANSACTION"), {}, Resend::IfNotRun);
    }
    ++m_depth;
}

void Gateway::commit()
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("There is no open transaction to commit."));
    if (m_failure) {
        const DbError why = *m_failure;
        if (m_depth == 1)
            endOutermost(false);
        else
            --m_depth;
        throw DbError(QStringLiteral("Nothing was saved: a step of this save failed.\n") + why.description(),
                      why.number(), why.statement());
    }
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    endOutermost(true);
}

void Gateway::rollback()
{
    if (m_depth == 0) {
        // Whatever the server may still hold open is dropped.
        quietRollback();
        return;
    }
    if (m_depth > 1) {
        --m_depth;
        // What made the inner unit give up, when it was a statement.
        if (!m_failure)
            m_failure = m_lastFailure ? *m_lastFailure
                                      : DbError(QStringLiteral("A step of this save did not finish."));
        return;
    }
    endOutermost(false);
}

void Gateway::endOutermost(bool commit)
{
    const QStringList locks = m_locks;
    m_depth = 0;
    m_failure.reset();
    m_locks.clear();
    const auto releaseLocks = [&] {
        for (const QString& name : locks)
            releaseLock(name);
    };
    if (commit) {
        try {
            run(QStringLiteral("COMMIT"), {}, Resend::Never);
        } catch (const DbError& e) {
            // A refused commit (a conflict on a cluster) leaves the
            // transaction to be rolled back.
            quietRollback();
            releaseLocks();
            // A commit that never reached the server, or that a cluster node
            // refused, stored nothing. One whose answer was lost may have.
            if (isConnectionLost(e.number()) && e.number() != kServerGoneAway && e.number() != kNodeNotReady)
                throw DbError(QStringLiteral("The connection to the database server at %1 was lost while "
                                             "the save was being stored: it may or may not have been "
                                             "stored. Look it up before entering it again; the next "
                                             "action connects again.\n\n%2")
                                  .arg(serverInUse(), e.description()),
                              kOutcomeUnknown, e.statement());
            throw;
        }
    } else {
        quietRollback();
    }
    releaseLocks();
}

void Gateway::quietRollback()
{
    if (!isOpen())
        return;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (!q.exec(QStringLiteral("ROLLBACK")) && isConnectionLost(q.lastError().nativeErrorCode().toInt()))
        dropConnection();
}

bool Gateway::tryLock(const QString& name, int waitSeconds)
{
    const std::optional<DbError> lastFailure = m_lastFailure;
    try {
        const ResultSet rs = query(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name, waitSeconds});
        return !rs.isNull(0) && rs.field(0).toInt() == 1;
    } catch (const DbError& e) {
        // Some cluster servers refuse named locks: there is nothing to wait
        // for, and what they guarded holds by other means there.
        if (e.number() != kNotSupported)
            throw;
        m_lastFailure = lastFailure;
        return true;
    }
}

void Gateway::releaseLock(const QString& name)
{
    if (!isOpen())
        return; // a closed session's locks are freed by the server
    try {
        query(QStringLiteral("SELECT RELEASE_LOCK(?)"), {name});
    } catch (const DbError&) {
        // A lost connection has freed it already.
    }
}

void Gateway::holdNamedLock(const QString& name, int waitSeconds)
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("A named lock is taken inside a unit of work only."));
    if (m_locks.contains(name))
        return;
    if (!tryLock(name, waitSeconds)) {
        DbError busy(
            QStringLiteral("Another workstation is saving the same kind of record and did not finish "
                           "within %1 seconds: try again.")
                .arg(waitSeconds),
            kLockWaitTimeout);
        m_failure = busy;
        throw busy;
    }
    m_locks << name;
}

SessionLock::SessionLock(Gateway& gateway, const QString& name, int waitSeconds)
    : m_gateway(gateway), m_name(name.left(64))
{
    // The wait is asked for in slices well within the read timeout, so a
    // long wait ends with this message, never as a lost connection.
    const int slice = qMax(1, m_gateway.settings().effectiveTimeout() / 2);
    const QDeadlineTimer deadline{qint64(waitSeconds) * 1000};
    for (;;) {
        const int left = int((deadline.remainingTime() + 999) / 1000);
        if (m_gateway.tryLock(m_name, qBound(0, left, slice)))
            return;
        if (deadline.hasExpired())
            break;
    }
    throw DbError(QStringLiteral("Another workstation is preparing the database and did not finish within %1 "
                                 "seconds: try again.")
                      .arg(waitSeconds),
                  kLockWaitTimeout);
}

SessionLock::~SessionLock()
{
    m_gateway.releaseLock(m_name);
}

QString Gateway::tlsCipher()
{
    const ResultSet rs = query(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
    return rs.eof() ? QString() : rs.text(1);
}

ServerInfo Gateway::serverInfo()
{
    ServerInfo info;
    ResultSet rs = query(
        QStringLiteral("SELECT VERSION(), @@lower_case_table_names, @@character_set_server, @@sql_mode"));
    if (!rs.eof()) {
        info.version = rs.text(0);
        info.lowerCaseTableNames = rs.field(1).toInt();
        info.characterSet = rs.text(2);
        info.sqlMode = rs.text(3);
    }
    // A server of a Galera cluster (MariaDB knows the variable without one).
    const ResultSet wsrep = query(QStringLiteral("SHOW VARIABLES LIKE 'wsrep_on'"));
    info.cluster = !wsrep.eof() && wsrep.text(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    return info;
}

void Gateway::createDatabase(const ConnectionSettings& settings)
{
    Gateway g;
    g.m_settings = settings;
    // On a cluster, the first node that answers: the others receive it.
    // Nothing is created on a server the program would then refuse.
    g.connectAny(0, false);
    // The name was checked by connect(); identifiers cannot be bound.
    g.execute(
        QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
            .arg(settings.database));
}

} // namespace db
