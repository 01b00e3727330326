/*
 * Fills the main window's table of openers. Each call pairs a key with a factory that builds a new
 * form every time it is called: the name of a menu item, a bar button, or a print that a document
 * form opens. Most factories return the new widget. The tools grouped under `own` show their
 * window themselves and return null.
 */
#include "forms/Registry.h"

#include "forms/admin/FRMTTX.h"
#include "forms/admin/frmBackup.h"
#include "forms/admin/frmSettings.h"
#include "forms/cash/FrmRecovery.h"
#include "forms/cash/RebuildWindow.h"
#include "forms/cash/frmPayments.h"
#include "forms/documents/FrmBill.h"
#include "forms/documents/frmQuotation.h"
#include "forms/master/AccountForm.h"
#include "forms/master/FrmItems.h"
#include "forms/master/frmMislenus.h"
#include "forms/master/frmUnitsCities.h"
#include "forms/purchase/FrmPurchase.h"
#include "forms/reports/DocumentPrints.h"
#include "forms/reports/RptItemSaleR.h"
#include "forms/reports/Rpt_Ac_Ledger.h"
#include "forms/reports/Rpt_Adjustment.h"
#include "forms/reports/Rpt_Annual.h"
#include "forms/reports/Rpt_Bill.h"
#include "forms/reports/Rpt_Business.h"
#include "forms/reports/Rpt_ItmsStk.h"
#include "forms/reports/Rpt_PurchaseRpt.h"
#include "forms/reports/Rpt_Recovery.h"
#include "forms/reports/Rpt_Reorder.h"
#include "forms/reports/Rpt_clients.h"
#include "forms/shell/MDIForm1.h"
#include "forms/shell/frmLogins.h"

namespace forms {

// Keys stand exactly as spelled, odd spellings included, and each key here is distinct.
void RegisterForms()
{
    // Each business form adds its line here as it lands.
    MDIForm1::registerForm(QStringLiteral("mnuLogins"), [] { return new frmLogins; });
    MDIForm1::registerForm(QStringLiteral("mnuMisc"), [] { return new frmMislenus; });
    MDIForm1::registerForm(QStringLiteral("mnuUnitsCities"), [] { return new frmUnitsCities; });
    MDIForm1::registerForm(QStringLiteral("mnuInventory"), [] { return new FrmItems; });
    // The menu key and the class name are independent; each line simply ties one to the other as
    // they stand.
    MDIForm1::registerForm(QStringLiteral("mnuCustomers"), [] { return new FrmClietns; });
    MDIForm1::registerForm(QStringLiteral("mnuVendors"), [] { return new frmVendor; });
    MDIForm1::registerForm(QStringLiteral("mnuInvoice"), [] { return new FrmBill; });
    MDIForm1::registerForm(QStringLiteral("mnuPurchaseOrder"), [] { return new FrmPurchase; });
    MDIForm1::registerForm(QStringLiteral("mnuRecovery"), [] { return new FrmRecovery; });
    // The rebuild tools are windows of their own beside the main window.
    const auto own = [](QWidget* window) -> QWidget* {
        // Once the window is closed, Qt deletes it; the factory keeps no pointer to it, and
        // nothing else here does either.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // A null result leaves the caller no widget to place; the window is already on screen by
        // itself.
        return nullptr;
    };
    MDIForm1::registerForm(QStringLiteral("mnuUpdateBalance"), [own] { return own(new frmUpdateBalnce); });
    MDIForm1::registerForm(QStringLiteral("mnuUpdateStock"), [own] { return own(new Admin_UpdateStock); });
    // FRMTTX sets itself modal but is opened with show() rather than exec(), so this factory
    // returns at once while the dialog blocks input to the other windows.
    MDIForm1::registerForm(QStringLiteral("muQueryGenator"), [own] { return own(new FRMTTX); });
    // frmBackup is built as a Qt::Window, so it stands beside the main window rather than inside
    // it.
    MDIForm1::registerForm(QStringLiteral("mnuBackup"), [own] { return own(new frmBackup); });
    MDIForm1::registerForm(QStringLiteral("mnuPayments"), [] { return new frmPayments; });
    MDIForm1::registerForm(QStringLiteral("mnuSettings"), [] { return new frmSettings; });
    // The offers have bar buttons, no menu items of their own.
    MDIForm1::registerForm(QStringLiteral("Quotation"), [] { return new frmQuotation; });
    // Like "Quotation", this key belongs to a bar button; it builds frmQuotationRepair.
    MDIForm1::registerForm(QStringLiteral("Maintaince"), [] { return new frmQuotationRepair; });
    MDIForm1::registerForm(QStringLiteral("mnuLedger"), [] { return new Rpt_Ac_Ledger; });
    MDIForm1::registerForm(QStringLiteral("mnuItemStock"), [] { return new Rpt_ItmsStk; });
    MDIForm1::registerForm(QStringLiteral("rptReorderList"), [] { return new Rpt_Reorder; });
    MDIForm1::registerForm(QStringLiteral("mnuClients"), [] { return new Rpt_clients; });
    MDIForm1::registerForm(QStringLiteral("RptPurchaseReport"), [] { return new Rpt_PurchaseRpt; });
    // Here and on the next line the key and the class differ in name, as rptProfitLoss builds
    // rpt_ProfitLoss and RptPayment builds Rpt_Adjustment.
    MDIForm1::registerForm(QStringLiteral("rptProfitLoss"), [] { return new rpt_ProfitLoss; });
    MDIForm1::registerForm(QStringLiteral("RptPayment"), [] { return new Rpt_Adjustment; });
    MDIForm1::registerForm(QStringLiteral("RptRecovery"), [] { return new Rpt_Recovery; });
    MDIForm1::registerForm(QStringLiteral("rptBusiness"), [] { return new Rpt_Business; });
    MDIForm1::registerForm(QStringLiteral("rptInvoiceDetailListing"), [] { return new RptItemSaleR; });
    MDIForm1::registerForm(QStringLiteral("rptAnnualReport"), [] { return new Rpt_Annual; });
    // The document prints, opened by the document forms by these keys.
    MDIForm1::registerForm(QStringLiteral("Rpt_Bill"), [] { return new Rpt_Bill; });
    // Like Rpt_Bill, these keys are asked for by the purchase and recovery forms to open their
    // prints.
    MDIForm1::registerForm(QStringLiteral("rpt_PurPrint"), [] { return new rpt_PurPrint; });
    MDIForm1::registerForm(QStringLiteral("Rpt_RecSlip"), [] { return new Rpt_RecSlip; });
}

} // namespace forms
