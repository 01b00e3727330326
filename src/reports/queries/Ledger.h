#pragma once

#include "reports/queries/Query.h"

namespace reports::queries {

// An account's ledger: its vouchers, sales and returns, recoveries (with
// the tax withheld and a note of the sale tax), purchases and returns and
// payments, nine parts joined, each bound to the account's Id. The parts
// are joined by " Union All" and numbered in LedgerPart.
Query ledger(const QVariant& account);

} // namespace reports::queries
