#include "forms/Registry.h"

#include "forms/shell/MDIForm1.h"

namespace forms {

void RegisterForms()
{
    // Each business form adds its line here as it lands.
}

} // namespace forms
