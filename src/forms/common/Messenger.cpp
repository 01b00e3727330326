/*
 * Routes every message box through present or saveDiscardCancel, with all state in one
 * function-local State: the recording switch, the answer and choice queues, the record and the
 * fallback parent. In normal mode a modal QMessageBox is built and run. In recording mode nothing
 * is shown, scripted answers come from the front of their queue, and each message is appended to
 * the record. startRecording clears the queues and the record, so answers must be set after it.
 */
#include "forms/common/Messenger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace forms {

namespace {
struct State
{
    bool recording = false;
    QVector<bool> answers;
    QVector<Messenger::Choice> choices;
    QVector<Messenger::Message> recorded;
    // QPointer becomes null by itself when the window is destroyed, so a closed window is never
    // handed out as a parent.
    QPointer<QWidget> fallbackParent;
};

State& state()
{
    static State s;
    return s;
}

QMessageBox::Icon boxIcon(Messenger::Icon icon)
{
    switch (icon) {
    case Messenger::Icon::Information:
        return QMessageBox::Information;
    case Messenger::Icon::Critical:
        return QMessageBox::Critical;
    case Messenger::Icon::Question:
        return QMessageBox::Question;
    case Messenger::Icon::None:
        break;
    }
    // Icon::None, and any value the switch does not name, falls through to no icon.
    return QMessageBox::NoIcon;
}
} // namespace

void Messenger::setFallbackParent(QWidget* window)
{
    state().fallbackParent = window;
}

QWidget* Messenger::parentForMessage()
{
    // The search goes from the most specific owner: an open modal dialog, then the active window,
    // then the window of the focused widget, then the fallback, but only while it is visible.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    QWidget* fallback = state().fallbackParent;
    return fallback && fallback->isVisible() ? fallback : nullptr;
}

bool Messenger::present(Message message)
{
    State& s = state();
    // The parent is filled in even when recording, so tests can check which window a box would
    // belong to.
    message.parent = parentForMessage();
    if (s.recording) {
        if (message.question)
            message.answer = s.answers.isEmpty() ? true : s.answers.takeFirst();
        s.recorded << message;
        return message.answer;
    }
    QMessageBox box(boxIcon(message.icon), message.title, message.text,
                    message.question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    message.parent);
    if (message.question)
        box.setDefaultButton(QMessageBox::Yes);
    // Yes is the default button, so Enter answers Yes; any other result, No included, returns
    // false.
    return box.exec() == QMessageBox::Yes;
}

void Messenger::information(const QString& text, const QString& title)
{
    present({Icon::Information, text, title, false, false});
}

void Messenger::critical(const QString& text, const QString& title)
{
    present({Icon::Critical, text, title, false, false});
}

void Messenger::message(const QString& text, const QString& title)
{
    present({Icon::None, text, title, false, false});
}

void Messenger::error(const QString& description)
{
    present({Icon::None, description, QString(), false, false});
}

bool Messenger::question(const QString& text, const QString& title, Icon icon)
{
    return present({icon, text, title, true, false});
}

Messenger::Choice Messenger::saveDiscardCancel(const QString& text, const QString& title)
{
    State& s = state();
    Message message{Icon::Question, text, title, true, false};
    message.parent = parentForMessage();
    if (s.recording) {
        // Save is recorded as answer true, Discard and Cancel as false; only the returned Choice
        // tells the two apart.
        const Choice c = s.choices.isEmpty() ? Choice::Discard : s.choices.takeFirst();
        message.answer = c == Choice::Save;
        s.recorded << message;
        return c;
    }
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, message.parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Escape gives Cancel, and any result other than Save or Discard is taken as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Choice::Save;
    case QMessageBox::Discard:
        return Choice::Discard;
    default:
        return Choice::Cancel;
    }
}

void Messenger::setNextChoices(const QVector<Choice>& choices)
{
    state().choices = choices;
}

void Messenger::show(const app::Notice& notice)
{
    Icon icon = Icon::None;
    if (notice.icon == app::Notice::Icon::Information)
        icon = Icon::Information;
    else if (notice.icon == app::Notice::Icon::Critical)
        icon = Icon::Critical;
    present({icon, notice.text, notice.title, false, false});
}

void Messenger::installAsNoticeSink()
{
    app::setNoticeSink([](const app::Notice& n) { Messenger::show(n); });
}

void Messenger::startRecording()
{
    state().recording = true;
    state().answers.clear();
    state().choices.clear();
    state().recorded.clear();
}

void Messenger::stopRecording()
{
    // Stopping keeps the recorded messages for inspection; only startRecording or clearRecorded
    // empties them.
    state().recording = false;
}

bool Messenger::isRecording()
{
    return state().recording;
}

void Messenger::setNextAnswers(const QVector<bool>& answers)
{
    state().answers = answers;
}

const QVector<Messenger::Message>& Messenger::recorded()
{
    return state().recorded;
}

QStringList Messenger::recordedTexts()
{
    QStringList texts;
    for (const Message& m : state().recorded)
        texts << m.text;
    return texts;
}

void Messenger::clearRecorded()
{
    state().recorded.clear();
}

} // namespace forms
