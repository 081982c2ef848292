/*
 * Checks what is to be opened before handing it to the desktop: an address by its scheme, the help
 * file by its presence on disk.
 */
#include "mainwindow/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/PlatformFacts.h"

namespace zu {

bool IsWebAddress(const QString& address) {
  return address.startsWith(QLatin1String("http://")) ||
         address.startsWith(QLatin1String("https://"));
}

bool OpenWebAddress(const QString& address) {
  if (!IsWebAddress(address)) return false;
  return QDesktopServices::openUrl(QUrl(address));
}

QString HelpFilePath() { return platform::ProgramFolder() + QStringLiteral("/Lumo排课系统.chm"); }

bool OpenHelpFile() {
  const QString path = HelpFilePath();
  if (!QFileInfo(path).isFile()) return false;
  // The desktop's answer is not passed on: true means only that the file was there.
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return true;
}

}  // namespace zu
