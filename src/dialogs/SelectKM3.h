#pragma once
// The teacher's course picker of a timetable cell (form in SelectKM2.h).

#include "mainwindow/Pickers.h"

class QWidget;

namespace zu {

// Returns `Ban` and `km` as read back: a course row gives its class and
// course, "清空" km -2 and "自动" km -1 (as the class picker does), with `Ban`
// as passed in.
pickers::CourseCellChoice ShowSelectKM3(QWidget* owner, qint16 Ban, qint16 js, qint16 Tea,
                                        qint16 km);

}  // namespace zu
