/*
 * Keeps one process-wide notice sink in a function-local static; notify hands each Notice to it,
 * or, with none installed, writes "title: text" to the Qt warning log.
 */
#include "db/Notice.h"

#include <QDebug>

namespace db {

namespace {
NoticeSink& currentSink()
{
    static NoticeSink sink;
    return sink;
}
} // namespace

NoticeSink setNoticeSink(NoticeSink sink)
{
    NoticeSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void notify(const Notice& notice)
{
    // An empty std::function tests false, so installing an empty sink falls back to the log.
    if (currentSink())
        currentSink()(notice);
    else
        qWarning().noquote() << (notice.title.isEmpty() ? QString() : notice.title + QStringLiteral(": ")) +
                                    notice.text;
}

void notifyError(const QString& description)
{
    notify(Notice{description, QString(), Notice::Icon::None});
}

} // namespace db
