#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

struct st_mysql;
struct st_mysql_stmt;

namespace db {

// Statements that change rows, prepared once per connection on the client
// library's own handle of the Qt connection and executed as they are. The
// Qt driver resets a prepared statement on the server before every
// execution, one round trip more for each; a statement that returned no
// rows has nothing to reset, so these skip it. Values are always bound.
class DirectStatements
{
public:
    DirectStatements() = default;
    ~DirectStatements();
    DirectStatements(const DirectStatements&) = delete;
    DirectStatements& operator=(const DirectStatements&) = delete;

    struct Failure
    {
        int code = 0;
        QString text;
    };
    // Rows touched; nothing, with `failure` said, when the server refused
    // it or the connection failed. `handle` is the connection's MYSQL*.
    std::optional<qint64> execute(st_mysql* handle, const QString& sql, const QVariantList& params,
                                  Failure& failure);
    // Closes every statement (its connection went or is going).
    void clear();

    // Runs a read on `handle` and hands its rows to `take` as the server
    // sends them (nothing is buffered: the connection serves nothing else
    // until the last row or a failure). Values come as the Qt driver gives
    // them: whole numbers, doubles, dates, times and texts; null for NULL.
    // `take` returning false stops it. False, with `failure` said, when the
    // server refused it or the connection failed.
    static bool streamRows(st_mysql* handle, const QString& sql, const QVariantList& params,
                           const std::function<bool(const QStringList& columns, QVariantList& row)>& take,
                           Failure& failure);

private:
    void closeAll();
    st_mysql* m_handle = nullptr;
    QHash<QString, st_mysql_stmt*> m_statements;
};

} // namespace db
