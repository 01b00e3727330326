/*
 * Returns a golden file's expected text, or overwrites the file with the actual text when the
 * write variable is set.
 */
#include "support/Golden.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace testing {

QString golden(const QString& path, const QString& actual)
{
    QFile f(path);
    // If the file cannot be opened for writing, it falls through to reading the existing one.
    if (qEnvironmentVariableIsSet("QUORBE_WRITE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
        f.write(actual.toUtf8());
        return actual;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no golden file %s\n", qPrintable(path));
        std::exit(3);
    }
    return QString::fromUtf8(f.readAll());
}

} // namespace testing
