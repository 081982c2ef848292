#pragma once
// What the result page shows: one room's or one teacher's 42 exam slots.

#include <QList>
#include <QString>

#include "exams/ExamPlan.h"

namespace zu {

enum class ResultContent { Subject = 0, Room = 1, Invigilators = 2 };

// "1考室(高一级1班)": the selector's entry of a room.
QString RoomEntryText(const ExamRoom& room);
// The time, CR LF, then the subject, the room and classroom, or the
// invigilators one a line.
QString ResultCellText(const ExamRoom& room, const RoomSlot& x, ResultContent content);

// Per cell the room shown (-1 none) and its text.
struct ResultGrid {
  QList<qint16> CellRoom = QList<qint16>(kExamSlots, -1);
  QStringList Texts = QStringList(kExamSlots, QString());
  // False for the placeholder room or an empty name: the cells keep their
  // backgrounds.
  bool Coloured = true;
};
// The room at `index` (0 when out of range); an empty grid for the
// placeholder room.
ResultGrid RoomResult(const ExamPlan& plan, int index, ResultContent content);
// The pool entry at `index` (0 when out of range): per cell the last room
// where the teacher invigilates.
ResultGrid TeacherResult(const ExamPlan& plan, int index, ResultContent content);

}  // namespace zu
