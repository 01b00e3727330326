/*
 * Builds the master-data layout: a caption across the top, a 220-pixel explorer panel styled by a
 * sheet keyed on the link property, and a stacked widget holding the list grid and the entry
 * panel. showList and showEntry swap which of the two is in front. The typing checks read the
 * modified flag of every line edit under the entry panel.
 */
#include "forms/common/MasterFrame.h"

#include "forms/common/Controls.h"
#include "forms/common/DataGrid.h"
#include "forms/common/FormHelpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace forms {

MasterFrame::MasterFrame(const QString& caption, QWidget* parent) : QWidget(parent)
{
    m_caption = CaptionBox(this, caption);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fraExplorer"));
    panel->setFixedWidth(220);
    panel->setStyleSheet(QStringLiteral(
        "#fraExplorer { background: #eef5fb; }"
        "#fraExplorer QPushButton[link=\"true\"] { border: none; text-align: left; font-weight: bold; "
        "color: #003399; padding: 2px; }"
        "#fraExplorer QPushButton[link=\"true\"]:hover { font-weight: normal; text-decoration: underline; }"
        "#fraExplorer QLabel#lblLooking:hover { text-decoration: underline; }"));
    m_explorer = new QVBoxLayout(panel);

    m_stack = new QStackedWidget(this);
    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("FGrid"));
    m_entry = new QWidget;
    m_entry->setObjectName(QStringLiteral("fraEntry"));
    // The grid is added first, so it stays in front until showEntry is called; addWidget also
    // gives both widgets the stack as parent.
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_entry);

    auto* body = new QHBoxLayout;
    body->addWidget(panel);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addLayout(body, 1);
    SetWhiteBackground(this, nullptr);
}

QPushButton* MasterFrame::addLink(const char* objectName, const QString& text)
{
    auto* link = new QPushButton(text);
    link->setObjectName(QString::fromLatin1(objectName));
    // The panel's style sheet selects on this property, which gives the link its bold look and the
    // underline on hover.
    link->setProperty("link", true);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    m_explorer->addWidget(link);
    return link;
}

void MasterFrame::showList()
{
    m_stack->setCurrentWidget(m_grid);
}

void MasterFrame::showEntry()
{
    m_stack->setCurrentWidget(m_entry);
}

bool MasterFrame::entryInFront() const
{
    return m_stack->currentWidget() == m_entry;
}

bool MasterFrame::entryHasTyping() const
{
    if (!entryInFront())
        return false;
    // isModified is set by the user's editing, not by setText, so text filled in by code does not
    // count as typing.
    for (const QLineEdit* e : m_entry->findChildren<QLineEdit*>())
        if (e->isModified())
            return true;
    return false;
}

void MasterFrame::markEntryClean()
{
    // Runs whichever page is in front.
    for (QLineEdit* e : m_entry->findChildren<QLineEdit*>())
        e->setModified(false);
}

} // namespace forms
