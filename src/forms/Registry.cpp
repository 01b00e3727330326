#include "forms/Registry.h"

#include "forms/master/AccountForm.h"
#include "forms/master/FrmItems.h"
#include "forms/master/frmMislenus.h"
#include "forms/master/frmUnitsCities.h"
#include "forms/shell/MDIForm1.h"
#include "forms/shell/frmLogins.h"

namespace forms {

void RegisterForms()
{
    // Each business form adds its line here as it lands.
    MDIForm1::registerForm(QStringLiteral("mnuLogins"), [] { return new frmLogins; });
    MDIForm1::registerForm(QStringLiteral("mnuMisc"), [] { return new frmMislenus; });
    MDIForm1::registerForm(QStringLiteral("mnuUnitsCities"), [] { return new frmUnitsCities; });
    MDIForm1::registerForm(QStringLiteral("mnuInventory"), [] { return new FrmItems; });
    MDIForm1::registerForm(QStringLiteral("mnuCustomers"), [] { return new FrmClietns; });
    MDIForm1::registerForm(QStringLiteral("mnuVendors"), [] { return new frmVendor; });
}

} // namespace forms
