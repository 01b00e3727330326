/*
 * Runs one store write for a window and turns its outcome into what the user sees. RunWrite calls
 * the write without overwriting first. It maps each kind of store exception to a message box, and
 * after a change made elsewhere it may try once more with overwrite set. Writes is one shared
 * object whose landed signal fires after each write that got in, and author() pairs the session's
 * current user with its day text.
 */
#include "forms/common/StoreCalls.h"
#include "app/Session.h"

#include "forms/common/Messenger.h"
#include "store/Failure.h"
#include "store/Refusal.h"

namespace forms {

store::Author author()
{
    return {app::session().CurrentUser, app::session().TodayText};
}

Writes& Writes::instance()
{
    // A function-local static, built on first use and then shared, so every connection to landed
    // listens to this one object.
    static Writes writes;
    return writes;
}

bool RunWrite(const std::function<void(bool overwrite)>& write, const std::function<void()>& reload,
              const QString& title)
{
    // The first try compares against what was shown; only the user's Yes below sets this, and it
    // is never cleared again.
    bool overwrite = false;
    // The loop runs at most twice: once plain, once with overwrite after a Yes, since a second
    // ChangedElsewhere returns false.
    for (;;) {
        try {
            write(overwrite);
            break;
        } catch (const store::ChangedElsewhere& e) {
            if (overwrite)
                return false; // cannot happen: an overwrite compares nothing
            if (!Messenger::question(e.message() +
                                         QStringLiteral("\n\nSave what is shown here over that change?\n"
                                                        "(No shows the record as it is now.)"),
                                     title)) {
                if (reload)
                    reload();
                return false;
            }
            overwrite = true;
        } catch (const store::Refusal& e) {
            Messenger::information(e.message(), title);
            return false;
        } catch (const store::Failure& e) {
            Messenger::error(e.description());
            return false;
        }
    }
    // Told once the write is in, outside the write's own failures.
    emit Writes::instance().landed();
    return true;
}

} // namespace forms
