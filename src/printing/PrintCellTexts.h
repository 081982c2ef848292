#pragma once
// The text of one printed timetable cell over all weeks of the cycle: a
// class slot, a teacher slot, or one class's share of a classroom or group
// slot. Lines are joined with "\n"; weeks that differ are numbered "1.",
// "2.". Reads the school only.

#include <QString>

namespace zu {

// Whether character `n` (from 1) of 打印选项 is "1"; missing counts as off.
bool PrintOption(int n);

// The last period of the first half-day block: the first period whose
// successor has another 类型, else the last period.
qint16 LastMorningPeriod();

// Content mode: 0 the lesson with the optional lines, 1 teacher, 2 room,
// 3 class key, 4 preset. `kind` "ban" reads options 1..3, any other 4..6.
QString ClassCellText(qint16 ban, qint16 slot, qint32 mode, const QString& kind);
QString TeacherCellText(qint16 tea, qint16 slot, qint32 mode);
// `isGroup` false: a classroom named `name`; true: a subject or teaching group.
QString RoomGroupShareText(qint16 ban, qint16 slot, qint32 mode, const QString& name, bool isGroup);

}  // namespace zu
