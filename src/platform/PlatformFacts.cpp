/*
 * Decides where the program's own files and the user's data live. Reads look in the
 * application-data folder first, while writes try the program folder first and turn to application
 * data when that folder is not writable.
 */
#include "platform/PlatformFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

QString fallbackFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool folderWritable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

QString& programFolderOverride() {
  // Built on first call, so it is ready even when used during static initialisation.
  static QString folder;
  return folder;
}

}  // namespace

void SetProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString ProgramFolder() {
  // Trailing slashes go, but a lone one stays: "/opt/app//" gives "/opt/app" and "/" remains "/".
  QString dir = programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                  : programFolderOverride();
  while (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
  return dir;
}

QString DefaultDataFolder() { return QDir::homePath() + QStringLiteral("/课表文件/"); }

bool EnsureFolder(const QString& path) {
  if (path.isEmpty()) return false;
  if (QFileInfo(path).isDir()) return true;
  return QDir().mkpath(path);
}

QString BesideProgramReadPath(const QString& name) {
  const QString fallback = fallbackFolder();
  if (!fallback.isEmpty()) {
    const QString p = fallback + u'/' + name;
    if (QFileInfo::exists(p)) return p;
  }
  return ProgramFolder() + u'/' + name;
}

QString BesideProgramWritePath(const QString& name) {
  const QString program = ProgramFolder();
  // Checked at each call, so a change of permissions moves later writes.
  if (folderWritable(program)) return program + u'/' + name;
  const QString fallback = fallbackFolder();
  EnsureFolder(fallback);
  return fallback + u'/' + name;
}

}  // namespace platform
