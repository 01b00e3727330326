#pragma once

#include "store/Author.h"

#include <QObject>
#include <QString>
#include <functional>

namespace forms {

// The logged-in user and the business day, for what a window enters.
store::Author author();

// Tells of each write that landed through RunWrite, so what shows figures
// of the books (the main window's day at a glance) reads them again.
class Writes : public QObject
{
    Q_OBJECT
public:
    static Writes& instance();

signals:
    void landed();
};

// Runs one write of a store from a window and tells the user how it went
// wrong, if it did: a refusal (invalid field, duplicate, record gone) as an
// information box titled `title`, a database failure as its description.
// When the record changed on another workstation since it was shown, the
// user chooses: Yes writes again over that change (`write(true)`), No shows
// the record as it is now (`reload()`). True when the write landed
// (Writes::landed() is then told).
bool RunWrite(const std::function<void(bool overwrite)>& write, const std::function<void()>& reload,
              const QString& title);

} // namespace forms
