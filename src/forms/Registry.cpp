#include "forms/Registry.h"

#include "forms/shell/MDIForm1.h"
#include "forms/shell/frmLogins.h"

namespace forms {

void RegisterForms()
{
    // Each business form adds its line here as it lands.
    MDIForm1::registerForm(QStringLiteral("mnuLogins"), [] { return new frmLogins; });
}

} // namespace forms
