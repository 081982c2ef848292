/*
 * Creates and checks the stored form of a file password. HashPassword derives a key from the
 * password and a new salt and writes scheme, count, salt and key as one text. PasswordMatches
 * parses that text, repeats the derivation with the values found in it and compares the keys; a
 * text that parseHash refuses is compared as a plain password.
 */
#include "files/FilePassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace zu {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
// The count is written into each hash, so raising it leaves stored hashes readable. Lowering it
// also lowers kMaxIterations: at 20000 the limit is 40000, and hashes made with 60000 would be
// refused.
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A file may name its own count and length: anything beyond what this
// program writes is no hash of ours, so a hostile file cannot stall the
// open.
constexpr int kMaxIterations = 2 * kIterations;

bool sameBytes(const QByteArray& a, const QByteArray& b) {
  // Length is not secret; the contents are compared without early exit.
  if (a.size() != b.size()) return false;
  // Gathers differing bits: equal contents leave 0, while 0x41 against 0x43 leaves 2.
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= uchar(a[i]) ^ uchar(b[i]);
  return diff == 0;
}

struct ParsedHash {
  int iterations = 0;
  QByteArray salt, hash;
};

// Fills `out` only after every check has passed. Base64 has no "$", so a well-formed text splits
// into exactly four parts.
bool parseHash(const QString& stored, ParsedHash& out) {
  const QStringList parts = stored.split(u'$');
  if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
  bool ok = false;
  const int n = parts[1].toInt(&ok);
  if (!ok || n < 1 || n > kMaxIterations) return false;
  const auto salt =
      QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash =
      QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return false;
  out.iterations = n;
  out.salt = salt.decoded;
  out.hash = hash.decoded;
  return true;
}

}  // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations,
                                            quint64(qMax(0, length)));
}

QString HashPassword(const QString& plain) {
  if (plain.isEmpty()) return QString();
  QByteArray salt(kSaltBytes, '\0');
  // Fills the salt as 16 / 4 = 4 words from the system's generator. kSaltBytes must stay a
  // multiple of 4, or the last bytes would remain zero.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        kSaltBytes / int(sizeof(quint32)));
  const QByteArray hash = Pbkdf2Sha256(plain.toUtf8(), salt, kIterations, kHashBytes);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(kScheme))
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool IsPasswordHash(const QString& stored) {
  ParsedHash h;
  return parseHash(stored, h);
}

bool PasswordMatches(const QString& stored, const QString& typed) {
  ParsedHash h;
  if (parseHash(stored, h))
    return sameBytes(Pbkdf2Sha256(typed.toUtf8(), h.salt, h.iterations, int(h.hash.size())),
                     h.hash);
  // An empty stored value matches only an empty typed text.
  return sameBytes(stored.toUtf8(), typed.toUtf8());
}

}  // namespace zu
