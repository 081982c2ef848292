// The key derivation behind the stored file password.

#include <gtest/gtest.h>

#include <string>

#include "files/FilePassword.h"

namespace zu {
namespace {

// Checks the key derivation against published results, then the stored text built on it. The two
// tests share no state. IsPasswordHash decides whether a stored value has the accepted hash form,
// and PasswordMatches treats any of the refused forms here as a plain password.
TEST(FilePassword, Pbkdf2Sha256KnownVectors) {
  // RFC 7914, section 11.
  EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
            QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
  EXPECT_EQ(Pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
            QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
}

TEST(FilePassword, StoredFormsAndMatching) {
  // No password is stored as empty text, not as the hash of an empty string.
  EXPECT_EQ(HashPassword(QString()), QString());
  const QString h = HashPassword(QStringLiteral("课表"));
  EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$")));
  EXPECT_TRUE(PasswordMatches(h, QStringLiteral("课表")));
  EXPECT_FALSE(PasswordMatches(h, QString()));
  // Plain values of older files, case-sensitive.
  EXPECT_TRUE(PasswordMatches(QStringLiteral("Abc"), QStringLiteral("Abc")));
  EXPECT_FALSE(PasswordMatches(QStringLiteral("Abc"), QStringLiteral("abc")));
  // A malformed or hostile hash text is only a plain password.
  const std::string hash32 = QByteArray(32, 'h').toBase64().toStdString();
  const std::string hash64 = QByteArray(64, 'h').toBase64().toStdString();
  // The refusals cover a zero or excessive count, a key of the wrong length, a salt that is not
  // Base64 and a missing last field.
  const std::string cases[] = {
      "pbkdf2-sha256$0$c2FsdA==$" + hash32,
      "pbkdf2-sha256$999999999$c2FsdA==$" + hash32,
      "pbkdf2-sha256$1000000$c2FsdA==$" + hash32,  // far beyond our own count
      "pbkdf2-sha256$60000$c2FsdA==$" + hash64,    // not our length
      "pbkdf2-sha256$60000$c2FsdA==$aGFzaA==",
      "pbkdf2-sha256$10$!!$" + hash32,
      "pbkdf2-sha256$10$c2FsdA==",
  };
  // This accepted text uses the same short salt, so the salt's length is not what gets the others
  // refused.
  EXPECT_TRUE(IsPasswordHash(QString::fromStdString("pbkdf2-sha256$60000$c2FsdA==$" + hash32)));
  for (const std::string& c : cases) {
    const char* s = c.c_str();
    EXPECT_FALSE(IsPasswordHash(QString::fromUtf8(s))) << s;
    // A refused text must still match itself, or someone whose plain password looks like a hash
    // could not open the file.
    EXPECT_TRUE(PasswordMatches(QString::fromUtf8(s), QString::fromUtf8(s))) << s;
  }
}

}  // namespace
}  // namespace zu
