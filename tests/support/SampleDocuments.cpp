/*
 * Builds bill and purchase documents in memory for tests to hand to the store without a form. Each
 * line is numbered from 1 and priced at the one rate or price. The line amounts are summed into
 * the header total, which is carried whole as net and credit, with cash, discount and tax left at
 * zero.
 */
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
        // With rate 10, lines (A, 2) and (B, 3) become SrNo 1 with Amount 20 and SrNo 2 with
        // Amount 30, so the header total is 50.
        d.lines << QVariantMap{{"SrNo", ++sr},         {"Descr", item}, {"Qty", qty},   {"SalePrice", rate},
                               {"Amount", qty * rate}, {"Unit", " "},   {"Bardana", 0}, {"TaxPer", 0},
                               {"TaxRs", 0},           {"TaxTotal", 0}};
        total += qty * rate;
    }
    // The date is fixed instead of taken from the clock, so the stored document is the same on
    // every run; the account Id goes in ClientID while CLNT carries a name.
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

store::Document SamplePurchase(const QString& trans, qint64 vendor,
                               const QVector<QPair<QString, double>>& lines, double price)
{
    store::Document d;
    double total = 0;
    int sr = 0;
    for (const auto& [item, qty] : lines) {
        d.lines << QVariantMap{{"SrNo", ++sr}, {"Descr", item},         {"Stock", 0},    {"SalePrice", price},
                               {"Qty", qty},   {"Amount", qty * price}, {"PurpRICE", 0}, {"SerialNo", ""}};
        total += qty * price;
    }
    // Unlike a bill, a purchase carries the vendor Id itself in CLNT, with previous balance,
    // discount and freight all zero.
    d.header = QVariantMap{{"DAT", QDateTime(QDate(2026, 12, 1), QTime())},
                           {"TRANS", trans},
                           {"BLTYPE", "New"},
                           {"CLNT", vendor},
                           {"PRVBAL", 0},
                           {"WITHbill", 0},
                           {"TOTALBILL", total},
                           {"DISCOUT", 0},
                           {"FREIGHT", 0},
                           {"NETBILL", total},
                           {"CASH", 0},
                           {"CREDIT", total},
                           {"Remarks", "-"}};
    return d;
}

} // namespace testing
