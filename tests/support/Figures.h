#pragma once

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;

// What the document and cash tests read back from the database and the
// screen.
namespace testing {

// The first field of a query's first row as a number (0 when none).
double numberOf(const QString& sql, const QVariantList& params = {});
double stockOf(const QString& item);        // items.PrcStk
double balanceOf(qint64 account);           // ac_subcodes.ProcessBalance
double olderBalanceOf(const QString& name); // clients.PRCBAL

// Each row of a query as "column=value|..." without the columns that tell
// when a row was written (EDATE) or its surrogate key (RowID).
QStringList rowsOf(const QString& sql);

// Chooses the entry of a list that carries `data`.
void chooseData(QWidget* form, const char* list, const QVariant& data);

// The open top-level window of a kind (a print a form opened), or null.
template <class W> W* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// Closes every top-level window of a kind.
template <class W> void closeWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(w))
            w->close();
}

} // namespace testing
