#include "files/UserSet.h"

#include <QFile>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/PlatformFacts.h"
#include "platform/WholeFile.h"

namespace zu {
namespace {

QString& overridePath() {
  static QString path;
  return path;
}

}  // namespace

QString UserSetPath() {
  if (!overridePath().isEmpty()) return overridePath();
  return platform::BesideProgramWritePath(QStringLiteral("userset.xml"));
}

void SetUserSetPath(const QString& path) { overridePath() = path; }

bool CheckMenuFile(QString FileName) {
  FileName.remove(platform::ProgramFolder() + QLatin1Char('/'));
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("用户设置");
  pugi::xml_node files = root.append_child("课表文件");
  root.append_child("联系人");
  files.append_child("文件").text().set(FileName.toUtf8().constData());
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // A reader turns a raw CR into LF; as a character reference it comes back
  // as written, and so do the other control characters.
  std::string text;
  for (const char ch : out.str()) {
    if (uchar(ch) < 0x20 && ch != '\n' && ch != '\t')
      text += "&#" + std::to_string(int(ch)) + ';';
    else
      text += ch;
  }
  const QString path = UserSetPath();
  {
    // Opening the file it already names leaves it as it is.
    QFile old(path);
    if (old.size() == qint64(text.size()) && old.open(QIODevice::ReadOnly) &&
        old.readAll() == QByteArrayView(text.data(), qsizetype(text.size())))
      return true;
  }
  return platform::WriteWholeFile(path, QByteArray(text.data(), qsizetype(text.size())));
}

}  // namespace zu
