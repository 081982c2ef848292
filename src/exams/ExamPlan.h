#pragma once
// The exam plan of the invigilation planner: the exam timetable of 7 days by
// 6 periods, the exam rooms with their invigilation result, the classes
// taking part, the invigilator pool and a few settings. It reads the school
// for its defaults and never writes it.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zu {

constexpr int kExamDays = 7;
constexpr int kExamPeriods = 6;
constexpr int kExamSlots = kExamDays * kExamPeriods;  // slot = period + 6 × day

inline const QString k所有年级 = QStringLiteral("所有年级");
inline const QString k本班 = QStringLiteral("本班");

struct ExamArrangement {
  QString 年级;  // a grade's 名称 or "所有年级"
  QString 科目;  // "" = no exam
  QString 时间;  // "" = the slot's 时间
  bool operator==(const ExamArrangement&) const = default;
};

struct ExamSlot {
  QString 时间;
  QList<ExamArrangement> 具体安排;  // never empty
  bool operator==(const ExamSlot&) const = default;
};

struct RoomSlot {
  QString 科目;
  QString 时间;
  QStringList 教师;  // places; an empty name is a free place
  bool operator==(const RoomSlot&) const = default;
};

struct ExamRoom {
  QString 名称;  // "" = the placeholder of an empty room list
  QString 教室名;
  QString 考生来源;        // "本班", a grade's 名称 or ""
  QList<RoomSlot> 监考表;  // one per exam slot
  bool operator==(const ExamRoom&) const = default;
};

struct ExamPlan {
  QList<ExamRoom> 考室;
  QList<ExamSlot> 堂;
  QStringList 参考班级;
  QStringList 监考老师;
  QStringList 考试日期;
  qint16 考试天数 = kExamDays;
  qint16 考试堂数 = kExamPeriods;
  qint16 监考教师数 = 2;
  qint16 监考自己所教学科 = 0;
  qint16 同一考试 = 0;
  QString 监考表名;
  QString PlanFilePath;  // not stored in the file

  // Same contents, the file path aside.
  bool SameContents(const ExamPlan& other) const;
};

// A slot without exams: no time, one empty arrangement.
ExamSlot EmptyExamSlot();
// One room slot per exam slot, each with no subject and one free place.
QList<RoomSlot> EmptyRoomSlots();
ExamRoom MakeExamRoom(const QString& name, const QString& classroom, const QString& source);

// A fresh plan: rooms for every class (grade by grade) and named classroom,
// every class and teacher of the school, default settings, then the
// timetable filled automatically from the school's subjects.
void ResetExamPlan(ExamPlan& plan, const QDate& today = QDate::currentDate());
// The default rooms of the school: every class of a listed grade, grade by
// grade, then every named classroom, numbered 1考室, 2考室, ...
QList<ExamRoom> DefaultExamRooms();
QStringList AllClassKeys();
QStringList AllTeacherNames();
// "2027-1-2监考表" for today 2026-12-28.
QString DefaultExamName(const QDate& today);

// Brings the plan to 42 slots with one arrangement at least, one room slot
// per exam slot in every room, one date per day and at least one room.
void NormalizeExamPlan(ExamPlan& plan);

// 时间 then "|" 年级 "|" 科目 "|" 时间 per arrangement.
QString ExamSlotText(const ExamSlot& slot);
// Reads a slot text back leniently: an empty text or one without a whole
// group after the time gives one empty arrangement.
ExamSlot ExamSlotFromText(const QString& text);
// 名称 "|" 教室名 "|" 考生来源.
QString ExamRoomText(const ExamRoom& room);
// A text split at "|" into exactly three parts.
QStringList ExamRoomParts(const QString& text);

// Whether a typed name would split one of the plan's "|" or "/" lists.
bool HoldsListSeparator(const QString& name);
inline const QString kSeparatorInName = QStringLiteral("名称中不能含有“|”或“/”，请重新输入。");
inline const QString kSeparatorInText = QStringLiteral("输入的内容中不能含有“|”，请重新输入。");

// Empty in both forms: no entry, or one empty entry.
bool IsEmptyList(const QStringList& list);

}  // namespace zu
