/*
 * Builds the queries for the payments and recoveries reports from the choices made in their
 * windows. Each query starts from a date range on its own table, joined to ac_subcodes for the
 * account, then narrows the statement with conditions whose values are bound as parameters and
 * whose words extend the report title.
 */
#include "reports/queries/Cash.h"

#include "reports/Conditions.h"

namespace reports::queries {

Query payments(const PaymentFilter& f)
{
    const Filter period = Filter::dateRange(QStringLiteral("adjustments.dat"), f.from, f.to);
    Query q;
    q.sql = QStringLiteral(
                "SELECT adjustments.RcID, adjustments.Operation, adjustments.Clnt, adjustments.Amnt, "
                "adjustments.Mde, adjustments.Chq, adjustments.Remarks, adjustments.dat, adjustments.Eby, "
                "adjustments.dbt, adjustments.credit, adjustments.Catagory  ,ac_subcodes.SubAc  FROM "
                "ac_subcodes INNER JOIN adjustments ON ac_subcodes.Id = adjustments.Clnt ") +
            period.sql;
    q.params = period.params;
    // The detail choice changes only the title; the SQL is the same for the detail and the summary
    // report.
    q.title =
        (f.detail ? QStringLiteral("Payment Report from ") : QStringLiteral("Payment Summary Report from ")) +
        periodWords(f.from, f.to);
    if (f.vendorId.isValid())
        q.add(QStringLiteral(" and adjustments.Clnt = ?"), {f.vendorId},
              QStringLiteral(" ( ") + f.vendorName + QStringLiteral(" ) "));
    q.addChosen(QStringLiteral(" and adjustments.Catagory = ?"), f.head,
                QStringLiteral(" Catagory ") + f.head);
    return q;
}

Query recoveries(const RecoveryFilter& f)
{
    const Filter period = Filter::dateRange(QStringLiteral("recovery.dat"), f.from, f.to);
    Query q;
    q.sql = QStringLiteral(
                "select *  FROM ac_subcodes INNER JOIN recovery ON ac_subcodes.Id = recovery.ClientID ") +
            period.sql;
    q.params = period.params;
    q.title = QStringLiteral("Recovery Report from ") + periodWords(f.from, f.to);
    q.addChosen(QStringLiteral(" and Mde = ?"), f.mode);
    q.addChosen(QStringLiteral(" and Clnt = ?"), f.customer,
                QStringLiteral(" ( ") + f.customer + QStringLiteral(" ) "));
    q.addChosen(QStringLiteral(" and Catagory = ?"), f.category,
                QStringLiteral(" Catagory -> ") + f.category);
    if (!f.tax.isEmpty())
        q.add(QStringLiteral(" and Tax = ?"), {f.tax == QLatin1String("None") ? QStringLiteral("0") : f.tax},
              QStringLiteral(" Tax %age --> ") + f.tax);
    // The certificate keeps only recoveries whose Tax is not '0', that is, those that withheld
    // tax.
    if (f.certificate)
        q.add(QStringLiteral(" and Tax <> '0'"));
    q.addChosen(QStringLiteral(" and ac_subcodes.Districts = ?"), f.city, QStringLiteral("  --> ") + f.city);
    if (!f.customers.isEmpty()) {
        // One placeholder per ticked name keeps the names out of the SQL text, and Clnt is trimmed
        // before the match. The quoted list feeds only the words passed with the condition.
        QStringList marks, quoted{QStringLiteral("'-9'")};
        QVariantList names;
        for (const QString& n : f.customers) {
            marks << QStringLiteral("?");
            names << n;
            quoted << QStringLiteral("'") + n + QStringLiteral("'");
        }
        q.add(QStringLiteral(" AND trim(Clnt) IN (") + marks.join(u',') + u')', names,
              QStringLiteral("  ") + quoted.join(u','));
    }
    // The certificate's own title is the period alone.
    if (f.certificate)
        q.title = QStringLiteral("from ") + periodWords(f.from, f.to);
    return q;
}

} // namespace reports::queries
