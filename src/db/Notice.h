#pragma once

#include <QString>
#include <functional>

namespace db {

// The data layer never opens a window. Routines that must tell the user
// something (a failed bootstrap step, a failed helper) hand a Notice to the
// sink the front end installed: the program's messenger, the admin tool's
// standard error, or a test's recorder.
struct Notice
{
    enum class Icon { None, Information, Critical };
    QString text;
    QString title;
    Icon icon = Icon::None;
};

using NoticeSink = std::function<void(const Notice&)>;

// Installs the sink and returns the previous one. An empty sink restores the
// default, which writes to the Qt log.
NoticeSink setNoticeSink(NoticeSink sink);
void notify(const Notice& notice);
// A bare error description: OK button, no title, no icon.
void notifyError(const QString& description);

} // namespace db
