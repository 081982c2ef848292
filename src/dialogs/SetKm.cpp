#include "dialogs/SetKm.h"

#include <QStringList>

#include "model/ChangeRecord.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

qsizetype typeCount() { return M.所有课性质.size(); }

// Leading digits of "0" & text as a whole number, held to 16 bits; a sign
// or anything else ends the number, as with the string's own readers.
qint16 lessonCount(const QString& field) {
  qint32 v = 0;
  for (QChar ch : field.trimmed()) {
    if (ch < u'0' || ch > u'9') break;
    v = qMin<qint32>(v * 10 + (ch.unicode() - u'0'), 32767);
  }
  return qint16(v);
}

}  // namespace

QString EmptyKmset() { return QString(typeCount() + 7, u','); }

QString KmsetToStr(qint16 banX, qint16 kmX) {
  const ClassRecord* c = At(M.Classes, banX);
  if (kmX < 0 || !c || !At(c->科目, kmX)) return QString(typeCount() + 6, u',');
  const QString codes = SlotCodesToText(banX, kmX);
  const ClassSubjectRecord& s = M.Classes[banX].科目[kmX];
  QStringList f{QString::number(banX), QString::number(kmX), s.名称, s.教师, s.教室, codes};
  for (const LessonTypeSettings& t : s.TypeSettings) f << QString::number(t.课时);
  return f.join(u',');
}

qint16 StrtoKmset(qint16 banX, qint16 kmX, const QString& strX) {
  UserAction action;
  const qsizetype T = typeCount();
  QStringList f = strX.split(u',');
  f.resize(T + 7);
  if (f[2].trimmed().isEmpty()) return 0;
  if (!At(M.Classes, banX)) return 0;
  if (kmX == -1) kmX = AddClassSubject(banX, f[2], QString());
  if (kmX < 0 || !At(M.Classes[banX].科目, kmX)) return 0;

  // The teacher goes to this course, whatever subject was typed: the course
  // keeps its name and everything below applies to it too.
  const ClassSubjectRecord& s = M.Classes[banX].科目[kmX];
  if (f[3] != s.教师) ChangeSubjectTeacher(banX, s.教师, s.名称, f[3]);
  M.Classes[banX].科目[kmX].教室 = f[4];
  TextToSlotCodes(banX, kmX, f[5]);
  QList<LessonTypeSettings>& types = M.Classes[banX].科目[kmX].TypeSettings;
  if (types.size() < T) types.resize(T);
  for (qsizetype i = 0; i < T; ++i) types[i].课时 = lessonCount(f[6 + i]);
  return kmX;
}

}  // namespace zu
