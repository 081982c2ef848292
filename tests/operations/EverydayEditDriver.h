#pragma once
// A random driver of everyday edits: from a small school made by a seed it
// applies the commands that write the school (timetable commands of the
// grid and its menus, locks, exchanges, the runs, class subjects and
// teachers, rooms, groups, combined courses and their editor, the dialogs'
// store steps, the period plan, presets, settings pasted, the settings
// workbook, save and open, undo and redo) and checks the school after each.

#include <QList>
#include <QString>

namespace zu::test {

// One step: its kind and raw numbers, read against the school as it stands
// when the step runs, so that a sequence with steps left out still runs.
struct EditStep {
  int kind = 0;
  quint32 a = 0, b = 0, c = 0, d = 0;
};

// The school the sequences of `seed` start from: grades, classes, teachers,
// rooms, a teaching group, a combined course, week partners, doubles, and
// lessons placed and locked. 1 to 4 weeks in the cycle.
void BuildEditSchool(quint32 seed);

// Which kinds of step a sequence draws from.
struct EditKinds {
  bool subjectTeachers = true;  // a class subject's teacher given, taken, handed over
  bool combinedCourses = true;  // combined courses added and dissolved
  QList<int> leftOut = {};      // further kinds never drawn
};
QList<EditStep> RandomEditSteps(quint32 seed, int count, EditKinds kinds = {});

struct EditFailure {
  int step = -1;  // index of the failing step; -1 when all passed
  QString kind;   // what failed, to keep while shrinking
  QString text;
};

// What a run checks after each step besides the school's soundness, the
// records the step may change, and undo and redo of the step itself.
struct EditChecks {
  // Undo of the whole log gives back the school where the log began, and
  // redo up to where it stood the school after the step.
  bool wholeLog = true;
  // A second run of the steps saves and opens the school after each: the
  // open gives back the school record for record.
  bool saveOpen = true;
};

// Builds the school of `seed` and runs the steps, checking after each.
EditFailure RunEditSteps(quint32 seed, const QList<EditStep>& steps, EditChecks checks = {});

// Leaves out steps while the same kind of failure stays (delta debugging),
// down to a sequence from which no single step can be left out.
QList<EditStep> ShrinkEditSteps(quint32 seed, QList<EditStep> steps, const QString& kind,
                                EditChecks checks = {});

// One line per step: what it did in the school it ran on (in the run that
// fails, when only the one with saves and opens does).
QString DescribeEditSteps(quint32 seed, const QList<EditStep>& steps, EditChecks checks = {});
// The steps as a C++ list, to pin a sequence found in a test.
QString EditStepsSource(const QList<EditStep>& steps);

}  // namespace zu::test
