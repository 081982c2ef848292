#include "mainwindow/ProgramSetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "mainwindow/KbMain.h"
#include "platform/AppSetup.h"

namespace zu {

void SetUpProgram(QApplication& app) {
  app.setApplicationName(ApplicationTitle());
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* base : {"qtbase_zh_CN", "qt_zh_CN"}) {
    auto* tr = new QTranslator(&app);
    if (tr->load(QString::fromLatin1(base), dir))
      app.installTranslator(tr);
    else
      delete tr;
  }
  platform::InstallFontSubstitutions();
  QFont font(platform::SubstituteFamily(QStringLiteral("宋体")));
  font.setPointSize(9);
  app.setFont(font);
}

}  // namespace zu
