/*
 * Gives listing windows a grid of filters, placed in the order they are added with four
 * label-and-field pairs to a row. It also offers an optional From–To period and readers for the
 * chosen values. The grid goes first in the framed window's filter row and takes its spare width.
 */
#include "forms/reports/ListingWindow.h"

#include "core/Clock.h"
#include "forms/common/Controls.h"
#include "forms/common/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace forms {

namespace {
constexpr int kColumns = 4; // label-field pairs a row
}

ListingWindow::ListingWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : FramedReportWindow(objectName, caption, parent)
{
    auto* box = new QWidget(this);
    m_grid = new QGridLayout(box);
    m_grid->setContentsMargins(0, 0, 0, 0);
    filters()->insertWidget(0, box, 1);
}

void ListingWindow::place(QWidget* label, QWidget* field)
{
    // m_cell counts the fields placed so far, and each field takes two grid columns. For example,
    // the sixth field (m_cell 5) goes to row 1, with its label in column 2 and the field in column
    // 3.
    const int row = m_cell / kColumns, column = (m_cell % kColumns) * 2;
    // Checks and options pass no label, so their label cell stays empty.
    if (label)
        m_grid->addWidget(label, row, column);
    m_grid->addWidget(field, row, column + 1);
    ++m_cell;
}

QComboBox* ListingWindow::addList(const QString& label, const char* name)
{
    auto* list = Named<QComboBox>(this, name);
    list->setMinimumWidth(180);
    auto* l = new QLabel(label, this);
    l->setBuddy(list);
    place(l, list);
    return list;
}

QLineEdit* ListingWindow::addText(const QString& label, const char* name)
{
    QLineEdit* e = LineEdit(this, name);
    auto* l = new QLabel(label, this);
    l->setBuddy(e);
    place(l, e);
    return e;
}

QCheckBox* ListingWindow::addCheck(const QString& label, const char* name)
{
    auto* c = Named<QCheckBox>(this, name);
    c->setText(label);
    place(nullptr, c);
    return c;
}

QRadioButton* ListingWindow::addOption(const QString& label, const char* name)
{
    auto* r = Named<QRadioButton>(this, name);
    r->setText(label);
    place(nullptr, r);
    return r;
}

void ListingWindow::addPeriod()
{
    // Loops over the two member slots so both pickers are built the same way; DatePicker hands
    // back its label through l.
    for (QDateEdit** picker : {&m_from, &m_to}) {
        QLabel* l = nullptr;
        *picker = DatePicker(this, picker == &m_from ? "txtFrom" : "txtTo",
                             picker == &m_from ? tr("From") : tr("To"), &l);
        place(l, *picker);
    }
    todayPeriod();
}

void ListingWindow::todayPeriod()
{
    setPeriod(core::today(), core::today());
}

void ListingWindow::setPeriod(const QDate& from, const QDate& to)
{
    // Windows without a period have null pickers. These guards let setPeriod, from and to run
    // there anyway, and from and to then give an invalid date.
    if (m_from)
        m_from->setDate(from);
    if (m_to)
        m_to->setDate(to);
}

QString ListingWindow::chosen(const QComboBox* list)
{
    // When nothing is chosen this gives an empty string, even if an editable box holds typed text.
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

QDate ListingWindow::from() const
{
    return m_from ? m_from->date() : QDate();
}

QDate ListingWindow::to() const
{
    return m_to ? m_to->date() : QDate();
}

} // namespace forms
