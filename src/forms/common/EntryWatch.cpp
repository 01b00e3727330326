/*
 * Tracks whether the user has changed a window's fields, and guards the window's close. The
 * constructor adds a filter to the form and connects each kind of input it finds to a handler that
 * sets m_typed. Each handler counts only the user's own changes: user-only signals where Qt has
 * them, a focus check where it does not. A Close event runs mayClose, which asks before the window
 * closes with typing unsaved.
 */
#include "forms/common/EntryWatch.h"

#include "forms/common/Messenger.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace forms {

EntryWatch::EntryWatch(QWidget* form, std::function<void()> save)
    : QObject(form), m_form(form), m_save(std::move(save))
{
    // The filter sits on the form itself so its Close event can be seen and refused.
    form->installEventFilter(this);
    const auto typed = [this] { m_typed = true; };
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // A list's own edit box reports through the list.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QDateTimeEdit*>(e->parentWidget()))
            continue;
        // textEdited fires only for the user's edits, never for setText.
        connect(e, &QLineEdit::textEdited, this, typed);
    }
    for (QPlainTextEdit* e : form->findChildren<QPlainTextEdit*>())
        connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
            // textChanged also fires on programmatic fills, so only a change made while the box
            // has focus counts.
            if (e->hasFocus())
                m_typed = true;
        });
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
        // activated fires only when the user picks an entry, not when code sets the index.
        connect(c, &QComboBox::activated, this, typed);
        if (c->isEditable() && c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, typed);
    }
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::clicked, this, typed);
    for (QDateTimeEdit* d : form->findChildren<QDateTimeEdit*>())
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] {
            if (d->hasFocus())
                m_typed = true;
        });
}

bool EntryWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && event->type() == QEvent::Close && !mayClose()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool EntryWatch::mayClose()
{
    if (!m_typed)
        return true;
    // The window's title without its framing dashes ("-  Bill / Invoice  -").
    static const QRegularExpression framing(QStringLiteral("^[-\\s]+|[-\\s]+$"));
    // Strips leading and trailing dashes and spaces: "-  Bill / Invoice  -" becomes "Bill /
    // Invoice".
    const QString what = m_form->windowTitle().remove(framing);
    switch (Messenger::saveDiscardCancel(
        QStringLiteral("%1 has changes that are not saved.\n\nSave them before closing?").arg(what), what)) {
    case Messenger::Choice::Save:
        m_save();
        // Closes only if m_typed is false after the save call. A save that refused the input keeps
        // it set, so the window stays open.
        return !m_typed;
    case Messenger::Choice::Discard:
        m_typed = false;
        return true;
    case Messenger::Choice::Cancel:
        break;
    }
    return false;
}

} // namespace forms
