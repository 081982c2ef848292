#pragma once
// The placement test and the operations through which a single lesson of a
// class timetable changes. Every index, flag and result is 16-bit; a flag
// holds -1 (true) or 0 (false). Arguments taken by reference are only read.

#include <QString>
#include <QStringView>

namespace zu {

// Rule code of placing course `km` of class `ban` in `cell` (0 = allowed).
// A negative `km` tests the cell alone. `partner` >= 0 judges one half of an
// exchange with that cell. `mode` 50 skips the weekly count, 100 the busy
// teacher; a rule with threshold N applies only while `level` < N.
// The sentence for the user is left in M.VerdictText.
qint16 CanPlaceLesson(qint16 ban, qint16 cell, qint16 km, qint16& partner, qint16& mode,
                      qint16& level);

// The refusal for a locked class or teacher, `who` naming it ("此教师").
QString LockedTimetableText(QStringView who);

// Placement tests made since the program started, with the searches' own
// steps counted as tests (CountWorkAsTests) and the cells of class
// timetables that transactions kept counted as tests, kCellsKeptPerTest
// cells a test (each kept class is copied once and dropped once, which
// costs about a test per 10 cells): the measure of work by which the runs
// bound their searches.
quint64 PlacementTestsMade();
inline constexpr quint64 kCellsKeptPerTest = 10;
// The placement tests alone, and the cells kept alone.
quint64 PlacementTestsOnly();
quint64 CellsKept();
// A search's own steps, converted to placement tests, counted with them.
void CountWorkAsTests(quint64 tests);
// A transaction keeps the cells of a class it changes.
void CountCellsKept(quint64 cells);

// CanPlaceLesson over every week copy of the slot of week-0 cell `cell`; the
// partner moves along with the week (pass -99 for a plain placement).
// 200 when the week copies disagree.
qint16 CanPlaceAllWeeks(qint16 ban, qint16 cell, qint16 km, qint16& partner, qint16 mode,
                        qint16& level);

// Places course `km` (>= 0) in one week copy, or clears it: -1 leaves a free
// cell, -2 no lesson position (both change the own preset only with `lock`
// set). `noRecord` non-zero records nothing; `waive` non-zero skips the
// weekly count. -1 when written, else 0.
qint16 PlaceLesson(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord, qint16& waive);
// PlaceLesson on every week copy of the slot of week-0 cell `cell`.
qint16 PlaceLessonAllWeeks(qint16 ban, qint16 cell, qint16 km, qint16 lock, qint16 noRecord);

// Clears one week copy. With `guard` -1 it refuses (0) combined and locked
// lessons, a locked class and a locked teacher. -1 when cleared.
qint16 ClearLesson(qint16 ban, qint16 cell, qint16 unused, qint16 noRecord, qint16 guard);
// Guarded, recorded clear of every week copy, then the slot is unlocked.
qint16 ClearLessonAllWeeks(qint16 ban, qint16 cell, qint16& unused);
// The guarded, recorded clear of every week copy; each copy left empty is
// unlocked, and a copy whose clear is refused keeps its lesson, its lock
// and its subject's requirement code.
void ClearMovableAllWeeks(qint16 ban, qint16 cell);
// True when the guarded clear refuses the lesson of the cell: a combined or
// locked lesson, a locked class or a locked teacher. A lesson no run moves.
bool ClearRefused(qint16 ban, qint16 cell);
// The class's timetable is locked: no run or batch command places into it.
bool ClassLocked(qint16 ban);
// The teacher of course `km` of the class is locked: no run or batch command
// places a lesson of his.
bool TeacherLocked(qint16 ban, qint16 km);

// -1 when the two cells may hold the two halves of a double lesson (same
// lesson type, section flag and half-day), else 0.
qint16 SameSection(qint16& cellA, qint16& cellB);
qint16 SameSection(qint16& ban, qint16& cellA, qint16& cellB);

// Days from the first to the last day with a lesson position of type `type`.
qint16 DaySpan(qint16 ban, qint16 type);

// Asks every open pop-up timetable to redraw itself.
void RefreshTimetableViews();

// Empties the class timetable down to its fixed, combined and locked lessons
// (those of a locked class or teacher included), recording nothing; `all` -1
// also clears fixed lessons where the guard allows.
void ClearAutoLessons(qint16 ban, qint16 all);

// Installs PlaceLesson as the operation that undo and redo replay through.
void InstallLessonOperations();

}  // namespace zu
