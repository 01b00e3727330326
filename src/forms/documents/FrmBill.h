#pragma once

#include "forms/documents/DocumentForm.h"

namespace forms {

// The sale bill (invoice): the document form with the bill's tables, its
// line and bill GST, and its print.
class FrmBill : public DocumentForm
{
    Q_OBJECT
public:
    explicit FrmBill(QWidget* parent = nullptr);

    static const DocumentFormKind& kind();
};

} // namespace forms
