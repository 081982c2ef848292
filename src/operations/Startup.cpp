#include "operations/Startup.h"

#include <QFile>

#include "model/Frontend.h"
#include "model/School.h"
#include "operations/DefaultSchool.h"
#include "platform/PlatformFacts.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"

namespace zu {
namespace {

constexpr int kMajor = 6, kMinor = 0, kRevision = 1;

}  // namespace

void Main(const QString& commandLine, QDate today) {
  InstallLessonOperations();
  const QString path = conv::Trim(commandLine);
  M.FlatCellPaint = 0;
  M.VersionText =
      QString::number(kMajor) + u'.' + QString::number(kMinor) + QString::number(kRevision);
  // A folder that cannot be made keeps its path: the file dialogs start
  // elsewhere then, and the program still starts.
  M.DataFolder = platform::DefaultDataFolder();
  platform::EnsureFolder(M.DataFolder);
  M.学校名 = QStringLiteral("测试学校");
  StartDefaultSchool(today);
  if (!path.isEmpty())
    UI().OpenXmlFile(path);
  else if (QFile::exists(platform::BesideProgramReadPath(QStringLiteral("userset.xml"))))
    UI().OpenXmlFile(QString());
}

}  // namespace zu
