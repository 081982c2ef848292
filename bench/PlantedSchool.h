#pragma once
// Schools that can be completed: a full timetable is built first (every cell
// of every class), the teaching plan, the teachers, the rooms' class limits,
// the doubles and the day limits are read off it so that it keeps every
// rule, then its lessons are cleared but for a few locked ones.

#include <QString>
#include <QtGlobal>

namespace zu::bench {

struct PlantedShape {
  int classes = 0, days = 0, periods = 0, weeks = 0;
  int lessons = 0;   // cells of the full timetable
  int locked = 0;    // lessons kept locked (combined ones included)
  int combined = 0;  // combined-class courses
  // What the timetable validator found in the full timetable (0 when the
  // maker is sound).
  qsizetype plantedViolations = 0;
};

// How tightly the limits are read off the full timetable.
enum class PlantedLimits {
  // Some limits a little above what the timetable uses, some left out.
  Loose,
  // Every limit at exactly what the timetable uses: the course day and
  // half-day maxima, the teachers' day, regular, morning and afternoon
  // limits, the rooms' class limits; every free slot of half the teachers
  // forbidden; the week copies of every slot alike.
  Exact,
};

// Who teaches the courses.
enum class PlantedTeachers {
  // A teacher teaches one subject in two or three classes.
  OneSubject,
  // A teacher teaches up to three subjects, eight courses at most (in one
  // class or several), each course going to the busiest teacher its cells
  // fit, and half the teachers have every slot forbidden where the full
  // timetable leaves them free: little slack.
  SeveralSubjects,
};

// Replaces the school in memory with a planted school of `fewest` to `most`
// classes drawn from `seed`; the same seed gives the same school.
PlantedShape BuildPlantedSchool(int fewest, int most, quint32 seed,
                                PlantedLimits limits = PlantedLimits::Loose,
                                PlantedTeachers teachers = PlantedTeachers::OneSubject);

}  // namespace zu::bench
