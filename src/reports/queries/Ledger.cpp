#include "reports/queries/Ledger.h"

#include <QStringList>

namespace reports::queries {

namespace {

const char* const kVoucherAccount =
    " ac_subcodes.SubAc, ac_subcodes.SubCode, ac_subcodes.Districts, ac_subcodes.Tehsil, "
    "ac_subcodes.ContactPerson, ac_subcodes.Mobile as Voice, ac_subcodes.OpDebit, ac_subcodes.OpCredit "
    ",'Voucher' as dataFrom";
const char* const kSaleAccount =
    " ac_subcodes.SubAc, ac_subcodes.SubCode, ac_subcodes.Districts, ac_subcodes.Tehsil, "
    "ac_subcodes.ContactPerson, ac_subcodes.Mobile as Voice, ac_subcodes.OpDebit, ac_subcodes.OpCredit "
    ",'Sale' as dataFrom";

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
        parts << QString::fromLatin1(p.select) + QStringLiteral(" %1 AS LedgerPart,").arg(parts.size() + 1) +
                     QString::fromLatin1(p.account) + QString::fromLatin1(p.from) +
                     QString::fromLatin1(p.condition) + QStringLiteral("?");
        q.params << (p.textAccount ? QVariant(account.toString()) : account);
    }
    q.sql = parts.join(QStringLiteral(" Union All"));
    return q;
}

} // namespace reports::queries
