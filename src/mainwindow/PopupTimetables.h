#pragma once
// The pop-up timetable windows that are open, so that a change of lessons
// redraws them all. A window registers itself by deriving from
// PopupTimetable; it is listed from its construction to its destruction.

#include <QList>
#include <QtGlobal>

namespace zu {

class PopupTimetable {
 public:
  PopupTimetable();
  virtual ~PopupTimetable();
  PopupTimetable(const PopupTimetable&) = delete;
  PopupTimetable& operator=(const PopupTimetable&) = delete;

  // Redraws the window's timetable from the model.
  virtual void ReWrite(qint16 id = -1) = 0;
};

// The open ones, oldest first.
QList<PopupTimetable*> OpenPopupTimetables();
// ReWrite of every open one; a window closed by another's redraw is skipped.
void RefreshPopupTimetables();

}  // namespace zu
