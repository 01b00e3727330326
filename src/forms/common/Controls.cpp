/*
 * Builders for named controls and small helpers the entry forms share: line edits, captioned
 * buttons, the caption box, list filling, tab order, number-field parsing and record stepping.
 * Button adds one shared filter to every button it makes, so Enter presses a focused button in
 * every window.
 */
#include "forms/common/Controls.h"

#include "core/Numbers.h"
#include "forms/common/Figures.h"
#include "forms/common/ListFill.h"
#include "forms/common/Messenger.h"
#include "store/Failure.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace forms {

QLineEdit* LineEdit(QWidget* parent, const char* name, int maxLength, bool password)
{
    auto* e = Named<QLineEdit>(parent, name);
    // A length of 0 or less keeps Qt's default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

namespace {

// Enter on a focused button presses it, as Space does, in every window
// (outside dialogs Qt presses only on Space).
class EnterPresses : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* button = qobject_cast<QPushButton*>(watched);
            // Only plain Enter counts: Shift+Enter and other modified presses pass through, and
            // disabled buttons are ignored. Returning true keeps the key from reaching the button
            // itself.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button && button->isEnabled() &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = Named<QPushButton>(parent, name);
    b->setText(caption);
    // Made once, on the first call, and parented to the application, so one filter serves every
    // button and lives as long as the application.
    static EnterPresses* presses = new EnterPresses(qApp);
    b->installEventFilter(presses);
    return b;
}

QLabel* CaptionBox(QWidget* parent, const QString& caption)
{
    auto* box = Named<QLabel>(parent, "lblCaption");
    box->setText(caption);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(QFont(QStringLiteral("Arial"), 18));
    // 585 / 15 gives 39 pixels, the same twips-to-pixels division as twipsToPixels.
    box->setMinimumHeight(585 / 15);
    box->setStyleSheet(QStringLiteral("#lblCaption { background: #dfefff; color: #003366; }"));
    return box;
}

void FillSortedList(QComboBox* combo, const QVector<store::Choice>& entries)
{
    FillCombo(combo, entries);
    const QSignalBlocker block(combo);
    // Sorted by the model's first column after filling. The blocker keeps change handlers from
    // running on the sort and on the reset to -1.
    combo->model()->sort(0);
    combo->setCurrentIndex(-1);
}

QString FieldText(const db::ResultSet& rs, const QString& column)
{
    return valueText(rs.field(column));
}

void SetFixedList(QComboBox* combo, const QStringList& entries)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

void SetTabOrder(const QList<QWidget*>& order)
{
    // Each widget is linked to the one after it: {a, b, c} gives a→b and b→c. A list of fewer than
    // two widgets does nothing.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

QVariant FieldNumber(const QString& text, bool* ok)
{
    *ok = text.trimmed().isEmpty() || core::isStrictNumber(text);
    if (!*ok || text.trimmed().isEmpty())
        return QVariant();
    return core::strictNumber(text);
}

void StepRecords(QLineEdit* numberBox, const QString& column, const QString& table, bool back,
                 const std::function<void(double)>& load)
{
    try {
        const SteppedKey to = StepKey(column, table, numberBox->text(), back);
        // The box takes the stepped key even when show is false. Only a key marked show is passed
        // to load.
        numberBox->setText(core::numberText(to.key));
        if (to.show)
            load(to.key);
    } catch (const store::Failure& e) {
        Messenger::error(e.description());
    }
}

} // namespace forms
