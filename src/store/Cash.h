#pragma once

#include "core/Money.h"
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

using core::Money;

// Where an invoice stands against the recoveries made on it.
struct InvoiceStanding
{
    bool found = false;    // the bill is stored
    bool isReturn = false; // a sale return: nothing is owed on it
    Money credit;          // what the invoice put on the client's account
    Money received;        // the amounts of its recoveries (money and tax withheld)
    Money owed() const { return credit - received; }
};

// A recovery's amount settles that much of its invoice: the tax the client
// withheld (a percent of it) and the money paid, which is the rest.
struct RecoveryFigures
{
    Money tax;
    Money paid;
};
RecoveryFigures recoveryFigures(Money amount, double taxPercent);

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
    // A recovery settles part or all of its invoice: it is refused when
    // the invoice is a return, already settled, or owed less than the
    // amount. The invoice's clearing columns are set once its recoveries
    // cover it, and emptied again when a change or delete uncovers it.
    // A stored one that is no longer `loaded` (as shown when it was read;
    // empty: not checked) is refused with who changed it and when
    // (ChangedElsewhere), unless `overwrite`.
    qint64 save(const QVariantMap& row, qint64 number = -1, const QVariantMap& loaded = {},
                bool overwrite = false);
    // Deletes a stored row and takes back what it moved (RecordGone when
    // there is none).
    void remove(qint64 number);
    qint64 proposedNumber() const;

    // The invoice of that bill number, leaving out recovery `exceptRecovery`
    // (the one being changed; -1 for none).
    InvoiceStanding standing(const QVariant& bill, qint64 exceptRecovery) const;
    // The first bill of that invoice number (BillNo, CLNT, ClientID,
    // Credit, DAT, RecoveryID); empty when there is none.
    QVariantMap invoice(double invoiceNo) const;
    // Over a bill's lines: the sales tax they carry, and the amount of the
    // lines of one service type ("Supply"); null when no line counts.
    QVariant lineTax(const QVariant& bill) const;
    QVariant serviceAmount(const QVariant& bill, const QString& serviceType) const;

private:
    void move(const QVariantMap& row, int direction);
    void checkAgainstBill(const QVariantMap& row, qint64 number);
    void settle(const QVariant& bill);

    const CashKind& m_kind;
    db::Gateway& m_gateway;
};

} // namespace store
