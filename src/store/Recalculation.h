#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QVector>
#include <functional>

namespace store {

// One running figure the rebuild changes: an account's balance or an
// item's processed stock, as stored and as the documents add up to.
struct FigureChange
{
    qint64 key = 0; // the account's Id or the item's itmID
    QString name;
    double stored = 0;
    double rebuilt = 0;
};

// Rebuilds the running figures from the stored documents, set-based: one
// grouped statement over each kind of document and one update joined to
// the result. A run is one unit at READ COMMITTED that holds the turns of
// the documents that move the figures, so a document saved meanwhile on
// another workstation waits and moves the rebuilt figure after the run —
// it is never overwritten. A failure changes nothing.
class Recalculation
{
public:
    explicit Recalculation(db::Gateway& gateway = db::Gateway::shared()) : m_gateway(gateway) {}

    // Every account's ProcessBalance (and CurBal, written equal to it; a
    // CurBal alone out of step is set without being listed): sales and vouchers'
    // debits, purchase returns and payments owed, less sale returns,
    // recoveries, vouchers' credits and purchases. Opening balances and
    // quotations are left out. `write` false: the changes only, nothing
    // written.
    QVector<FigureChange> balances(bool write);
    // Every item's PrcStk: returns, stock in and purchases, less sales,
    // stock out and purchase returns, by item name. Opening stock and
    // quotations are left out.
    QVector<FigureChange> stock(bool write);
    // How many accounts or items the last run went through.
    qint64 processed() const { return m_processed; }

private:
    QVector<FigureChange> run(const QString& rebuiltSql, const QString& changesSql, const QString& updateSql,
                              const QString& countSql, const QStringList& turns, bool write);

    db::Gateway& m_gateway;
    qint64 m_processed = 0;
};

// A rebuild to run in a thread of its own: made where the program's
// connection is (its settings are taken then), run on a connection of its
// own, which is closed after. Throws what fails.
class DetachedRecalculation
{
public:
    DetachedRecalculation() : m_settings(db::Gateway::shared().settings()) {}
    // `work` with a rebuild on the new connection; how many rows it went through.
    qint64 run(const std::function<void(Recalculation&)>& work) const;

private:
    db::ConnectionSettings m_settings;
};

} // namespace store
