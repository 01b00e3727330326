/*
 * Reads figures back through the shared gateway for tests: single numbers from a query's first
 * field, whole rows flattened to text, and a list choice by data. The number readers all go
 * through numberOf, so each yields 0 when its row is missing.
 */
#include "support/Figures.h"

#include "db/Gateway.h"
#include "support/FormDriver.h"

namespace testing {

double numberOf(const QString& sql, const QVariantList& params)
{
    const db::ResultSet rs = db::Gateway::shared().query(sql, params);
    // A missing row reads as 0, so an item or account absent from its table looks the same as a
    // zero figure.
    return rs.eof() ? 0 : rs.field(0).toDouble();
}

double stockOf(const QString& item)
{
    return numberOf(QStringLiteral("select PrcStk from items where ItmName = ?"), {item});
}

double balanceOf(qint64 account)
{
    return numberOf(QStringLiteral("select ProcessBalance from ac_subcodes where Id = ?"), {account});
}

double olderBalanceOf(const QString& name)
{
    return numberOf(QStringLiteral("select PRCBAL from clients where CLNAME = ?"), {name});
}

QStringList rowsOf(const QString& sql)
{
    QStringList out;
    for (db::ResultSet rs = db::Gateway::shared().query(sql); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        // Columns keep the query's order, so a row with Id 4 and Qty 2 becomes Id=4|Qty=2.
        for (int i = 0; i < rs.columnCount(); ++i)
            if (rs.columnName(i).compare(QLatin1String("EDATE"), Qt::CaseInsensitive) != 0 &&
                rs.columnName(i).compare(QLatin1String("RowID"), Qt::CaseInsensitive) != 0)
                cells << rs.columnName(i) + u'=' + rs.text(i);
        out << cells.join(u'|');
    }
    return out;
}

void chooseData(QWidget* form, const char* list, const QVariant& data)
{
    auto* combo = child<QComboBox>(form, list);
    // findData gives -1 when no entry carries the data, which leaves the list with no current
    // entry instead of failing.
    combo->setCurrentIndex(combo->findData(data));
}

} // namespace testing
