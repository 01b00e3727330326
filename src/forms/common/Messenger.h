#pragma once

#include "app/Notices.h"

#include <QString>
#include <QVector>

class QWidget;

namespace forms {

// Every message box of the program goes through here, with the system's own
// texts, icons and titles. Tests switch it to recording: nothing is shown,
// every message is kept and questions are answered from a script.
class Messenger
{
public:
    enum class Icon { None, Information, Critical, Question };

    struct Message
    {
        Icon icon = Icon::None;
        QString text;
        QString title;
        bool question = false;
        bool answer = false;       // for questions: what was answered
        QWidget* parent = nullptr; // the window the box belongs to
    };

    static void information(const QString& text, const QString& title);
    static void critical(const QString& text, const QString& title);
    // A plain message: no icon, OK button.
    static void message(const QString& text, const QString& title = {});
    // A plain error description: OK button, no title, no icon.
    static void error(const QString& description);
    // Yes/No; true for Yes.
    static bool question(const QString& text, const QString& title, Icon icon = Icon::Information);
    // Save / Discard / Cancel, for typing about to be thrown away; Cancel
    // when the box is closed.
    enum class Choice { Save, Discard, Cancel };
    static Choice saveDiscardCancel(const QString& text, const QString& title);
    // Recording mode: the answers of the next such boxes, in order; once
    // used up, Discard.
    static void setNextChoices(const QVector<Choice>& choices);
    static void show(const app::Notice& notice);

    // The window a message belongs to when no window of the program is
    // active (the login window, then the main window): a box is never a
    // window of its own that could end the program when closed.
    static void setFallbackParent(QWidget* window);
    // The window a message raised now would belong to.
    static QWidget* parentForMessage();

    // Routes the data layer's notices to the messenger.
    static void installAsNoticeSink();

    // Recording mode for tests.
    static void startRecording();
    static void stopRecording();
    static bool isRecording();
    // Answers for the next questions, in order; once used up, questions
    // are answered Yes.
    static void setNextAnswers(const QVector<bool>& answers);
    static const QVector<Message>& recorded();
    static QStringList recordedTexts();
    static void clearRecorded();

private:
    static bool present(Message message);
};

} // namespace forms
