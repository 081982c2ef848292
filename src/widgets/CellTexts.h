#pragma once
// What a timetable cell or subject tile shows, derived from the school: the
// copies of its slot's class cells, one per week, and the texts for the
// week and display type chosen. No widget here.

#include <QList>
#include <QString>

#include "model/Records.h"

namespace zu {

struct CellTexts {
  qint16 DispType = 0;  // 0 全部, 1 课程, 2 教师, 3 教室, 4 预设, 5 班级
  qint16 Zou = -1;      // week shown, -1 all weeks folded
  qint16 km = 0;
  qint16 Ban = -1;
  qint16 Tea = -1;
  qint16 js = -1;        // slot
  qint32 FatherBox = 0;  // 0 class cell, 1 teacher cell, 2/3 tile of a class/teacher timetable
  qint32 ShowType = 0;   // 0 three rows, else one line
  qint32 Lockkb = 0;     // 1 = locked
  qint16 HeBan = 0;      // 1 = combined-class lesson
  qint16 LockMark = 0;   // -1: draw the lock disc
  QString BjName;
  QString RoomName = QStringLiteral("教室");
  QString KmName = QStringLiteral("科目");
  QString KmSet;
  QString Teaname = QStringLiteral("教师");
  QString Caption;
  QList<CellRecord> ZouKB;  // per week; OwnerClass -1 = nothing shown

  CellTexts();
  void SetDispType(qint16 value);
  void SetLockkb(qint32 value);
  // The cell's text for copying.
  QString Text() const;
};

// A week copy that shows nothing.
CellRecord EmptyWeek(const QString& preset = QString());

// The class whose cell `cell` holds teacher `tea`'s lesson: the class taught
// there, the first class of a combined course; -1 when the teacher is free.
qint16 ClassOfTeacherCell(qint16 tea, int cell);

// Refills ZouKB from the school for the cell's slot and class or teacher.
void LoadZouKB(CellTexts& s);
// Derives the texts, Ban, Tea, km, HeBan, Lockkb and LockMark.
void MakeTexts(CellTexts& s);

// Font size in points for a text band a wide and b high.
int FitFontSize(int a, int b);

}  // namespace zu
