/*
 * Shared helpers for jobs the forms repeat: type-ahead in editable drop-downs, the standard
 * prompts, centring and painting windows, English date pickers, and the per-user colour scheme and
 * button style. Type-ahead works in two halves. EnableAutoComplete installs a filter on the box's
 * line edit, and each printable key that filter sees goes to ComboAutoComplete, which edits the
 * text itself and clears the key to say so. FormColors and ButtonStyle each return one
 * function-local static, which keeps its defaults until LoadColorScheme fills it from the current
 * session user.
 */
#include "forms/common/FormHelpers.h"
#include "core/Clock.h"

#include "app/Session.h"
#include "forms/common/Messenger.h"
#include "store/Failure.h"
#include "store/SettingsStore.h"
#include "store/UserStore.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace forms {

namespace {

// Its QObject parent is the combo box, so it is deleted with the box while it filters the box's
// line edit.
class AutoCompleteFilter : public QObject
{
public:
    AutoCompleteFilter(QComboBox* combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single printable character without Ctrl, Alt or Meta is completed; returning
        // false lets shortcuts, arrows and Backspace reach the line edit unchanged.
        if (text.size() != 1 || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QChar c = text.at(0);
        ComboAutoComplete(m_combo, c);
        // ComboAutoComplete clears c when it has inserted the character itself, so true here
        // swallows the key and the line edit does not insert it a second time.
        return c.isNull();
    }

private:
    QComboBox* m_combo;
};

} // namespace

void ComboAutoComplete(QComboBox* combo, QChar& key)
{
    // Backspace and a box without a line edit are left alone and key is not cleared, so the caller
    // lets the box handle the key.
    if (key == u'\b' || !combo || !combo->lineEdit())
        return;
    QLineEdit* edit = combo->lineEdit();
    // insert() replaces the selected remainder of the last completion, so typing continues the
    // prefix instead of appending after the suggested text.
    edit->insert(QString(key));
    const int p = edit->cursorPosition();
    const QString typed = edit->text();
    // The prefix is the text up to the caret, and findText without MatchCaseSensitive ignores
    // case. With entries Cash and Cheque, typing C picks Cash; typing h then replaces the selected
    // ash, giving prefix Ch, which picks Cheque.
    const int found = combo->findText(typed.left(p), Qt::MatchStartsWith);
    if (found >= 0) {
        combo->setCurrentIndex(found);
        edit->setText(combo->itemText(found));
    } else {
        // Nothing matches: keep what was typed so a new value can be entered.
        edit->setText(typed);
    }
    const int length = int(edit->text().size());
    // A negative length selects backwards from the end. For Cheque with the caret at 2,
    // setSelection(6, -4) selects eque and leaves the caret after Ch, so the next key overwrites
    // the suggestion.
    edit->setSelection(length, p - length); // caret at p, the remainder selected
    key = QChar();
}

void EnableAutoComplete(QComboBox* combo)
{
    if (!combo)
        return;
    combo->setEditable(true);
    // NoInsert stops Enter from adding typed text as a new entry, and dropping the completer keeps
    // Qt's own completion from competing with the filter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->installEventFilter(new AutoCompleteFilter(combo));
}

bool ConfirmClear()
{
    return Messenger::question(QStringLiteral("         Are You sure to clear form"),
                               QStringLiteral("Clear"));
}

bool ConfirmSave()
{
    return Messenger::question(QStringLiteral("         Are You sure to save  record"),
                               QStringLiteral("Save"));
}

bool ConfirmExit()
{
    return Messenger::question(QStringLiteral("         Are You sure to Exit"), QStringLiteral("Exit"));
}

void ShowSaved()
{
    Messenger::information(QStringLiteral("         Record is saved"), QStringLiteral("Saved"));
}

namespace {
void centerOnScreen(QWidget* form)
{
    if (!form)
        return;
    // A form inside an MDI sub-window is centred by moving the sub-window within the area's
    // viewport; a maximized sub-window, or one not in an area, stays where it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (sub->isMaximized() || !sub->mdiArea())
            return;
        const QRect area = sub->mdiArea()->viewport()->rect();
        // A 800x600 viewport and a 400x300 sub-window have centres (399,299) and (199,149), so the
        // sub-window moves to (200,150).
        sub->move(area.center() - sub->rect().center());
        return;
    }
    // Child widgets and maximized top-level windows are not moved; other windows are centred on
    // their screen's available area, which leaves out task bars.
    if (!form->isWindow() || form->isMaximized())
        return;
    if (QScreen* screen = form->screen())
        form->move(screen->availableGeometry().center() - form->rect().center());
}

void paint(QWidget* w, const QColor& color)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // Without auto-fill the Window colour is not painted behind the widget, so the palette change
    // alone would not show.
    w->setAutoFillBackground(true);
}
} // namespace

void CenterForm(QWidget* form, QWidget* /*frame*/)
{
    // The frame fills the form through its layout.
    centerOnScreen(form);
}

void SetWhiteBackground(QWidget* form, QWidget* frame)
{
    paint(form, Qt::white);
    paint(frame, Qt::white);
}

void CenterReportForm(QWidget* form, QWidget* frame)
{
    centerOnScreen(form);
    // The report windows take the Button colour of the form's palette. Light gray is used only
    // when there is no form, and then only the frame gets painted.
    const QColor menuBar = form ? form->palette().color(QPalette::Button) : QColor(Qt::lightGray);
    paint(form, menuBar);
    paint(frame, menuBar);
}

void SetDatePickerFormat(QWidget* form, const QString& controlName)
{
    // Only a QDateTimeEdit (QDateEdit included) found by object name among the form's children is
    // changed; a name that matches nothing does nothing.
    auto* picker = form ? form->findChild<QDateTimeEdit*>(controlName) : nullptr;
    if (!picker)
        return;
    picker->setLocale(QLocale::c()); // English month names
    picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    picker->setDateTime(core::now());
}

QDateEdit* DatePicker(QWidget* form, const char* name, const QString& caption, QLabel** label)
{
    auto* picker = new QDateEdit(form);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    // The picker is already a child of form, so the lookup by its own name finds it and applies
    // format and date. label must point to a pointer that receives the caption.
    SetDatePickerFormat(form, picker->objectName());
    *label = new QLabel(caption, form);
    (*label)->setBuddy(picker);
    return picker;
}

FormColorsValue& FormColors()
{
    // The object is built on first use and every call returns it, so a change made through the
    // reference is seen by each later caller.
    static FormColorsValue colors;
    return colors;
}

ButtonStyleValue& ButtonStyle()
{
    static ButtonStyleValue style;
    return style;
}

void LoadColorScheme()
{
    // Defaults are restored first so that a scheme read for an earlier user does not linger when
    // this user has none or the read fails.
    FormColors() = FormColorsValue{};
    try {
        const QVector<int> colours = store::SettingsStore().formColours(app::session().CurrentUser);
        // Only a list of exactly six values is taken, in the order of the struct's fields; any
        // other size keeps the defaults.
        if (colours.size() == 6) {
            FormColorsValue& c = FormColors();
            c.color1 = colours[0];
            c.color2 = colours[1];
            c.color3 = colours[2];
            c.color4 = colours[3];
            c.color5 = colours[4];
            c.color6 = colours[5];
        }
        // The button style is set only when the read did not throw; after a failure it keeps the
        // value it held before.
        ButtonStyle() = ButtonStyleValue{
            QStringLiteral("16777215"), QStringLiteral("16777215"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("3"),        QStringLiteral("1"),        QStringLiteral("1")};
    } catch (const store::Failure&) {
        // The windows keep the default colours.
    }
}

void CheckRightsBoxes(const QString& userName, QWidget* form)
{
    if (!form)
        return;
    try {
        const QList<QCheckBox*> boxes = form->findChildren<QCheckBox*>();
        // The rights are read once before the loop, so a failing read ticks nothing. Boxes match
        // by exact caption, each matching box is ticked (duplicates too), and none is ever
        // unticked here.
        for (const QString& caption : store::GrantedRights(userName)) {
            for (QCheckBox* box : boxes)
                if (box->text() == caption)
                    box->setChecked(true);
        }
    } catch (const store::Failure& e) {
        // Unticked boxes would read as rights taken away: say they were not read.
        Messenger::error(e.description());
    }
}

void SendGridMessage(QAbstractItemView* grid)
{
    // Scrolling to the last row is the only effect; a null grid is ignored.
    if (grid)
        grid->scrollToBottom();
}

} // namespace forms
