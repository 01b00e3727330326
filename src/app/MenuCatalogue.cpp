/*
 * Holds the fixed list of main-window menu items and decides which rights type, if any, a control
 * name is granted under. MenuCatalogue builds the list once and hands out a reference to it.
 * RightsType first looks at the name's first three letters and then falls back to searching that
 * same list, so its answer for other names depends on the catalogue's entries.
 * RebuildMenuCatalogue and CreateAdministrator walk the list and keep only the items RightsType
 * gives a type to.
 */
#include "app/MenuCatalogue.h"

namespace app {

const QVector<MenuItem>& MenuCatalogue()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. Each entry is control name, caption, parent, shortcut and an optional hidden
    // flag. Rights are granted by caption, and two entries share the caption "Clients", so callers
    // that grant by caption must skip the duplicate. The "dp" entry, with caption "-", is a
    // separator.
    static const QVector<MenuItem> items = {
        {"mnuFile", "File", "", ""},
        {"mnuLogins", "Login", "mnuFile", ""},
        {"mnuBackup", "Backup", "mnuFile", ""},
        {"mnuDefinations", "Definations", "", ""},
        {"mnuCustomers", "Clients", "mnuDefinations", "Ctrl+T"},
        {"mnuVendors", "Vendor", "mnuDefinations", "Ctrl+R"},
        {"mnuInventory", "Inventory", "mnuDefinations", "Ctrl+I"},
        {"dp", "-", "mnuDefinations", ""},
        {"mnuMisc", "Misc", "mnuDefinations", ""},
        {"mnuUnitsCities", "Units and Cities", "mnuDefinations", ""},
        {"mnuOperation", "Operation", "", ""},
        {"mnuInvoice", "Bill / Invoice", "mnuOperation", "Ctrl+B"},
        {"mnuRecovery", "Recovery", "mnuOperation", "Ctrl+Y"},
        {"mnuPayments", "Payments", "mnuOperation", "Ctrl+M"},
        {"mnuPurchaseOrder", "Purchase Order", "mnuOperation", "Ctrl+O"},
        // A right, not a window: saving a bill past a credit limit under
        // credit control.
        {"mnuOverrideCredit", "Override credit limit", "mnuOperation", "", true},
        {"mnuReports", "Reports", "", ""},
        {"mnuClients", "Clients", "mnuReports", "", true},
        {"RptRecovery", "Recovery RPT", "mnuReports", ""},
        {"RptPayment", "Payment RPT", "mnuReports", ""},
        {"RptPurchaseReport", "Purchase RPT", "mnuReports", ""},
        {"rptBusiness", "Invoice Listing", "mnuReports", ""},
        {"rptInvoiceDetailListing", "Item Report", "mnuReports", ""},
        {"rptAnnualReport", "Annual Report", "mnuReports", ""},
        {"mnuLedger", "Ledger", "mnuReports", ""},
        {"mnuItemStock", "Item Stock", "mnuReports", ""},
        {"rptReorderList", "Reorder List", "mnuReports", ""},
        {"rptProfitLoss", "Profit / Loss", "mnuReports", ""},
        // A right, not a window: today's figures on the main window.
        {"rptDayGlance", "Day at a Glance", "mnuReports", "", true},
        {"mnuAdmin", "Admin", "", ""},
        {"muQueryGenator", "Query Generator", "mnuAdmin", ""},
        {"mnuUpdateStock", "Update Stock", "mnuAdmin", ""},
        {"mnuUpdateBalance", "Update Balance", "mnuAdmin", ""},
        {"mnuSettings", "Settings", "mnuAdmin", ""},
    };
    return items;
}

QString RightsType(const QString& controlName)
{
    // A name shorter than three letters is compared whole. For example "rptBusiness" gives "RPT"
    // (Reports), "mnuFile" gives "MNU" (Menu), and "muQueryGenator" gives "MUQ", which matches
    // neither and is settled by the search below.
    const QString head = controlName.left(3).toUpper();
    if (head == QLatin1String("MNU"))
        return QStringLiteral("Menu");
    if (head == QLatin1String("RPT"))
        return QStringLiteral("Reports");
    // Any other item of the catalogue that opens something is a menu right
    // of its own too (the query generator): nothing opens without one.
    for (const MenuItem& item : MenuCatalogue())
        if (controlName == QLatin1String(item.controlName) &&
            QLatin1String(item.caption) != QLatin1String("-"))
            return QStringLiteral("Menu");
    // Names outside the catalogue and the separator "dp" fall through to here and get no rights
    // type.
    return {};
}

} // namespace app
