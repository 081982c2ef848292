/*
 * Edits the room, class and invigilator lists of a plan. A list emptied by deletion keeps one
 * blank entry as a placeholder, and the adding functions fill that entry instead of appending
 * after it. Refusals leave the plan unchanged, some with a message and some silently, and the
 * boolean result tells the caller which way it went.
 */
#include "exams/ExamLists.h"

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {

bool DeleteExamRoom(ExamPlan& plan, const QString& name) {
  for (qsizetype i = 0; i < plan.考室.size(); ++i) {
    if (plan.考室[i].名称 != name) continue;
    if (plan.考室.size() == 1)
      plan.考室[0] = MakeExamRoom(QString(), QString(), QString());
    else
      plan.考室.removeAt(i);
    return true;
  }
  return false;
}

QString NewRoomProposal(const ExamPlan& plan) {
  return QString::number(plan.考室.size() + 1) + QStringLiteral("考室||本班");
}

// Relies on ExamRoomParts giving at least three parts. Only the classroom must be unique; a
// repeated room name is accepted.
bool AddExamRoom(ExamPlan& plan, const QString& roomText) {
  const QStringList parts = ExamRoomParts(roomText);
  if (parts[1].isEmpty()) return false;
  for (const ExamRoom& r : plan.考室)
    if (r.教室名 == parts[1]) {
      UI().MessageBox(QStringLiteral("这个教室已经作为") + r.名称, MsgButtons::Ok);
      return false;
    }
  // A last room lacking its name or its classroom counts as unfinished and is overwritten, which
  // is how the placeholder left by DeleteExamRoom gets used up.
  if (plan.考室.isEmpty() ||
      (!plan.考室.last().名称.isEmpty() && !plan.考室.last().教室名.isEmpty()))
    plan.考室.append(MakeExamRoom(QString(), QString(), QString()));
  ExamRoom& room = plan.考室.last();
  room.名称 = parts[0];
  room.教室名 = parts[1];
  room.考生来源 = parts[2];
  return true;
}

void ResetRoomNames(ExamPlan& plan) {
  for (qsizetype i = 0; i < plan.考室.size(); ++i)
    plan.考室[i].名称 = QString::number(i + 1) + QStringLiteral("考室");
}

QString ClassChoices(const ExamPlan& plan) {
  QString choices;
  for (const QString& key : AllClassKeys())
    if (!plan.参考班级.contains(key)) choices += key + u'|';
  return choices;
}

bool AddClassEntry(ExamPlan& plan, const QString& answer) {
  if (answer.isEmpty()) return false;
  // The plan file keeps the school's own names whole; a typed one may not
  // hold a separator.
  if (HoldsListSeparator(answer) && !AllClassKeys().contains(answer)) {
    UI().MessageBox(kSeparatorInName, MsgButtons::Ok);
    return false;
  }
  QStringList& list = plan.参考班级;
  if (list.contains(answer)) {
    UI().MessageBox(QStringLiteral("这个班已经被加入了。"), MsgButtons::Ok);
    return false;
  }
  if (list.isEmpty())
    list.append(answer);
  else if (list.last().isEmpty())
    list.last() = answer;
  else
    list.append(answer);
  return true;
}

QString PoolChoices(const ExamPlan& plan) {
  QStringList names;
  for (const QString& name : AllTeacherNames())
    if (!plan.监考老师.contains(name)) names.append(name);
  return names.join(u',');
}

bool AddPoolEntries(ExamPlan& plan, const QString& answer) {
  if (answer.isEmpty()) return false;
  if (HoldsListSeparator(answer) && !AllTeacherNames().contains(answer)) {
    UI().MessageBox(kSeparatorInName, MsgButtons::Ok);
    return false;
  }
  QStringList& pool = plan.监考老师;
  if (conv::Trim(answer).isEmpty()) return false;
  // A pool holding only blanks is replaced whole, so no placeholder stays beside the first real
  // name. A name already present still gives true, without a message, unlike a repeated class in
  // AddClassEntry.
  if (IsEmptyList(pool))
    pool = QStringList{answer};
  else if (!pool.contains(answer))
    pool.append(answer);
  return true;
}

void RemoveListEntries(QStringList& list, const QString& text) {
  // Going backwards keeps the indexes still to visit valid after a removal. The size is tested
  // afresh at each match: for two equal entries "A", "A", the second is removed and the first, now
  // alone, is cleared, leaving one blank.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (list[i] != text) continue;
    if (list.size() == 1)
      list[0].clear();
    else
      list.removeAt(i);
  }
}

std::optional<qint16> InvigilatorCountOf(const QString& typed) {
  // The leading zero makes blank input read as "0" and leaves "3" as "03", still 3.
  // AssignInvigilators later raises a count below 1 to 1.
  return conv::ToInt16(QStringLiteral("0") + conv::Trim(typed));
}

}  // namespace zu
