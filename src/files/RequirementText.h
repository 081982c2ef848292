#pragma once
// Requirement texts of class subjects and group templates as the timetable
// file carries them. Internal to src/files.

#include <QString>

namespace zu {

// The requirement text of subject `km` of class `ban` (ban -1: of the
// template of group `km`).
QString RequirementTextOf(qint16 ban, qint16 km);

}  // namespace zu
