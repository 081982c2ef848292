#pragma once
// The working copy of the period plan window: rows with their names, times
// and separators, the morning/afternoon split, and each slot's preset and
// lesson type; applying it reshapes the school.

#include <QList>
#include <QString>
#include <QStringList>

#include "model/Records.h"

namespace zu {

// The part of the school a plan is taken from and written over: which
// school, its periods, week shape, and the per-cell presets and lesson types.
struct PlanBasis {
  quint64 school = 0;
  QList<PeriodRecord> periods;
  qint16 days = 0, perDay = 0, weeks = 0;
  QStringList presets;
  QList<qint16> types;

  static PlanBasis Now();
  friend bool operator==(const PlanBasis&, const PlanBasis&) = default;
};

struct PlanRow {
  QString name;
  QString start, end;           // whole minutes after midnight, as text
  bool separatorAfter = false;  // a separator lies below this row
  int source = -1;              // the model's period this row came from, -1 for a new row
};

struct PeriodPlan {
  QList<PlanRow> rows;
  int lastMorning = -1;  // rows 0..lastMorning are morning rows
  int days = 1;          // 上课天数 when loaded
  int periods = 0;       // 日课时 when loaded
  QStringList presets;   // per slot, row × days + day
  QList<qint16> types;
  PlanBasis basis;  // the school as it was when loaded

  // Loads from the model.
  static PeriodPlan Load();
  // Row offset in twips below row 0 (360 a row, 460 across a separator).
  int Offset(int row) const;
  // Period flags 连堂 as applying would write them.
  QList<qint16> SectionFlags() const;

  void AddRow(int row);     // a copy of the row directly below it
  void DeleteRow(int row);  // not the only row
  void InsertSeparator(int row);
  void DeleteSeparator(int row);
  void SetMorning(int row);
  void SetAfternoon(int row);
  // Cell and header clicks: presets toggle between "" and "自动".
  void ToggleCell(int slot);
  void ToggleRow(int row, int shownDays);
  void ToggleDay(int day);
  void SetType(int row, int day, qint16 type);  // day -1: every shown day
  // The "属性" result for the row; unreadable times keep the row's old ones.
  void ApplyJsStr(int row, const QString& jsStr);
  QString JsStrOf(int row) const;
};

enum class ApplyResult { Applied, Cancelled, Refused };

// "确定": refuses with a message when the school's plan is no longer the one
// the copy was taken from, asks whether to clear when the number of periods
// changes, names the lessons standing where a blank preset would leave no
// lesson position and clears them only on Yes (No cancels), then writes
// periods, presets and lesson types and moves every lesson, teacher entry and
// requirement code with its period. A change of presets empties the undo log.
ApplyResult ApplyPeriodPlan(const PeriodPlan& plan);

}  // namespace zu
