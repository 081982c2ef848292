#pragma once
// The invigilator assignment: each room's subject and time per exam slot,
// then a greedy first fit of invigilators from the pool under two checks
// (not on duty elsewhere in that slot; not teaching the subject unless the
// plan allows it). The manual changes of the result page use the same
// checks.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <random>

#include "exams/ExamPlan.h"
#include "exams/ExamProgress.h"

namespace zu {

// The pseudo-random draws of the assignment: one generator seeded once, so
// successive draws are independent. Tests seed it.
class ExamRandom {
 public:
  ExamRandom();
  explicit ExamRandom(quint64 seed) : engine_(seed) {}
  void Seed(quint64 seed) { engine_.seed(seed); }
  double Next();  // 0 ≤ u < 1

 private:
  std::mt19937_64 engine_;
};
// The process's source.
ExamRandom& ExamRandomSource();

// The room's source text: its 教室名 for "本班", else its 考生来源.
QString RoomSourceText(const ExamRoom& room);
// The grade whose students sit in a room: the class's grade for "本班",
// else the 考生来源. The classes are looked over once, for every room asked.
class RoomGrades {
 public:
  RoomGrades();
  QString Of(const ExamRoom& room) const;

 private:
  QHash<QString, QString> ofClass_;  // class key → grade, the first class's
};

// Class records the assignment looked over, for the tests.
qint64 ExamClassRecordsLookedAt();

// The two checks of every place, over the plan as it stands: the subjects
// each teacher teaches are gathered once and who is on duty in each slot is
// counted, so a check costs two lookups however large the school.
class DutyRoster {
 public:
  explicit DutyRoster(const ExamPlan& plan);
  bool MayInvigilate(const QString& teacher, int slot, const QString& subject) const;
  // A place of the slot gives up the name, or takes it.
  void Leave(int slot, const QString& name);
  void Take(int slot, const QString& name);

 private:
  bool ownSubjects_;
  QHash<QString, QSet<QString>> teaching_;  // teacher → subjects
  std::array<QHash<QString, int>, kExamSlots> onDuty_;
};

// Replaces the whole result: subjects and times, then invigilators. The
// progress text names each room as it is worked on. Gives the number of
// places of the rooms' exams that stayed empty.
int AssignInvigilators(ExamPlan& plan, ExamRandom& random, ExamProgress& progress);

// Manual changes of one room's exam slot. The pool teachers who may be
// added there, joined with ",".
QString AddableInvigilators(const ExamPlan& plan, int room, int slot);
// Puts the name into the first free place among the first 监考教师数 places
// (lengthening the list to that); a name holding "|" or "/" is refused.
bool AddInvigilator(ExamPlan& plan, int room, int slot, const QString& name);
// Frees every place holding the name.
void RemoveInvigilator(ExamPlan& plan, int room, int slot, const QString& name);

}  // namespace zu
