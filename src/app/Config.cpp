/*
 * Builds the program's connection and display settings from an INI file, letting an environment
 * variable replace each key of the [database] group and the background picture. filePath and
 * defaultSocket resolve locations from XDG variables or the home folder. problem checks that the
 * file is readable line-by-line INI text before anything connects. writeDatabase updates keys of
 * the [database] group and leaves the file readable and writable by its owner only.
 */
#include "app/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace app {

namespace {

QString envOr(const char* name, const QString& fallback)
{
    // A variable that is set but empty still wins: QUORBE_DB_PASSWORD="" gives an empty password
    // whatever the file says.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

QString homeFolder(const char* xdgVariable, const char* fallback)
{
    const QString xdg = qEnvironmentVariable(xdgVariable);
    // An unset or empty XDG variable falls back to a folder under the home directory.
    return xdg.isEmpty() ? QDir::homePath() + u'/' + QString::fromLatin1(fallback) : xdg;
}

} // namespace

QString Config::filePath()
{
    // With nothing set, this is ~/.config/quorbe/quorbe.ini.
    return envOr("QUORBE_CONFIG",
                 homeFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/quorbe/quorbe.ini"));
}

QString Config::defaultSocket()
{
    return homeFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/quorbe/db/mysqld.sock");
}

Config Config::load()
{
    Config c;
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    const QString host = ini.value(QStringLiteral("host")).toString();
    c.database.host = envOr("QUORBE_DB_HOST", host);
    // A missing, non-numeric or negative port becomes 3306 through toInt's 0.
    c.database.port = envOr("QUORBE_DB_PORT", ini.value(QStringLiteral("port"), 3306).toString()).toInt();
    if (c.database.port <= 0)
        c.database.port = 3306;
    // Without a host or socket anywhere, the private server of this user.
    const QString socket =
        ini.value(QStringLiteral("socket"), host.isEmpty() ? defaultSocket() : QString()).toString();
    // A host given in the environment drops the file's socket, so QUORBE_DB_HOST alone is enough
    // to reach a remote server; QUORBE_DB_SOCKET can still set one.
    c.database.socket =
        envOr("QUORBE_DB_SOCKET", qEnvironmentVariableIsSet("QUORBE_DB_HOST") ? QString() : socket);
    // hosts=a:3306,b:3306 (a cluster); QSettings splits the commas itself.
    const QString hosts =
        envOr("QUORBE_DB_HOSTS", ini.value(QStringLiteral("hosts")).toStringList().join(u','));
    // Empty and blank entries are skipped: "a:3306, ,b:3306" gives a:3306 and b:3306.
    for (const QString& one : hosts.split(u',', Qt::SkipEmptyParts))
        if (!one.trimmed().isEmpty())
            c.database.hosts << one.trimmed();
    c.database.database =
        envOr("QUORBE_DB_NAME", ini.value(QStringLiteral("name"), QStringLiteral("zorvane")).toString());
    c.database.user =
        envOr("QUORBE_DB_USER", ini.value(QStringLiteral("user"), QStringLiteral("quorbe")).toString());
    c.database.password = envOr("QUORBE_DB_PASSWORD", ini.value(QStringLiteral("password")).toString());
    c.database.readerUser =
        envOr("QUORBE_DB_READER_USER", ini.value(QStringLiteral("reader_user")).toString());
    c.database.readerPassword =
        envOr("QUORBE_DB_READER_PASSWORD", ini.value(QStringLiteral("reader_password")).toString());
    c.database.sslCa = envOr("QUORBE_DB_SSL_CA", ini.value(QStringLiteral("ssl_ca")).toString());
    c.database.sslCert = envOr("QUORBE_DB_SSL_CERT", ini.value(QStringLiteral("ssl_cert")).toString());
    c.database.sslKey = envOr("QUORBE_DB_SSL_KEY", ini.value(QStringLiteral("ssl_key")).toString());
    // A file named without a folder is beside the configuration file.
    for (QString* file : {&c.database.sslCa, &c.database.sslCert, &c.database.sslKey})
        if (!file->isEmpty() && QFileInfo(*file).isRelative())
            *file = QFileInfo(QFileInfo(filePath()).absoluteDir(), *file).absoluteFilePath();
    // Only the word off, in any case and with surrounding spaces, turns TLS off; any other value
    // leaves it on.
    c.database.tlsOff =
        envOr("QUORBE_DB_TLS", ini.value(QStringLiteral("tls")).toString()).trimmed().toLower() ==
        QLatin1String("off");
    const int timeout =
        envOr("QUORBE_DB_TIMEOUT", ini.value(QStringLiteral("timeout"), c.database.timeout).toString())
            .toInt();
    // A zero, negative or non-numeric timeout keeps the default held in ConnectionSettings.
    if (timeout > 0)
        c.database.timeout = timeout;
    ini.endGroup();

    c.addressLine = ini.value(QStringLiteral("company/address")).toString();
    c.phoneLine = ini.value(QStringLiteral("company/phone")).toString();
    c.backgroundPicture =
        envOr("QUORBE_BACKGROUND", ini.value(QStringLiteral("display/background")).toString());
    c.renameUser = ini.value(QStringLiteral("accounts/rename_user"), c.renameUser).toString();
    return c;
}

QString Config::problem()
{
    const QString path = filePath();
    QFile file(path);
    // A missing file is not a problem: load then uses defaults and the environment.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The configuration file %1 cannot be read (%2). Nothing was connected.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray content = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(content);
    // Invalid UTF-8 or any NUL byte marks the file as binary, and the line loop below does not
    // run.
    const bool binary = utf8.hasError() || content.contains('\0');
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size() && !binary; ++i) {
        const QString line = lines[i].trimmed();
        // An equals sign must come after at least one character, so a line like "=x" is rejected;
        // trimmed also strips the carriage return of Windows line endings.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') ||
            (line.startsWith(u'[') && line.endsWith(u']')) || line.indexOf(u'=') > 0)
            continue;
        return QStringLiteral("The configuration file %1 cannot be understood: line %2 (\"%3\") is neither "
                              "a [section] nor a key=value line. Nothing was connected.")
            .arg(QDir::toNativeSeparators(path))
            .arg(i + 1)
            .arg(line.left(40));
    }
    if (binary)
        return QStringLiteral("The configuration file %1 is not a text file. Nothing was connected.")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

bool Config::writeReader(const QString& user, const QString& password)
{
    return writeDatabase(
        {{QStringLiteral("reader_user"), user}, {QStringLiteral("reader_password"), password}});
}

bool Config::writeDatabase(const QMap<QString, QString>& values, const QStringList& removed)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A new file is created empty and owner-only before QSettings puts any password into it.
    if (!QFile::exists(path)) {
        QFile blank(path);
        if (!blank.open(QIODevice::WriteOnly))
            return false;
        blank.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    {
        // Removed keys go before the new values are set; the block ends the QSettings object
        // before permissions are set again below.
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        for (const QString& key : removed)
            ini.remove(key);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace app
