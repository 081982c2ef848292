#pragma once
// The random day pattern of a class subject: its weekly regular lessons
// dealt as evenly as possible over the class's teaching days, shuffled.

#include <QString>
#include <functional>

namespace zu {

// Draws a new pattern into the subject's DayPattern: the lesson counts of
// the days that get any, "|"-joined. A subject without regular lessons gets
// "0" and the result "".
QString MakeDayPattern(qint16 ban, qint16 km);

// The random source of the shuffle: a value in [0, 1). An empty function
// goes back to the default generator.
void SetDayPatternRandom(std::function<double()> random);

}  // namespace zu
