#include "reports/ListingLayouts.h"

#include "reports/Report.h"

namespace reports {

namespace {

// A party ledger: the account, its opening balance, every movement in date
// order (ties by kind and number) with debit, credit and the running
// balance, and the totals with the closing balance.
ReportDefinition ledger()
{
    ReportDefinition d;
    d.caption = QStringLiteral("Ledger");
    d.headerBlock = {BlockField(QStringLiteral("Account"), QStringLiteral("SubAc")),
                     BlockField(QStringLiteral("Code"), QStringLiteral("SubCode")),
                     BlockField(QStringLiteral("District"), QStringLiteral("Districts")),
                     BlockField(QStringLiteral("Contact"), QStringLiteral("ContactPerson")),
                     BlockField(QStringLiteral("Mobile"), QStringLiteral("Voice"))};
    Column number = Column::text(QStringLiteral("vID"), QStringLiteral("No"), 0.7);
    number.align = Qt::AlignRight;
    Column balance =
        Column::balance({QStringLiteral("Debit"), QStringLiteral("Crdit")}, QStringLiteral("Balance"), 1.4);
    balance.openingFields = {QStringLiteral("OpDebit"), QStringLiteral("OpCredit")};
    d.columns = {Column::date(QStringLiteral("Dated"), QStringLiteral("Date"), 1.5),
                 Column::text(QStringLiteral("VType"), QStringLiteral("Type"), 1.7),
                 number,
                 Column::text(QStringLiteral("Narration"), QStringLiteral("Narration"), 2.4),
                 Column::text(QStringLiteral("Chq"), QStringLiteral("Ref"), 1.7),
                 Column::number(QStringLiteral("Debit"), QStringLiteral("Debit"), 1.3, true),
                 Column::number(QStringLiteral("Crdit"), QStringLiteral("Credit"), 1.3, true),
                 balance};
    d.sortBy = {QStringLiteral("Dated"), QStringLiteral("VType"), QStringLiteral("vID")};
    // The account's own row when it has no voucher is no movement.
    d.lineWhenAnyOf = {QStringLiteral("Dated"), QStringLiteral("Debit"), QStringLiteral("Crdit")};
    d.reportTotal = true;
    d.totalLabel = QStringLiteral("Closing Balance");
    d.emptyText = QStringLiteral("No such account.");
    return d;
}

} // namespace

void registerListingLayouts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerDefinition(QStringLiteral("Cr_Ac_Ledger"), ledger);
}

} // namespace reports
