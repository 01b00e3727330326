#pragma once

#include <QString>

namespace db {

class Gateway;

// Brings an existing database up to what the current forms need, at every
// connection: the quotation and repair quotation tables, six columns older
// databases lack, and four reference rows. On an up-to-date database it only
// reads (14 statements) and changes nothing. What it has to say goes to the
// notice sink.
class Bootstrap
{
public:
    // `currentUser` is written as the author of seeded rows (empty before a
    // login, which is when the program runs it).
    explicit Bootstrap(Gateway& gateway, QString currentUser = {});

    void run(); // CreateMissingTables, then CreateTableColum

    bool IsTableExits(const QString& name);
    void CreateMissingTables();
    void CreateTableColum();

    void AddColumnIfMissing(const QString& table, const QString& column, const QString& type);
    // No error trap of its own: a failure ends CreateTableColum.
    void EnsureClient(const QString& name, const QString& type, int fixed);
    void EnsureDistrict(const QString& name, const QString& division, const QString& code);
    void EnsureTehsil(const QString& name, const QString& district, const QString& code);

    int statementsRun() const { return m_statements; }

private:
    void createTable(const QString& step, const QString& testName, const QString& statement);
    int m_statements = 0;
    Gateway& m_gateway;
    QString m_user;
};

} // namespace db
