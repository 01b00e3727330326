#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace forms {

// Knows whether the user has typed into a window since it was last filled,
// cleared or saved: every edit box, text box, list, tick box and date the
// window holds when the watch is made is watched for the user's own changes
// (what the program fills in does not count). Closing the window with
// typing unsaved asks first (see mayClose), however it is closed.
class EntryWatch : public QObject
{
    Q_OBJECT
public:
    // `save` is the window's Save button.
    EntryWatch(QWidget* form, std::function<void()> save);

    bool typed() const { return m_typed; }
    // The window now shows what was filled in, cleared or saved.
    void clean() { m_typed = false; }
    // A change the watched boxes do not see (a line added to a grid).
    void touch() { m_typed = true; }

    // For a window being closed: true when it may close. With typing
    // unsaved the user chooses: Save (saves, then closes only when that
    // left nothing unsaved), Discard, or Cancel (nothing changes).
    bool mayClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    std::function<void()> m_save;
    bool m_typed = false;
};

} // namespace forms
