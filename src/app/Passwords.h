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

} // namespace app
