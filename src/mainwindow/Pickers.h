#pragma once
// The modal pickers that views and dialogs open in one another. Each picker
// exists once and talks through exchange values: the caller hands in what it
// would set before showing the picker and gets back what it would read
// afterwards. The library that builds a picker installs it here at program
// start (from its install function); a caller finds an empty function when
// none is installed and then acts as if the picker was closed unchanged.
// Tests install scripted pickers.
//
// Everything runs on the user-interface thread.

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace zu::pickers {

// The class picker "选择班": classes listed in `NoSelectBans` ("|"-joined
// indexes, "" none) are left out. Returns `SelectBans`: the ticked class
// indexes "|"-joined after "确定" ("" when none), else the value passed in.
inline std::function<QString(QWidget* owner, const QString& NoSelectBans,
                             const QString& SelectBans)>
    SelectBan;

// The teacher chooser "选择教师": `teaString` preselection, `teaGs` 1 = one
// teacher, `ShowBZR` lists "班主任" first. Returns `teaString` as read back.
inline std::function<QString(QWidget* owner, const QString& teaString, qint16 teaGs,
                             bool ShowBZR)>
    SelectTea;

// The course pickers of a class cell (SelectKM2) and of a teacher cell
// (SelectKM3). Return `Ban` and `km` as read back.
struct CourseCellChoice {
  qint16 Ban = -1;
  qint16 km = -1;
};
using CourseCellPicker = std::function<CourseCellChoice(QWidget* owner, qint16 Ban, qint16 js,
                                                        qint16 Tea, qint16 km)>;
inline CourseCellPicker SelectKM2;
inline CourseCellPicker SelectKM3;

// The teacher's course assignment picker: returns `Sstr` as read back.
inline std::function<QString(QWidget* owner, qint16 Tea, const QString& Sstr)> SelectKM4;

// The subject and group picker "选择科目/组": returns `GpTxt` as read back
// (`ShowGs` 1 = single choice with subjects listed).
inline std::function<QString(QWidget* owner, const QString& GpTxt, qint16 ShowGs)> SelectGroup;

// The course settings dialog: returns `TheSet` as read back (`EditTea` 1 =
// teacher box disabled).
inline std::function<QString(QWidget* owner, const QString& TheSet, qint16 EditTea)> SetKm;

// The editor of a teacher's special arrangements: returns `TsString`.
inline std::function<QString(QWidget* owner, const QString& TsString)> SelectTsTea;

// Forgets every installed picker (tests).
inline void ResetPickers() {
  SelectBan = nullptr;
  SelectTea = nullptr;
  SelectKM2 = nullptr;
  SelectKM3 = nullptr;
  SelectKM4 = nullptr;
  SelectGroup = nullptr;
  SetKm = nullptr;
  SelectTsTea = nullptr;
}

}  // namespace zu::pickers
