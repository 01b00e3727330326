#pragma once

#include "db/ConnectionSettings.h"
#include "db/Notice.h"
#include "store/Author.h"

#include <QString>
#include <QVector>

namespace testing {

// The session's user and business day, as a window passes them to a store.
store::Author author();

// The private test server that scripts/test started, told through
// QUORBE_TEST_SOCKET, QUORBE_TEST_USER and QUORBE_TEST_PASSWORD. Without it
// the tests stop at once: they never skip silently.
db::ConnectionSettings serverSettings(const QString& database = {});

// Drops and creates the test database of this executable, opens the shared
// gateway on it and points the program's configuration (environment) at it.
// Returns the database name.
QString freshDatabase(const QString& suffix = {});
// Opens the shared gateway on an existing test database and points the
// program's configuration at it (as freshDatabase does after making it).
void useDatabase(const QString& name);

// Creates every table the program uses (base tables and bootstrap).
void createSchema();

// Deletes every row of every table of the current test database.
void emptyAllTables();

// Grants a user the rights of those captions.
void grantRights(const QString& user, const QStringList& captions);

// Number of rows of a table in the shared gateway's database.
qint64 rowCount(const QString& table);

// Records every notice while alive; the previous sink comes back after.
class NoticeRecorder
{
public:
    NoticeRecorder();
    ~NoticeRecorder();
    const QVector<db::Notice>& notices() const { return m_notices; }
    QStringList texts() const;
    void clear() { m_notices.clear(); }

private:
    QVector<db::Notice> m_notices;
    db::NoticeSink m_previous;
};

} // namespace testing
