#pragma once

#include "forms/documents/DocumentForm.h"

namespace forms {

// A price offer to a client: the document form with GST per line, a free
// item text that completes from the catalogue, an attention and a subject
// line. An offer moves no stock and no balance.
class frmQuotation : public DocumentForm
{
    Q_OBJECT
public:
    explicit frmQuotation(QWidget* parent = nullptr);

    static const DocumentFormKind& kind();
};

// An offer for repair and maintenance work: the quotation without GST and
// without completion, kept in its own tables.
class frmQuotationRepair : public DocumentForm
{
    Q_OBJECT
public:
    explicit frmQuotationRepair(QWidget* parent = nullptr);

    static const DocumentFormKind& kind();
};

} // namespace forms
