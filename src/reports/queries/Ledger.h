#pragma once

#include "reports/queries/Query.h"

namespace reports::queries {

// An account's ledger: its vouchers, sales and returns, recoveries (with
// the tax withheld and a note of the sale tax), purchases and returns and
// payments, nine parts joined, each bound to the account's Id. The parts
// are joined by " Union All" and numbered in LedgerPart.
Query ledger(const QVariant& account);

// A client's statement for the days from `from` to `to`: the ledger's lines
// of those days, each row carrying the balance the account had before them
// (OpDebit) so the statement opens with it, one row of the account itself
// (its heading when the period has no line), the company's line and the
// invoices dated up to `to` that the recoveries up to then have not
// covered, one text line each with its age in days (Unpaid).
Query statement(const QVariant& account, const QDate& from, const QDate& to, const QString& companyLine);

} // namespace reports::queries
