#include "store/Cash.h"

#include "db/QueryHelpers.h"
#include "db/Unit.h"
#include "store/Document.h"
#include "store/Refusal.h"

namespace store {

const CashKind& CashKind::recovery()
{
    static const CashKind k{QStringLiteral("Recovery"), QStringLiteral("recovery"),
                            QStringLiteral("ClientID"),
                            // Money received lowers what the client owes.
                            [](const QString&) { return -1; }, true};
    return k;
}

const CashKind& CashKind::payment()
{
    static const CashKind k{
        QStringLiteral("Payment"), QStringLiteral("adjustments"), QStringLiteral("Clnt"),
        // A payment (a debit) raises the vendor's balance; a credit lowers it.
        [](const QString& operation) { return operation == QLatin1String("CREDIT") ? -1 : 1; }, false};
    return k;
}

QVariantMap CashStore::load(qint64 number) const
{
    QVariantMap row;
    const db::ResultSet rs =
        m_gateway.query(QStringLiteral("select * from %1 where RcID = ?").arg(m_kind.table), {number});
    if (!rs.eof())
        for (int i = 0; i < rs.columnCount(); ++i)
            row.insert(rs.columnName(i), rs.field(i));
    return row;
}

qint64 CashStore::proposedNumber() const
{
    const db::ResultSet rs = m_gateway.query(QStringLiteral("select max(RcID) from %1").arg(m_kind.table));
    return rs.isNull(0) ? 0 : rs.field(0).toLongLong() + 1;
}

void CashStore::move(const QVariantMap& row, qint64 number, int direction)
{
    const QVariant account = columnValue(row, m_kind.accountColumn);
    const double amount = columnValue(row, QStringLiteral("Amnt")).toDouble() *
                          m_kind.sign(columnValue(row, QStringLiteral("Operation")).toString()) * direction;
    if (amount != 0 && !account.isNull()) {
        m_gateway.execute(
            QStringLiteral("update ac_subcodes set ProcessBalance = ProcessBalance + ? where Id = ?"),
            {amount, account});
        // The older account table keeps the same balance by name.
        m_gateway.execute(QStringLiteral("update Clients set PRCBAL = coalesce(PRCBAL, 0) + ? where CLNAME = "
                                         "(select SubAc from ac_subcodes where Id = ?)"),
                          {amount, account});
    }
    const QVariant bill = columnValue(row, QStringLiteral("BillRef"));
    if (!m_kind.clearsBill || bill.isNull() || bill.toString().isEmpty())
        return;
    if (direction < 0) {
        m_gateway.execute(
            QStringLiteral("update billmain set RecoveryID = null, RecoveryManualNo = null, Clearon = "
                           "null, ClearedBY = null, taxper = null where BillNo = ? and RecoveryID = ?"),
            {bill, number});
        return;
    }
    const db::ResultSet locked = m_gateway.query(
        QStringLiteral("select RecoveryID from billmain where BillNo = ? for update"), {bill});
    if (locked.eof())
        throw RecordGone(QStringLiteral("The bill of this invoice is no longer stored."));
    if (!locked.isNull(0) && locked.field(0).toLongLong() != number)
        throw Refusal(QStringLiteral("Invoice already paid"));
    m_gateway.execute(QStringLiteral("update billmain set RecoveryID = ?, RecoveryManualNo = ?, Clearon = ?, "
                                     "ClearedBY = ?, taxper = ? where BillNo = ?"),
                      {number, columnValue(row, QStringLiteral("ReceiptNo")),
                       columnValue(row, QStringLiteral("dat")), columnValue(row, QStringLiteral("Eby")),
                       columnValue(row, QStringLiteral("Tax")), bill});
}

qint64 CashStore::save(const QVariantMap& row, qint64 number)
{
    return db::runUnit(m_gateway, [&] {
        db::TakeTurn(m_kind.table, m_gateway);
        qint64 key = number;
        if (key >= 0) {
            const QVariantMap earlier = load(key);
            if (earlier.isEmpty())
                throw RecordGone(
                    QStringLiteral("%1 %2 is no longer stored: it was deleted, perhaps on another "
                                   "workstation.")
                        .arg(m_kind.name)
                        .arg(key));
            move(earlier, key, -1);
            m_gateway.execute(QStringLiteral("delete from %1 where RcID = ?").arg(m_kind.table), {key});
        } else {
            key = db::NextKey(m_kind.table, QStringLiteral("RcID"), 0, m_gateway);
        }
        QVariantMap stored = row;
        stored.insert(QStringLiteral("RcID"), key);
        QStringList columns, marks;
        QVariantList values;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db::InsertAtNextKey(QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(m_kind.table, columns.join(u','), marks.join(u',')),
                            values, m_gateway);
        move(stored, key, 1);
        return key;
    });
}

} // namespace store
