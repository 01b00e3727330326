#pragma once

#include "db/Gateway.h"

#include <QString>
#include <QVariantMap>

namespace store {

// Money received from a client against an invoice (a recovery) or paid to
// a vendor (a payment): one row, numbered RcID, that moves the account's
// balance and, for a recovery, clears its bill.
struct CashKind
{
    QString name;          // "Recovery"
    QString table;         // "recovery"
    QString accountColumn; // the account's Id in the row
    // +1 or -1: which way the amount moves what the account owes, for an
    // operation ("DEBIT", "CREDIT"; a recovery has none).
    int (*sign)(const QString& operation) = nullptr;
    bool clearsBill = false;

    static const CashKind& recovery();
    static const CashKind& payment();
};

// Loads and saves the rows of one kind. A save is one unit: the number,
// the row, the account's ProcessBalance (by Id) and the older Clients
// balance (by the account's name), and a recovery's clearing of its bill;
// a change of a saved row first takes back what its earlier version moved.
class CashStore
{
public:
    explicit CashStore(const CashKind& kind, db::Gateway& gateway = db::Gateway::shared())
        : m_kind(kind), m_gateway(gateway)
    {
    }

    // The stored row of that number; empty when there is none.
    QVariantMap load(qint64 number) const;
    // A new row (number -1) takes the next free number inside the save; a
    // stored one is replaced. Returns the number saved under. Refuses
    // (Refusal) a recovery whose bill is gone or cleared by another.
    qint64 save(const QVariantMap& row, qint64 number = -1);
    qint64 proposedNumber() const;

private:
    void move(const QVariantMap& row, qint64 number, int direction);

    const CashKind& m_kind;
    db::Gateway& m_gateway;
};

} // namespace store
