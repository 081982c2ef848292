#pragma once
// The file password as a timetable file stores it: a salted, slow one-way
// hash in the text form "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and
// hash in base64). Files of older versions hold the password itself, which
// still opens them.

#include <QByteArray>
#include <QString>

namespace zu {

// PBKDF2 with HMAC-SHA256 (RFC 8018); `length` bytes of derived key.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length);

// The stored form of `plain` with a fresh random salt; "" for "".
QString HashPassword(const QString& plain);

// True when `typed` opens a file whose stored value is `stored`: a hash in
// the form above is recomputed with its salt; anything else is a plain
// password compared exactly. Comparisons take constant time.
bool PasswordMatches(const QString& stored, const QString& typed);

// Whether `stored` is in the hash form (and so never shown as a password).
bool IsPasswordHash(const QString& stored);

}  // namespace zu
