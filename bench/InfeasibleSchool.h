#pragma once
// Schools that cannot be completed: a planted school (which can) with one
// change that no timetable survives.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "PlantedSchool.h"
#include "scheduling/CompletionCheck.h"

namespace zu::bench {

enum class Infeasible {
  Teacher,  // a teacher with more lessons than the cycle has cells
  Class,    // a class with more lessons than its cells
  Room,     // a shared room with too small a class limit
  Course,   // a course with more lessons than its day maxima allow
  Pair,     // two courses of a class whose teachers share only k slots
};

// Every kind, in the order above.
QList<Infeasible> InfeasibleKinds();
// "teacher", "class", "room", "course", "pair".
const char* InfeasibleName(Infeasible kind);
std::optional<Infeasible> InfeasibleNamed(const QString& name);

// What the counts of a run find in the school in memory, the limits raised
// as the run raises them; the school stays as it is.
CompletionCheck CountAsTheRunDoes();

// Makes the school in memory incomplete in that one way, with every lesson
// still standing kept within the rules; false when no class or course of
// it takes the change.
bool MakeInfeasible(Infeasible kind);

// The planted school of exactly `classes` classes and `weeks` weeks of the
// first seed from `seed` on that gives that cycle, made incomplete; the
// seed taken in `taken`. Not made (false) when no seed of the next hundred
// gives one.
bool BuildInfeasibleSchool(Infeasible kind, int classes, int weeks, quint32 seed,
                           PlantedShape& shape, quint32& taken);

}  // namespace zu::bench
