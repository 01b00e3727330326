#pragma once

#include "forms/reports/ListingWindow.h"

namespace forms {

// The stock of the items in use, by sub-category and name.
class Rpt_ItmsStk : public ListingWindow
{
    Q_OBJECT
public:
    explicit Rpt_ItmsStk(QWidget* parent = nullptr);
    void Clear() override;
    void ShwReport() override;

private:
    QComboBox* m_types;
    QLineEdit* m_like;
};

} // namespace forms
