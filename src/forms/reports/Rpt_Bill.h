#pragma once

#include "forms/reports/FramedReportWindow.h"

#include <QPointer>

class QLineEdit;

namespace forms {

// The print of a bill, a quotation or a repair quotation: the number typed
// (or written by the document form that asks for the print) and the form
// that asked (EditScreen), whose name says which kind of document it is.
class Rpt_Bill : public FramedReportWindow
{
    Q_OBJECT
public:
    explicit Rpt_Bill(QWidget* parent = nullptr);

    void Clear() override;
    void ShwReport() override;

    void setEditScreen(QWidget* form) { m_editScreen = form; }
    QWidget* editScreen() const { return m_editScreen; }

    enum class Kind {
        Bill,
        Quotation,
        RepairQuotation,
    };
    Kind kind() const;

private:
    QLineEdit* m_number;
    QPointer<QWidget> m_editScreen;
};

} // namespace forms
