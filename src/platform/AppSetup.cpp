/*
 * Prepares a QApplication for Chinese text: locale, Qt translations and a default font found
 * through substitutes for Windows font names. The name table feeds Qt's substitution list, and
 * SubstituteFamily later picks from that list the first family installed here.
 */
#include "platform/AppSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {
namespace {

// Order is preference: the first installed family wins.
const QStringList& sansFamilies() {
  static const QStringList f{QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Noto Sans SC"),
                             QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Droid Sans Fallback")};
  return f;
}

const QStringList& serifFamilies() {
  static const QStringList f{QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("Noto Serif SC"),
                             QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("AR PL UMing CN")};
  return f;
}

// Windows names and whether they are serif faces.
struct Mapping {
  const char16_t* name;
  bool serif;
};
// The flag only chooses the substitute list; 宋体 and its variants take the sans list.
constexpr Mapping kMappings[] = {
    {u"宋体", false},   {u"新宋体", false}, {u"SimSun", false},
    {u"黑体", false},   {u"SimHei", false}, {u"微软雅黑", false},
    {u"楷体", true},    {u"楷体_GB2312", true}, {u"仿宋", true},
    {u"仿宋_GB2312", true},
};

}  // namespace

void InstallFontSubstitutions() {
  for (const Mapping& m : kMappings)
    QFont::insertSubstitutions(QString::fromUtf16(m.name),
                               m.serif ? serifFamilies() : sansFamilies());
}

// Needs a running QApplication for the font database, and InstallFontSubstitutions before it;
// otherwise the list is empty and the given name comes back, as it does when no substitute is
// installed.
QString SubstituteFamily(const QString& windowsName) {
  const QStringList subs = QFont::substitutes(windowsName);
  const QStringList installed = QFontDatabase::families();
  // Qt keeps substitutes in lower case.
  for (const QString& s : subs)
    for (const QString& f : installed)
      if (f.compare(s, Qt::CaseInsensitive) == 0) return f;
  return windowsName;
}

void SetUpApplication(QApplication& app, const QString& title) {
  // Only the name: a display name of its own would be added to every
  // window caption by the window system.
  app.setApplicationName(title);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* base : {"qtbase_zh_CN", "qt_zh_CN"}) {
    // The application owns a loaded translator, which must outlive this function; one that fails
    // to load is deleted at once.
    auto* tr = new QTranslator(&app);
    if (tr->load(QString::fromLatin1(base), dir))
      app.installTranslator(tr);
    else
      delete tr;
  }

  // Must precede the lookup of 宋体 in the next statement, which reads these substitutions.
  InstallFontSubstitutions();
  QFont font(SubstituteFamily(QStringLiteral("宋体")));
  font.setPointSize(9);
  app.setFont(font);
}

}  // namespace platform
