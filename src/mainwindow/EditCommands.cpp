/*
 * Carries out edits over the whole school and turns a typed answer into a teacher or class index.
 * The edits change the model `M` in place and redraw nothing.
 */
#include "mainwindow/EditCommands.h"

#include "model/ChangeRecord.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/Presets.h"
#include "operations/SpecialCourses.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"

namespace zu {

void ClearAutoLessonsAll() {
  for (int i = 0; i < M.Classes.size(); ++i) ClearAutoLessons(qint16(i), 0);
}

void UnlockAutoPresetCellsAll() {
  // Stays alive until the function returns, so it spans the unlocking of the whole school.
  const UserAction action;
  for (int i = 0; i < M.Classes.size(); ++i) UnlockAutoPresetCells(qint16(i));
}

void ClearAllSpecialRequirements() {
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) s.特殊.fill(0);
  for (TeacherRecord& t : M.Teachers) t.特殊情况.clear();
  for (GroupRecord& g : M.Groups) {
    g.特殊情况.clear();
    g.Template.特殊.fill(0);
  }
  for (SpecialCourseRecord& sc : M.SpecialCourses) sc.课表.fill(0);
  // Must come after the slots above are zeroed, as the combined lessons are derived from them.
  ApplySpecialCourses();
}

void SetAllClassesLocked(qint16 locked) {
  for (ClassRecord& c : M.Classes) c.锁定 = locked;
}

QString CheckResultText(qint16 count) {
  return QStringLiteral("共处理错误") + QString::number(count) + QStringLiteral("处。");
}

qint16 TeacherOfAnswer(const QString& answer) {
  const QString text = conv::Trim(answer);
  if (text.isEmpty()) return -1;
  // A double-byte first character is a name, anything else a pinyin code.
  if (text.at(0).unicode() > 0x7F) return FindTeacher(text);
  return FindTeacherByPinyin(text);
}

qint16 ClassOfAnswer(const QString& answer) {
  const QString text = conv::Trim(answer);
  // A text with this character is looked up by key alone and does not fall back to short names.
  // Otherwise grade 高一 and class 2 match "高一2", and the first match wins.
  if (text.contains(u'级')) return FindClass(text);
  for (int i = 0; i < M.Classes.size(); ++i) {
    const ClassRecord& c = M.Classes[i];
    if (c.年级名简 + c.班名简 == text) return qint16(i);
  }
  return -1;
}

}  // namespace zu
