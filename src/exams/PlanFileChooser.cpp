/*
 * Asks for a plan file's path through the front end's save dialog and makes sure that a newly
 * chosen name carries the XML extension.
 */
#include "exams/PlanFileChooser.h"

#include <QCoreApplication>

#include "model/Frontend.h"

namespace zu {

QString WithXmlExtension(const QString& name) {
  return name.right(4).toUpper() == QStringLiteral(".XML") ? name : name + QStringLiteral(".xml");
}

QString ChoosePlanFile(const QString& current, const QString& title, const QString& pattern,
                       const QString& description) {
  const QString start = current.isEmpty() ? QCoreApplication::applicationDirPath() : current;
  const QString filter =
      description + QStringLiteral(" (") + pattern + QStringLiteral(");;所有文件 (*.*)");
  QString chosen = UI().SaveFileName(title, start, filter);
  // Cuts at the first NUL character; without one indexOf gives -1, and left(-1) returns the whole
  // string.
  chosen = chosen.left(chosen.indexOf(QChar(0)));  // whole text when there is none
  if (chosen.isEmpty()) return current;
  return WithXmlExtension(chosen);
}

}  // namespace zu
