/*
 * Keeps the cash documents of two kinds, client recoveries and vendor payments, which differ only
 * in the CashKind a CashStore is built with: its table, the column naming the account, the sign an
 * amount takes and whether it settles a bill. Every save or remove runs as one unit that takes the
 * table's turn, undoes the stored row's effect on the account balances, writes the new row and
 * applies its effect again. For recoveries against a bill, checkAgainstBill locks the bill and
 * refuses an overpayment before the insert, and settle then fills or empties the bill's clearing
 * columns from what all its recoveries add up to.
 */
#include "store/Cash.h"

#include "store/Rows.h"

#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Document.h"
#include "store/Refusal.h"

#include "core/Numbers.h"

namespace store {

// The sign is -1 whatever the operation, and this kind alone settles bills.
const CashKind& CashKind::recovery()
{
    static const CashKind k{QStringLiteral("Recovery"), QStringLiteral("recovery"),
                            QStringLiteral("ClientID"),
                            // Money received lowers what the client owes.
                            [](const QString&) { return -1; }, true};
    return k;
}

// Any operation other than CREDIT counts as a debit, so a payment of 300 moves the vendor's
// balance by +300 and a credit of 300 by -300.
const CashKind& CashKind::payment()
{
    static const CashKind k{
        QStringLiteral("Payment"), QStringLiteral("adjustments"), QStringLiteral("Clnt"),
        // A payment (a debit) raises the vendor's balance; a credit lowers it.
        [](const QString& operation) { return operation == QLatin1String("CREDIT") ? -1 : 1; }, false};
    return k;
}

namespace {

// An empty map stands for "no such row", which load's callers take to mean the record was deleted.
QVariantMap firstRow(const db::ResultSet& rs)
{
    QVariantMap row;
    if (!rs.eof())
        for (int i = 0; i < rs.columnCount(); ++i)
            row.insert(rs.columnName(i), rs.field(i));
    return row;
}

} // namespace

QVariantMap CashStore::load(qint64 number) const
{
    return firstRow(
        m_gateway.query(QStringLiteral("select * from %1 where RcID = ?").arg(m_kind.table), {number}));
}

// When several bills share an invoice number, the one with the lowest BillNo is returned.
QVariantMap CashStore::invoice(double invoiceNo) const
{
    return firstRow(m_gateway.query(
        QStringLiteral(
            "select BillNo, CLNT, ClientID, Credit, DAT, RecoveryID from billmain where InvoiceNo = ? "
            "order by BillNo limit 1"),
        {invoiceNo}));
}

QVariant CashStore::lineTax(const QVariant& bill) const
{
    return m_gateway
        .query(QStringLiteral("SELECT Sum(TaxRs) as TaxRs FROM billdetail WHERE MBillNo = ?"), {bill})
        .field(0);
}

QVariant CashStore::serviceAmount(const QVariant& bill, const QString& serviceType) const
{
    return m_gateway
        .query(QStringLiteral("SELECT Sum(Amount) as AM FROM billdetail WHERE SrvType = ? AND MBillNo = ?"),
               {serviceType, bill})
        .field(0);
}

// max(RcID) is null only on an empty table, which gives 0; a highest key of 41 gives 42.
qint64 CashStore::proposedNumber() const
{
    const db::ResultSet rs = m_gateway.query(QStringLiteral("select max(RcID) from %1").arg(m_kind.table));
    return rs.isNull(0) ? 0 : rs.field(0).toLongLong() + 1;
}

namespace {

// The tax percent a recovery keeps as text, as the bill keeps it: a number,
// or nothing when none was given.
QVariant percentOrNull(const QVariant& text)
{
    // Blank or whitespace-only text becomes null rather than zero, so a bill with no tax given
    // keeps its taxper empty.
    if (text.isNull() || text.toString().trimmed().isEmpty())
        return {};
    return core::lenientNumber(text.toString());
}

} // namespace

// With no such bill, found stays false and the other figures keep their defaults. Recoveries whose
// RcID equals exceptRecovery are left out of received, so a recovery being rewritten is not
// counted against itself.
InvoiceStanding CashStore::standing(const QVariant& bill, qint64 exceptRecovery) const
{
    InvoiceStanding st;
    const db::ResultSet b =
        m_gateway.query(QStringLiteral("select CREDIT, TRANS from billmain where BillNo = ?"), {bill});
    if (b.eof())
        return st;
    st.found = true;
    st.isReturn = b.field(1).toString() == QLatin1String("Sale Return");
    st.credit = Money::fromDouble(b.field(0).toDouble());
    const db::ResultSet r = m_gateway.query(
        QStringLiteral("select coalesce(sum(Amnt), 0) from recovery where BillRef = ? and RcID <> ?"),
        {bill.toString(), exceptRecovery});
    st.received = Money::fromDouble(r.field(0).toDouble());
    return st;
}

// direction is 1 to apply the row and -1 to undo it: a recovery of 500 lowers ProcessBalance by
// 500, and removing it raises it by 500 again.
void CashStore::move(const QVariantMap& row, int direction)
{
    const QVariant account = columnValue(row, m_kind.accountColumn);
    const double amount = columnValue(row, QStringLiteral("Amnt")).toDouble() *
                          m_kind.sign(columnValue(row, QStringLiteral("Operation")).toString()) * direction;
    // In a single-table UPDATE, MySQL assigns columns left to right, so CurBal takes the
    // ProcessBalance just raised, not the old one.
    if (amount != 0 && !account.isNull()) {
        // CurBal follows the processed balance, as the rebuild sets both.
        m_gateway.execute(
            QStringLiteral("update ac_subcodes set ProcessBalance = ProcessBalance + ?, CurBal = "
                           "ProcessBalance where Id = ?"),
            {amount, account});
        // The older account table keeps the same balance by name.
        m_gateway.execute(QStringLiteral("update Clients set PRCBAL = coalesce(PRCBAL, 0) + ? where CLNAME = "
                                         "(select SubAc from ac_subcodes where Id = ?)"),
                          {amount, account});
    }
}

void CashStore::settle(const QVariant& bill)
{
    // Settled once what was received and withheld over all its recoveries
    // covers what the invoice put on the account; then the clearing columns
    // name the last of them, else they are empty.
    const InvoiceStanding st = standing(bill, -1);
    if (!st.found)
        return;
    const db::ResultSet last = m_gateway.query(
        QStringLiteral(
            "select RcID, ReceiptNo, dat, Eby, Tax from recovery where BillRef = ? order by RcID desc "
            "limit 1"),
        {bill.toString()});
    // A bill with nothing left owed takes its clearing columns from the recovery with the highest
    // RcID.
    if (st.owed() > Money() || last.eof()) {
        m_gateway.execute(
            QStringLiteral("update billmain set RecoveryID = null, RecoveryManualNo = null, Clearon = "
                           "null, ClearedBY = null, taxper = null where BillNo = ?"),
            {bill});
        return;
    }
    m_gateway.execute(
        QStringLiteral("update billmain set RecoveryID = ?, RecoveryManualNo = ?, Clearon = ?, "
                       "ClearedBY = ?, taxper = ? where BillNo = ?"),
        {last.field(0), last.field(1), last.field(2), last.field(3), percentOrNull(last.field(4)), bill});
}

void CashStore::checkAgainstBill(const QVariantMap& row, qint64 number)
{
    const QVariant bill = columnValue(row, QStringLiteral("BillRef"));
    // FOR UPDATE holds the bill row until the unit ends, so two workstations recovering against
    // the same bill check the owed amount one after the other.
    const db::ResultSet locked =
        m_gateway.query(QStringLiteral("select BillNo from billmain where BillNo = ? for update"), {bill});
    if (locked.eof())
        throw RecordGone(QStringLiteral("The bill of this invoice is no longer stored."));
    const InvoiceStanding st = standing(bill, number);
    if (st.isReturn)
        throw Refusal(QStringLiteral("This invoice is a sale return: nothing is owed on it."));
    if (st.owed() <= Money())
        throw Refusal(QStringLiteral("Invoice already paid"));
    const Money amount = Money::fromDouble(columnValue(row, QStringLiteral("Amnt")).toDouble());
    if (amount > st.owed())
        throw InvalidInput(QStringLiteral("The amount %1 is more than the %2 still owed on this invoice.")
                               .arg(amount.text(), st.owed().text()),
                           {QStringLiteral("Amount")});
}

// The tax is the percent of the amount and paid is the rest, so tax plus paid always equals the
// amount.
RecoveryFigures recoveryFigures(Money amount, double taxPercent)
{
    RecoveryFigures f;
    f.tax = amount.percent(taxPercent);
    f.paid = amount - f.tax;
    return f;
}

// number below zero makes a new record; otherwise it rewrites the stored one. loaded is the row as
// the user first saw it, and overwrite skips the check that nobody changed it since.
qint64 CashStore::save(const QVariantMap& row, qint64 number, const QVariantMap& loaded, bool overwrite)
{
    return db::runUnit(m_gateway, [&] {
        db::TakeTurn(m_kind.table, m_gateway);
        qint64 key = number;
        QVariant earlierBill;
        if (key >= 0) {
            const QVariantMap earlier = load(key);
            if (earlier.isEmpty())
                throw RecordGone(
                    QStringLiteral("%1 %2 is no longer stored: it was deleted, perhaps on another "
                                   "workstation.")
                        .arg(m_kind.name)
                        .arg(key));
            // An empty loaded map skips the comparison, as does overwrite.
            if (!overwrite && !loaded.isEmpty() && earlier != loaded)
                throw changedElsewhere(QStringLiteral("This %1").arg(m_kind.name.toLower()), earlier);
            earlierBill = columnValue(earlier, QStringLiteral("BillRef"));
            // The earlier row's balance effect is undone before it is deleted, since afterwards
            // nothing holds its amount and account.
            move(earlier, -1);
            m_gateway.execute(QStringLiteral("delete from %1 where RcID = ?").arg(m_kind.table), {key});
        } else {
            // A new record gets its key inside the unit, after the table's turn is taken.
            key = db::NextKey(m_kind.table, QStringLiteral("RcID"), 0, m_gateway);
        }
        QVariantMap stored = row;
        stored.insert(QStringLiteral("RcID"), key);
        const QVariant bill = columnValue(stored, QStringLiteral("BillRef"));
        // A recovery with an empty or null BillRef is kept as money received on the account only,
        // with no bill check and no TaxRs or PaidAmount computed.
        const bool againstBill = m_kind.clearsBill && !bill.isNull() && !bill.toString().isEmpty();
        if (againstBill) {
            checkAgainstBill(stored, key);
            // What the client withheld and what was paid are worked out from
            // the amount here, so the ledger's credits add up to it.
            const RecoveryFigures f =
                recoveryFigures(Money::fromDouble(columnValue(stored, QStringLiteral("Amnt")).toDouble()),
                                core::lenientNumber(columnValue(stored, QStringLiteral("Tax")).toString()));
            stored.insert(QStringLiteral("TaxRs"), f.tax.toDouble());
            stored.insert(QStringLiteral("PaidAmount"), f.paid.toDouble());
        }
        QStringList columns, marks;
        QVariantList values;
        // Every key of the row becomes a column, and its value is bound as a parameter rather than
        // written into the SQL.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db::InsertAtNextKey(QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(m_kind.table, columns.join(u','), marks.join(u',')),
                            values, m_gateway);
        move(stored, 1);
        // When an edit moves a recovery to another bill, the bill it left is settled again as
        // well, since it may now be owed money.
        if (m_kind.clearsBill) {
            if (!earlierBill.isNull() && !earlierBill.toString().isEmpty() &&
                earlierBill.toString() != bill.toString())
                settle(earlierBill);
            if (againstBill)
                settle(bill);
        }
        return key;
    });
}

// Works like the rewrite half of save: the balance is undone, the row deleted and its bill settled
// again, all in one unit.
void CashStore::remove(qint64 number)
{
    db::runUnit(m_gateway, [&] {
        db::TakeTurn(m_kind.table, m_gateway);
        const QVariantMap earlier = load(number);
        if (earlier.isEmpty())
            throw RecordGone(
                QStringLiteral("%1 %2 is no longer stored: it was deleted, perhaps on another workstation.")
                    .arg(m_kind.name)
                    .arg(number));
        // The balance is undone from the stored row, not from anything the caller holds.
        move(earlier, -1);
        m_gateway.execute(QStringLiteral("delete from %1 where RcID = ?").arg(m_kind.table), {number});
        const QVariant bill = columnValue(earlier, QStringLiteral("BillRef"));
        if (m_kind.clearsBill && !bill.isNull() && !bill.toString().isEmpty())
            settle(bill);
    });
}

} // namespace store
