/*
 * Hashes and checks login passwords in libsodium's crypto_pwhash string form, and still accepts
 * older plain-text rows by exact comparison. ensureSodium runs sodium_init before every libsodium
 * call made here. nobodyHash lazily makes a throwaway hash, so that VerifyNobody costs one real
 * check. A process-wide atomic counter records each slow check.
 */
#include "app/Passwords.h"

#include <QByteArray>
#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace app {

namespace {
void ensureSodium()
{
    // Initialised once. A failed initialisation is remembered, so every later call throws again
    // rather than retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString HashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    // Sized for the library's longest hash string. The output is NUL-terminated ASCII, so
    // fromLatin1 keeps it whole.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

namespace {
std::atomic<long long> g_checks{0};
} // namespace

long long PasswordChecks()
{
    return g_checks.load();
}

namespace {
// A hash of a random text nobody knows, made once with today's settings.
const QString& nobodyHash()
{
    static const QString nobody = [] {
        ensureSodium();
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        const QByteArray text(reinterpret_cast<const char*>(random), sizeof random);
        return HashPassword(QString::fromLatin1(text.toHex()));
    }();
    return nobody;
}
} // namespace

void PrepareLoginChecks()
{
    nobodyHash();
}

void VerifyNobody(const QString& typed)
{
    VerifyPassword(nobodyHash(), typed);
}

bool VerifyPassword(const QString& stored, const QString& typed, bool* wasPlain)
{
    if (wasPlain)
        *wasPlain = false;
    if (!IsPasswordHash(stored)) {
        // An empty stored password never matches, not even an empty typed one.
        const bool same = !stored.isEmpty() && stored == typed;
        if (wasPlain)
            *wasPlain = same;
        return same;
    }
    ensureSodium();
    // Counted before verifying, so refused checks and VerifyNobody's checks are counted too.
    ++g_checks;
    const QByteArray hash = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), pw.size()) == 0;
}

} // namespace app
