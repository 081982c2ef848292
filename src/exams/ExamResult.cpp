/*
 * Turns an exam plan into the texts of a slot grid, seen either from one room or from one teacher.
 * Both views start from an empty grid, fall back to the first entry when the index is out of
 * range, and share one formatter for the cell text. The plan is only read.
 */
#include "exams/ExamResult.h"

namespace zu {

QString RoomEntryText(const ExamRoom& room) { return room.名称 + u'(' + room.教室名 + u')'; }

QString ResultCellText(const ExamRoom& room, const RoomSlot& x, ResultContent content) {
  const QString crlf = QStringLiteral("\r\n");
  QString text = x.时间 + crlf;
  switch (content) {
    case ResultContent::Subject:
      return text + x.科目;
    case ResultContent::Room:
      return text + room.名称 + crlf + room.教室名;
    case ResultContent::Invigilators: {
      QString names;
      for (const QString& t : x.教师) names += t + crlf;
      // Drops the break after the last name, so two names give "A CR LF B"; with no names there is
      // nothing to chop.
      names.chop(crlf.size());
      return text + names;
    }
  }
  return text;
}

ResultGrid RoomResult(const ExamPlan& plan, int index, ResultContent content) {
  ResultGrid grid;
  if (plan.考室.isEmpty()) return grid;
  if (index < 0 || index >= plan.考室.size()) index = 0;
  const ExamRoom& room = plan.考室[index];
  if (room.名称.isEmpty()) {
    grid.Coloured = false;
    return grid;
  }
  // A room's table may be shorter than the grid; the cells beyond it keep room -1 and no text.
  for (int i = 0; i < kExamSlots && i < room.监考表.size(); ++i) {
    // Set even when the slot has no subject, so an empty cell still tells which room it belongs
    // to.
    grid.CellRoom[i] = qint16(index);
    if (!room.监考表[i].科目.isEmpty())
      grid.Texts[i] = ResultCellText(room, room.监考表[i], content);
  }
  return grid;
}

ResultGrid TeacherResult(const ExamPlan& plan, int index, ResultContent content) {
  ResultGrid grid;
  if (plan.监考老师.isEmpty()) return grid;
  if (index < 0 || index >= plan.监考老师.size()) index = 0;
  const QString& name = plan.监考老师[index];
  if (name.isEmpty()) {
    grid.Coloured = false;
    return grid;
  }
  for (int i = 0; i < kExamSlots; ++i)
    for (qsizetype r = 0; r < plan.考室.size(); ++r) {
      const ExamRoom& room = plan.考室[r];
      if (i >= room.监考表.size() || !room.监考表[i].教师.contains(name)) continue;
      // Later rooms overwrite earlier ones: a teacher listed in rooms 0 and 3 for the same slot
      // ends with 3.
      grid.CellRoom[i] = qint16(r);
      grid.Texts[i] = ResultCellText(room, room.监考表[i], content);
    }
  return grid;
}

}  // namespace zu
