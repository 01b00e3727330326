#include "support/SampleDocuments.h"

#include <QDateTime>

namespace testing {

store::Document SampleBill(const QString& trans, qint64 account, const QVector<QPair<QString, double>>& lines,
                           double rate)
{
    store::Document d;
    double total = 0;
    int sr = 0;
    for (const auto& [item, qty] : lines) {
        d.lines << QVariantMap{{"SrNo", ++sr},         {"Descr", item}, {"Qty", qty},   {"SalePrice", rate},
                               {"Amount", qty * rate}, {"Unit", " "},   {"Bardana", 0}, {"TaxPer", 0},
                               {"TaxRs", 0},           {"TaxTotal", 0}};
        total += qty * rate;
    }
    d.header = QVariantMap{{"DAT", QDateTime(QDate(2026, 12, 1), QTime())},
                           {"TRANS", trans},
                           {"BLTYPE", "Sale"},
                           {"ClientID", account},
                           {"CLNT", "Acme"},
                           {"TOTALBILL", total},
                           {"NETBILL", total},
                           {"CASH", 0},
                           {"CREDIT", total},
                           {"Remarks", "-"},
                           {"drvrPhone", ""},
                           {"ClientOrderNo", ""},
                           {"Condtion", ""},
                           {"Broker", ""}};
    return d;
}

} // namespace testing
