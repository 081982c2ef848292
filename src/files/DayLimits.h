#pragma once
// 极限参数 as both timetable files hold it: "|"-joined, the four maxima
// (lessons a day, regular lessons a day, regular mornings, regular
// afternoons) followed by the four minima. In memory each maximum is followed
// by its minimum.

#include <QString>
#include <array>

namespace zu {

using DayLimits = std::array<qint16, 8>;

QString DayLimitsText(const DayLimits& limits);

// Parts beyond the eighth are ignored; at the first part that is no 16-bit
// number reading stops, leaving that value and the later ones. An empty
// text changes nothing.
void ReadDayLimits(const QString& text, DayLimits& limits);

}  // namespace zu
