#pragma once

#include "db/Notice.h"

#include <utility>

namespace app {

// What the lower layers have to tell the user (a failed start-up step, a
// failed helper) and where it goes: the windows install their messenger,
// the admin tool its standard error. See db::Notice.
using Notice = db::Notice;
using NoticeSink = db::NoticeSink;
inline NoticeSink setNoticeSink(NoticeSink sink)
{
    return db::setNoticeSink(std::move(sink));
}

} // namespace app
