#include "forms/common/EntryWatch.h"

#include "forms/common/Messenger.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace forms {

EntryWatch::EntryWatch(QWidget* form) : QObject(form)
{
    const auto typed = [this] { m_typed = true; };
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // A list's own edit box reports through the list.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QDateTimeEdit*>(e->parentWidget()))
            continue;
        connect(e, &QLineEdit::textEdited, this, typed);
    }
    for (QPlainTextEdit* e : form->findChildren<QPlainTextEdit*>())
        connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
            if (e->hasFocus())
                m_typed = true;
        });
    for (QComboBox* c : form->findChildren<QComboBox*>()) {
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

bool EntryWatch::mayClose(const QString& what, const std::function<void()>& save)
{
    if (!m_typed)
        return true;
    switch (Messenger::saveDiscardCancel(
        QStringLiteral("%1 has changes that are not saved.\n\nSave them before closing?").arg(what), what)) {
    case Messenger::Choice::Save:
        save();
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
