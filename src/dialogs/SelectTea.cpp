/*
 * Thins out "|"-joined name lists and looks teachers up by code, with no window involved.
 */
#include "dialogs/SelectTea.h"

#include <QStringList>

#include "model/School.h"

namespace zu {

QString ChosenTeacher;

QString CleanTeaString(const QString& teaString) {
  const QStringList parts = teaString.split(u'|');
  QStringList kept;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (parts[i].isEmpty() || parts.indexOf(parts[i], i + 1) >= 0) continue;
    kept << parts[i];
  }
  return kept.join(u'|');
}

QList<qint16> TeachersByPinyin(const QString& code) {
  QList<qint16> out;
  for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
    const TeacherRecord& r = M.Teachers[t];
    // An empty code is a prefix of any 拼音码, so then this test alone decides who is listed.
    if (r.姓名.isEmpty()) continue;
    if (r.拼音码.startsWith(code, Qt::CaseSensitive)) out << qint16(t);
  }
  return out;
}

}  // namespace zu
