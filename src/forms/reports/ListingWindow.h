#pragma once

#include "forms/reports/FramedReportWindow.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace forms {

// A listing window: its filters in a grid above "Show Report", the period
// (two dates) where it has one, and the helpers its ShwReport uses.
class ListingWindow : public FramedReportWindow
{
    Q_OBJECT
public:
    ListingWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

protected:
    QComboBox* addList(const QString& label, const char* name);
    QLineEdit* addText(const QString& label, const char* name);
    QCheckBox* addCheck(const QString& label, const char* name);
    QRadioButton* addOption(const QString& label, const char* name);
    // The "From" and "To" pickers.
    void addPeriod();
    void todayPeriod();
    void setPeriod(const QDate& from, const QDate& to);

    // A list's chosen text; empty when nothing is chosen.
    static QString chosen(const QComboBox* list);
    QDate from() const;
    QDate to() const;

private:
    void place(QWidget* label, QWidget* field);

    QGridLayout* m_grid;
    int m_cell = 0;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

} // namespace forms
