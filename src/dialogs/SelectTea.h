#pragma once
// What the teacher selection dialog decides without a window: the cleaned
// result list and the teachers a pinyin search lists.

#include <QList>
#include <QString>

namespace zu {

// The last result of the teacher selection dialog, whatever way it closed.
extern QString ChosenTeacher;

// "|"-list without empty parts, a part that comes again later dropped (the
// later one stays): "a|b|a" gives "b|a".
QString CleanTeaString(const QString& teaString);

// Indexes of the teachers, in list order, whose 拼音码 begins with `code`
// (letter case counts); every named teacher for an empty code.
QList<qint16> TeachersByPinyin(const QString& code);

}  // namespace zu
