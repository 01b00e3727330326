#pragma once

namespace reports {

// Registers the layouts of the ledger and listing windows (once).
void registerListingLayouts();

} // namespace reports
