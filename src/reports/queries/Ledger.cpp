/*
 * Builds the SQL for an account's ledger and for a client's statement over a period. The ledger is
 * nine fixed select parts, one per kind of entry. They share one column list so they can be joined
 * by UNION ALL, and each is tagged with its position and bound to the account. The statement wraps
 * the ledger: it adds the account's own row, works out the balance carried into the period over
 * every row, keeps only the period's lines, and attaches one field listing the sales still unpaid
 * at the period's end.
 */
#include "reports/queries/Ledger.h"

#include <QDate>
#include <QStringList>

namespace reports::queries {

namespace {

// These account columns are shared by the voucher, recovery and payment parts, with dataFrom set
// to 'Voucher'. The opening figures repeat on every line, and the statement takes their max over
// the whole set.
const char* const kVoucherAccount =
    " ac_subcodes.SubAc, ac_subcodes.SubCode, ac_subcodes.Districts, ac_subcodes.Tehsil, "
    "ac_subcodes.ContactPerson, ac_subcodes.Mobile as Voice, ac_subcodes.OpDebit, ac_subcodes.OpCredit "
    ",'Voucher' as dataFrom";
// The same account columns marked 'Sale', used by the sale and purchase parts.
const char* const kSaleAccount =
    " ac_subcodes.SubAc, ac_subcodes.SubCode, ac_subcodes.Districts, ac_subcodes.Tehsil, "
    "ac_subcodes.ContactPerson, ac_subcodes.Mobile as Voice, ac_subcodes.OpDebit, ac_subcodes.OpCredit "
    ",'Sale' as dataFrom";

// One part of the union: its select list up to the account columns, the account columns, its
// tables, and a condition ending in the account key, to which ledger appends the placeholder.
struct LedgerPart
{
    const char* select;
    const char* account;
    const char* from;
    const char* condition;
    // The account column is text (recovery.ClientID, purmain.CLNT): the
    // account is bound as text, so its key is used instead of every row
    // being converted to a number.
    bool textAccount = false;
};

// Each part maps its table onto the same leading columns (number, SrNo, type, code, date,
// narration, cheque, debit, credit). Sales are debits. Sale returns, recoveries, purchases and
// withheld tax are credits. Purchase returns and payments are debits. The sale tax note is 0 on
// both sides. Every part leaves out rows numbered -2. A sale with a null TRANS still counts as a
// sale.
const LedgerPart kParts[] = {
    {" SELECT vouchers.vID, vouchers.SrNo, vouchers.VType, vouchers.Vcode, vouchers.Dated, "
     "vouchers.Narration, "
     "vouchers.Chq, vouchers.Debit, vouchers.Crdit,",
     kVoucherAccount, " FROM ac_subcodes LEFT JOIN vouchers ON ac_subcodes.Id = vouchers.AccountID",
     " Where ifnull(vouchers.vID,0) <> -2 And Id = "},
    {" SELECT billmain.InvoiceNo, 0 AS SrNo,TRANS as VType,'' as Vcode, DAT as "
     "Dated,CONCAT(Remarks,IF(IFNULL(Incident,'')='','',CONCAT(' Inc # "
     "',Incident))) as Narration,TRANS as Chq,CREDIT as Debit,0 as Crdit,",
     kSaleAccount, " FROM ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID",
     " where ifnull(TRANS,'Sale')='Sale' and ifnull(billmain.BillNo,0) <>-2 and billmain.ClientID= "},
    {" SELECT billmain.InvoiceNo, 0 AS SrNo,TRANS as VType,'' as Vcode, DAT as "
     "Dated,CONCAT(Remarks,IF(IFNULL(Incident,'')='','',CONCAT(' Inc # "
     "',Incident))) as Narration,TRANS as Chq,0 as Debit,CREDIT as Crdit,",
     kSaleAccount, " FROM ac_subcodes INNER JOIN billmain ON ac_subcodes.Id = billmain.ClientID",
     " where TRANS='Sale Return' and billmain.BillNo <>-2 and billmain.ClientID= "},
    {" SELECT recovery.RcID, 0 , 'RECOVERY', 'REC', recovery.dat, recovery.Remarks, 'RECIVE', 0, "
     "recovery.PaidAmount,",
     kVoucherAccount, " FROM ac_subcodes LEFT JOIN recovery ON ac_subcodes.Id = recovery.ClientID",
     " Where ifnull(recovery.RcID,0) <> -2 And recovery.ClientID = ", true},
    {" SELECT purmain.PoNo, 0 AS SrNo,TRANS as VType,'' as Vcode, DAT as Dated,Remarks as Narration,TRANS as "
     "Chq,0 as Debit,CREDIT as Crdit,",
     kSaleAccount, " FROM ac_subcodes INNER JOIN purmain ON ac_subcodes.Id = purmain.CLNT",
     " where TRANS='Purchase' and purmain.BillNo <>-2 and purmain.CLNT= ", true},
    {" SELECT purmain.PoNo, 0 AS SrNo,TRANS as VType,'' as Vcode, DAT as Dated,Remarks as Narration,TRANS as "
     "Chq,CREDIT as Debit,0 as Crdit,",
     kSaleAccount, " FROM ac_subcodes INNER JOIN purmain ON ac_subcodes.Id = purmain.CLNT",
     " where TRANS='Purchase Return' and purmain.BillNo <>-2 and purmain.CLNT= ", true},
    {" SELECT adjustments.RcID, 0 , 'PAYMENT', 'REC', adjustments.dat, adjustments.Remarks, Chq,  "
     "adjustments.Amnt,0,",
     kVoucherAccount, " FROM ac_subcodes LEFT JOIN adjustments ON ac_subcodes.Id = adjustments.Clnt",
     " Where ifnull(adjustments.RcID,0) <> -2 And adjustments.Clnt = "},
    {" SELECT recovery.RcID, 0 , 'RECOVERY', 'REC', recovery.dat,CONVERT( CONCAT(recovery.Tax,' %') USING "
     "'utf8') , 'W.H.TAX', 0, recovery.TaxRs,",
     kVoucherAccount, " FROM ac_subcodes LEFT JOIN recovery ON ac_subcodes.Id = recovery.ClientID",
     " Where ifnull(recovery.RcID,0) <> -2 And recovery.ClientID = ", true},
    // The sale tax a recovery's invoice carried is already in the bill's
    // debit (its lines' amounts include it): a note, never a second credit.
    {" SELECT recovery.RcID, 0 , 'RECOVERY', 'REC', recovery.dat,CONVERT( CONCAT('Sale Tax ', "
     "format(recovery.SaleTaxRs, 2), ' in the bill') USING 'utf8') , 'Sale Tax', 0, 0,",
     kVoucherAccount, " FROM ac_subcodes LEFT JOIN recovery ON ac_subcodes.Id = recovery.ClientID",
     " Where ifnull(recovery.RcID,0) <> -2 And ifnull(recovery.SaleTaxRs,0) <> 0 And recovery.ClientID = ",
     true},
};

} // namespace

Query ledger(const QVariant& account)
{
    // Each part numbered, so lines of one date, type and number keep the
    // parts' order.
    QStringList parts;
    Query q;
    for (const LedgerPart& p : kParts) {
        // The number is taken before the part is appended, so the parts are numbered 1 to 9 in
        // kParts order. The statement's own account row uses 0, lower than any part.
        parts << QString::fromLatin1(p.select) + QStringLiteral(" %1 AS LedgerPart,").arg(parts.size() + 1) +
                     QString::fromLatin1(p.account) + QString::fromLatin1(p.from) +
                     QString::fromLatin1(p.condition) + QStringLiteral("?");
        // Parts on a text account column bind the account as a string, and the others bind the
        // QVariant as given. There is one parameter per part, in part order, matching the single
        // placeholder each part ends with.
        q.params << (p.textAccount ? QVariant(account.toString()) : account);
    }
    q.sql = parts.join(QStringLiteral(" Union All"));
    return q;
}

Query statement(const QVariant& account, const QDate& from, const QDate& to, const QString& companyLine)
{
    const Query lines = ledger(account);
    // The period's upper bound is exclusive and set to the day after to, so every line dated to
    // still passes s.Dated < end.
    const QDate end = to.addDays(1);
    // The window sums run over the whole union before the outer date filter, so lines before from
    // count toward Carried even though they are not printed. Example: opening debit 500, opening
    // credit 0, earlier debits 200 and credits 50 give Carried 650, which is printed as OpDebit
    // with OpCredit 0.
    Query q;
    // QString::arg replaces only %1 and %2, so date_format's %d-%b-%y markers stay intact. An
    // invoice counts as unpaid when more than 0.005 of it remains after its recoveries. One dated
    // a day before to reads "1 day: ", others "N days: ", and with none Unpaid is 'None'. The
    // account's own row has no date, so it always passes the final filter.
    q.sql =
        QStringLiteral(
            "select s.vID, s.SrNo, s.VType, s.Vcode, s.Dated, s.Narration, s.Chq, s.Debit, s.Crdit, "
            "s.LedgerPart, s.SubAc, s.SubCode, s.Districts, s.Tehsil, s.ContactPerson, s.Voice, "
            "s.Carried as OpDebit, 0 as OpCredit, u.Unpaid, ? as Company from ("
            // Every row with the balance before the period: the opening
            // and every earlier line.
            "select l.*, coalesce(max(l.OpDebit) over (), 0) - coalesce(max(l.OpCredit) over (), 0) + "
            "sum(case when l.Dated < ? then coalesce(l.Debit, 0) - coalesce(l.Crdit, 0) else 0 end) "
            "over () as Carried from ("
            // The account's own row, so that a period without a line
            // still has its heading and opening, then the ledger's lines.
            "select null as vID, 0 as SrNo, null as VType, null as Vcode, null as Dated, null as Narration, "
            "null as Chq, null as Debit, null as Crdit, 0 as LedgerPart, SubAc, SubCode, Districts, Tehsil, "
            "ContactPerson, Mobile as Voice, OpDebit, OpCredit, 'Account' as dataFrom from ac_subcodes "
            "where Id = ? union all %1) l) s, "
            // What each sale dated up to the end still owes then.
            "(select coalesce(group_concat(concat('Invoice ', coalesce(m.InvoiceNo, m.BillNo), ' of ', "
            "date_format(m.DAT, '%d-%b-%y'), ', ', datediff(?, m.DAT), if(datediff(?, m.DAT) = 1, ' day: ', "
            "' days: '), format(m.CREDIT - coalesce(rc.got, 0), 2)) order by m.DAT, m.BillNo separator "
            "'\\n'), 'None') as Unpaid from billmain m left join %2 rc on rc.bill = m.BillNo "
            "where m.ClientID = ? and m.TRANS = 'Sale' and m.DAT < ? and m.CREDIT - coalesce(rc.got, 0) > "
            "0.005) u "
            "where s.Dated is null or (s.Dated >= ? and s.Dated < ?)")
            .arg(lines.sql, recoveredPerBill(true));
    // Parameters follow the placeholders in text order: the company line, from for the carried
    // sum, and the account for its own row. The ledger's nine come next, then to twice for the
    // ages, and the rest go to the unpaid subquery and the period filter.
    q.params = QVariantList{companyLine, from, account} + lines.params +
               QVariantList{to, to, end, account, end, from, end};
    q.title = QStringLiteral("Statement of Account");
    return q;
}

} // namespace reports::queries
