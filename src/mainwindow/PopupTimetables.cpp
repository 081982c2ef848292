/*
 * Keeps one list of the living pop-up timetables, filled by their constructors and emptied by
 * their destructors, for redrawing them together.
 */
#include "mainwindow/PopupTimetables.h"

namespace zu {
namespace {

QList<PopupTimetable*>& Popups() {
  static QList<PopupTimetable*> popups;
  return popups;
}

}  // namespace

PopupTimetable::PopupTimetable() { Popups().append(this); }

PopupTimetable::~PopupTimetable() { Popups().removeOne(this); }

QList<PopupTimetable*> OpenPopupTimetables() { return Popups(); }

void RefreshPopupTimetables() {
  // Loops over a copy, since a redraw may change the list.
  const QList<PopupTimetable*> open = Popups();
  for (PopupTimetable* p : open)
    if (Popups().contains(p)) p->ReWrite();
}

}  // namespace zu
