#pragma once

namespace reports {

// Registers the layouts of the document prints: the bill (Cr_Bill), the
// quotation (cr_Qout, also for repair quotations), the purchase
// (Cr_PurPrint) and the payment slip (Cr_RecverySlip).
void registerDocumentLayouts();

} // namespace reports
