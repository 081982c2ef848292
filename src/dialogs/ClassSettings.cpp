#include "dialogs/ClassSettings.h"

#include <cmath>

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/OperationHelpers.h"
#include "operations/Presets.h"
#include "platform/TextConv.h"
#include "rules/LessonTransaction.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

struct CopiedClass {
  bool copied = false;
  qint16 id = 0;
  QString key;
};
CopiedClass g_copied;

// Brings the course's requirement codes to bear on the class timetable again.
void reapplyCodes(qint16 ban, qint16 km) { TextToSlotCodes(ban, km, SlotCodesToText(ban, km)); }

// The class's course of that name. Unlike FindClassSubjectOrAuto it also
// finds one named "自动", so that it pairs with its like instead of being
// added again by every paste.
qint16 courseNamed(qint16 ban, const QString& name) {
  return name.isEmpty() ? qint16(-2) : FindClassSubject(ban, name);
}

qint16 counter(double v) { return conv::ToInt16(v).value_or(v < 0 ? -32768 : 32767); }

}  // namespace

QString ClassCheckText(qint16 ban, const QList<double>& asked) {
  const qsizetype types = M.所有课性质.size();
  QList<qint16> offered(types, 0);
  if (const ClassRecord* c = At(M.Classes, ban)) {
    for (qint16 cell = 0; cell < c->课表.size(); ++cell) {
      if (PresetCourseOf(ban, cell).isEmpty()) continue;
      const qint16* t = At(M.课性质, cell);
      if (t && *t >= 0 && *t < types) ++offered[*t];
    }
  }
  QString text;
  for (qsizetype t = 0; t < types; ++t) {
    const qint16 want = counter(t < asked.size() ? asked[t] : 0.0);
    text += M.所有课性质[t] + QStringLiteral(": ") + QString::number(offered[t]);
    if (offered[t] == want)
      text += QStringLiteral(" 完成。");
    else
      text += u'/' + QString::number(want) + QStringLiteral(" 失败！");
    text += u'\n';
  }
  return text;
}

void CopyClassSettings(qint16 ban) {
  const ClassRecord* c = At(M.Classes, ban);
  if (!c) return;
  g_copied = {true, c->ID, c->Key()};
}

bool ClassWasCopied() { return g_copied.copied; }

qint16 CopiedClassIndex() {
  if (!g_copied.copied) return 0;
  for (qsizetype i = 0; i < M.Classes.size(); ++i)
    if (M.Classes[i].ID == g_copied.id && M.Classes[i].Key() == g_copied.key) return qint16(i);
  return -1;
}

void ForgetCopiedClass() { g_copied = {}; }

void PasteClassSettings(qint16 source, qint16 target) {
  if (!At(M.Classes, source) || !At(M.Classes, target)) return;
  UserAction action;
  // The source as it stands now: the operations below only touch the target.
  const ClassRecord from = M.Classes[source];
  rules::ClassForChange(target);

  for (qint16 cell = 0; cell <= M.LastCell; ++cell) {
    const CellRecord* s = At(from.课表, cell);
    CellRecord* d = At(M.Classes[target].课表, cell);
    if (s && d) d->预设 = s->预设;
  }
  M.Classes[target].默认预设课表 = from.默认预设课表;

  for (qsizetype k = M.Classes[target].科目.size() - 1; k >= 0; --k) {
    if (k >= M.Classes[target].科目.size()) continue;
    const QString name = M.Classes[target].科目[k].名称;
    const qint16 s = courseNamed(source, name);
    if (s < 0) {
      DeleteClassSubject(target, name);
      continue;
    }
    ClassSubjectRecord& course = M.Classes[target].科目[k];
    const QString teacher = course.教师;
    course = from.科目[s];
    course.教师 = teacher;
    reapplyCodes(target, qint16(k));
  }

  for (const ClassSubjectRecord& course : from.科目) {
    if (course.名称.isEmpty() || courseNamed(target, course.名称) >= 0) continue;
    const qint16 k = AddClassSubject(target, course.名称, QString());
    ClassSubjectRecord* added = At(M.Classes[target].科目, k);
    if (!added) continue;
    *added = course;
    added->教师.clear();
    reapplyCodes(target, k);
  }
  ClearLessonsWithoutPosition(target);
  // The paste cannot be undone: the codes applied again emptied the log on
  // the way, so what it recorded since is no whole step.
  ops::ForgetChanges();
}

}  // namespace zu
