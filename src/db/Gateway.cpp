#include "db/Gateway.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace db {

namespace {

constexpr int kServerGoneAway = 2006;
constexpr int kServerLost = 2013;

DbError errorOf(const QSqlError& e, const QString& sql)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    if (text.isEmpty())
        text = e.text();
    return DbError(text, e.nativeErrorCode().toInt(), sql);
}

// A null QString would be sent as SQL NULL; a text box that is empty means
// the empty text.
QVariant bindable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

} // namespace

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
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
    if (db.isOpen())
        db.close();
    QStringList options{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5")};
    if (!s.socket.isEmpty()) {
        options << QStringLiteral("UNIX_SOCKET=") + s.socket;
        db.setHostName(QStringLiteral("localhost"));
    } else {
        db.setHostName(s.host.isEmpty() ? QStringLiteral("127.0.0.1") : s.host);
        db.setPort(s.port);
    }
    db.setConnectOptions(options.join(u';'));
    db.setDatabaseName(withDatabase ? s.database : QString());
    db.setUserName(s.user);
    db.setPassword(s.password);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        QString why = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        throw DbError(QStringLiteral("Cannot connect to the database \"%1\" at %2:\n%3")
                          .arg(s.database, s.where(), why),
                      e.nativeErrorCode().toInt());
    }
}

void Gateway::open(const ConnectionSettings& settings)
{
    close();
    m_settings = settings;
    connect(settings, true);
    const ServerInfo info = serverInfo();
    // One dialect for every workstation, whatever the server's defaults: a
    // value that does not fit its column is an error, never a silent 0, and
    // lists may group rows without naming every column.
    execute(QStringLiteral("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                           "NO_ENGINE_SUBSTITUTION'"));
    if (info.lowerCaseTableNames != 1) {
        close();
        throw DbError(
            QStringLiteral(
                "The database server at %1 compares table names with regard to letter case "
                "(lower_case_table_names = %2). Quorbe needs lower_case_table_names = 1, set in the "
                "server's configuration before the first table is created.")
                .arg(settings.where())
                .arg(info.lowerCaseTableNames));
    }
}

void Gateway::close()
{
    m_inTransaction = false;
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

QSqlQuery Gateway::run(const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection to the database is closed."), 0, sql);
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        q.setForwardOnly(true);
        bool ok;
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            ok = q.prepare(sql);
            if (ok) {
                for (const QVariant& p : params)
                    q.addBindValue(bindable(p));
                ok = q.exec();
            }
        }
        if (ok)
            return q;
        const int code = q.lastError().nativeErrorCode().toInt();
        // A workstation left open overnight finds its connection dropped by
        // the server; reconnect once, unless a transaction was in flight.
        if (attempt == 0 && !m_inTransaction && (code == kServerGoneAway || code == kServerLost)) {
            try {
                open(m_settings);
                continue;
            } catch (const DbError&) {
            }
        }
        throw errorOf(q.lastError(), sql);
    }
}

ResultSet Gateway::query(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    QStringList columns;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        rows << std::move(row);
    }
    if (q.lastError().isValid())
        throw errorOf(q.lastError(), sql);
    return ResultSet(std::move(columns), std::move(rows));
}

int Gateway::execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    return q.numRowsAffected();
}

void Gateway::beginTransaction()
{
    run(QStringLiteral("START TRANSACTION"), {});
    m_inTransaction = true;
}

void Gateway::commit()
{
    run(QStringLiteral("COMMIT"), {});
    m_inTransaction = false;
}

void Gateway::rollback()
{
    m_inTransaction = false;
    run(QStringLiteral("ROLLBACK"), {});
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
    return info;
}

void Gateway::createDatabase(const ConnectionSettings& settings)
{
    Gateway g;
    g.m_settings = settings;
    g.connect(settings, false);
    // The name was checked by connect(); identifiers cannot be bound.
    g.execute(
        QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
            .arg(settings.database));
}

} // namespace db
