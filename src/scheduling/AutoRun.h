#pragma once
// The automatic run of the scheduling window over all classes, or over the
// chosen ones: week copies and odd remainders, the special mode, a fill of
// every free slot from a random start course, and a repair that moves single
// lessons out of the way. It adds lessons and never clears one; it places
// through its own test and placement, which record nothing and redraw
// nothing.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "model/Records.h"
#include "scheduling/RunReporter.h"

namespace zu {

// The special requirement of the run.
enum class AutoMode : qint16 {
  None = 0,             // 无
  AllDoubles = 1,       // 全部课都连堂
  NoDoubles = 2,        // 任何课都不连堂
  SubjectTogether = 3,  // 学科课集中排
  TeacherTogether = 4,  // 教师课集中排
};

struct AutoRunOptions {
  // The flag of each class (1 takes part); none: every class takes part.
  // Classes beyond the list do not take part.
  std::optional<QList<qint16>> classIncluded;
  bool grouped = false;  // 分组排课
  // Captions of the ticked group boxes, in box order (a caption twice when
  // two ticked boxes carry it).
  QStringList groupSubjects;
  AutoMode mode = AutoMode::None;
  // The parsed 排课选项 entries; entry 5 skips the same-day test.
  std::array<qint16, 41> schedulingOptions{};
  // The seed of the run's one random source; none: seeded from the clock.
  std::optional<quint32> seed;
};

// Uniform draws in [0, 1).
using RandomDraw = std::function<double()>;

class AutoRun {
 public:
  // Sizes the class flags to the classes as they are now. Without `draw`
  // the run draws from one generator seeded once (options.seed or clock).
  AutoRun(AutoRunOptions options, RunReporter& reporter, RandomDraw draw = {});

  // The whole run, from suspending the change record to the redraw of the
  // main window's view; false (nothing done) while another run holds the
  // thread.
  bool Run();

  // The run's placement test: 0 when course `km` may stand in the selected
  // week copies (`week` -1 every copy of the slot of week-0 cell `cell`, else
  // copy cell + week), 1 refused.
  qint16 AutoCheck(qint16 ban, qint16 cell, qint16 km, qint16 week) const;
  // Writes the course into the selected copies; 1 when it stopped at a copy
  // that held a lesson (the copies before stay written), else 0.
  qint16 AutoPlace(qint16 ban, qint16 cell, qint16 km, qint16 week);
  // Clears the selected copies; 1 (nothing done) for a combined-class cell.
  qint16 AutoRemove(qint16 ban, qint16 cell, qint16 week);

  void FillWeekPairs();
  void AutoFill();
  void AutoRepair();
  // Moves the single lesson of week-0 cell `cell` to another free slot of
  // its lesson type: 0 when the cell is free afterwards, 1 when the lesson
  // stays (a lesson of a locked teacher always does).
  qint16 MoveOccupant(qint16 ban, qint16 cell);

  // The special modes, run before the main fill.
  // Teaching groups of a teacher's courses of one ticked subject in one
  // grade, placed in rotation through one sweep of the week.
  void AutoGroups();
  // The same with doubles, pair by pair.
  void AutoGroupDoubles();
  // Every subject as doubles, the first pair of periods of each day first.
  void AutoAllDoubles();
  // Fills free slots so that no lesson stands next to its own subject.
  void AutoNoDoubles();
  // Each teacher, or each subject, takes its earliest free slots in turn.
  void AutoTeacherTogether();
  void AutoSubjectTogether();

  const QList<qint16>& ClassIncluded() const { return included_; }
  const AutoRunOptions& Options() const { return options_; }

 private:
  bool takesPart(qint16 ban) const;
  bool groupTicked(const QString& subject) const;
  bool slotFree(const ClassRecord& c, int cell) const;
  bool stopped();
  void runMode();
  using GroupStep = std::function<bool(qint16 ban, qint16 km, int day, int period)>;
  void sweepGroups(int lastPeriod, const GroupStep& step);
  bool placeDouble(qint16 ban, qint16 km, int a);

  AutoRunOptions options_;
  RunReporter& reporter_;
  RandomDraw draw_;
  QList<qint16> included_;
  bool stop_ = false;
};

// Whether one more lesson of course `km` of class `ban` may stand on the day
// of `cell` under the course's daily, morning and afternoon maxima (counted
// in week copy `week`, 0 when negative) and its gap days (looked for in the
// cell's own copy): -1 refused, 0 allowed.
qint16 AutoSameDayLimits(qint16 ban, qint16 km, qint16 cell, qint16& week);

// A member of a teaching group: class and course index.
struct GroupMember {
  qint16 ban = 0, km = 0;
  bool operator==(const GroupMember&) const = default;
};

// The teacher group list of every teacher (indexed like Teachers): the
// groups of the teacher's courses of one subject among `groupSubjects`, one
// grade and equal lessons of every type, each member "class,course;", the
// groups joined by "|" without the last ";", e.g. "3,1;4,1;|7,0;9,0"; ""
// for a teacher without a group.
QStringList BuildTeacherGroups(const QStringList& groupSubjects);
// The groups of one list text, in order.
QList<QList<GroupMember>> ReadTeacherGroups(const QString& text);

// Runs AutoRun(options, reporter).Run().
bool RunAutoScheduling(const AutoRunOptions& options, RunReporter& reporter);

}  // namespace zu
