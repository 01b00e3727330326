#pragma once

#include "forms/documents/DocumentForm.h"

namespace forms {

// Goods bought from a vendor or returned to one: the document form with a
// price, quantity and serial number per line, a typed discount, the
// vendor's details from the older account table, and its own print.
class FrmPurchase : public DocumentForm
{
    Q_OBJECT
public:
    explicit FrmPurchase(QWidget* parent = nullptr);

    static const DocumentFormKind& kind();

    void ClearSub() override;
    void FndW8andPrice() override {}
    void FndTotal() override;
    void PrintBill() override;

protected:
    bool lineAccepted() override;
    store::Document shownDocument() const override;

private:
    QComboBox* m_CmbClientTypes;
};

} // namespace forms
