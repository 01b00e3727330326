#pragma once

#include "forms/reports/ToolbarReportWindow.h"

class QLineEdit;

namespace forms {

// A print of one document chosen by its number: the number box (Enter and
// "Search" print, "CLEAR" empties it) above the viewer.
class NumberPrintWindow : public ToolbarReportWindow
{
    Q_OBJECT
public:
    void Clear() override;
    void search() override;

protected:
    NumberPrintWindow(const QString& objectName, const QString& caption, const QString& heading, bool scheme,
                      const QString& boxLabel, const QString& documentWord, QWidget* parent);
    virtual void printNumber(qint64 number) = 0;

private:
    QLineEdit* m_number;
    QString m_documentWord;
};

// The print of a purchase: its number typed, or handed by the purchase form.
class rpt_PurPrint : public NumberPrintWindow
{
    Q_OBJECT
public:
    explicit rpt_PurPrint(QWidget* parent = nullptr);
    void ShwReport(qint64 purchaseNumber);

protected:
    void printNumber(qint64 number) override { ShwReport(number); }
};

// The slip of a payment to a vendor: its number typed, or handed by the
// payments form after each save.
class Rpt_RecSlip : public NumberPrintWindow
{
    Q_OBJECT
public:
    explicit Rpt_RecSlip(QWidget* parent = nullptr);
    void ShwReport(const QString& paymentNumber);

protected:
    void printNumber(qint64 number) override { ShwReport(QString::number(number)); }
};

} // namespace forms
