#pragma once

#include "app/Services.h"
#include "db/Gateway.h"
#include "db/Unit.h"

#include <QStringList>
#include <type_traits>

namespace store {

// Runs `change` and then writes the audit entries `entries()` names (a
// QString or a QStringList, asked for after the change, so they can name
// what it stored) in one unit of work: a stored change always has its
// entries and a rolled-back one has none. `author` as WriteAuditLog's.
template <class Change, class Entries>
auto Audited(Change&& change, Entries&& entries, const QString& author = {}) -> std::invoke_result_t<Change&>
{
    const auto write = [&] {
        const QStringList texts = QStringList{entries()};
        for (const QString& text : texts)
            app::WriteAuditLog(text, author);
    };
    return db::runUnit(db::Gateway::shared(), [&] {
        if constexpr (std::is_void_v<std::invoke_result_t<Change&>>) {
            change();
            write();
        } else {
            auto result = change();
            write();
            return result;
        }
    });
}

} // namespace store
