#pragma once

#include <QString>

namespace app {

// Salted, slow password hashes (Argon2id through libsodium). Stored texts
// begin with "$argon2"; anything else is an older row's plain-text password.
QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// True when `typed` is the password `stored` keeps. A plain-text row
// matches only the same text; *wasPlain tells the caller to rewrite it.
bool VerifyPassword(const QString& stored, const QString& typed, bool* wasPlain = nullptr);

// Spends the work of one hash check on nothing: a login refused for an
// unknown or disabled name takes as long as one refused for a wrong
// password, so the answer's time does not tell which names exist.
void VerifyNobody(const QString& typed);
// Makes what VerifyNobody checks against ahead of the first login, so that
// one is not slower either.
void PrepareLoginChecks();

// Slow hash checks made by this process so far (for tests).
long long PasswordChecks();

} // namespace app
