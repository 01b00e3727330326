#pragma once

#include "reports/queries/Query.h"

namespace reports::queries {

// The printed documents, each of one number; the lines of an item or an
// account removed since still print.
enum class SaleKind { Bill, Quotation, RepairQuotation };
// A sale document's lines with its client (a bill and a quotation carry
// GST per line, a repair quotation none).
Query saleDocument(SaleKind kind, qint64 number);
Query purchaseDocument(qint64 number);
// A payment slip, naming whom it was paid to.
Query paymentSlip(const QString& number);

} // namespace reports::queries
