/*
 * Fills M.GridBuffer, which all the builders share, so a caller must use one result before asking
 * for the next. The timetable builders size and head the buffer with frame(), then take each body
 * text from PrintCellTexts. Slots run across the days first, slot = period × days + day, while the
 * grade table sets all periods of one day side by side. GradeTeacherRows scans a grade once and
 * then answers from its hashes.
 */
#include "printing/PrintGrids.h"

#include "model/Lookups.h"
#include "model/School.h"
#include "printing/PrintCellTexts.h"

namespace zu {
namespace {

int days() { return qMax<int>(M.上课天数, 0); }
int periods() { return qMax<int>(M.日课时, 0); }

// Rows 0..P, columns 0..D with the day and period names.
void frame() {
  M.GridBuffer.Resize(periods() + 1, days() + 1);
  for (int d = 0; d < days(); ++d) M.GridBuffer(0, d + 1) = M.日期名称.value(d);
  for (int p = 0; p < periods(); ++p)
    if (const PeriodRecord* r = At(M.Periods, p)) M.GridBuffer(p + 1, 0) = r->名称;
}

}  // namespace

namespace {
qint64 classRecordsLookedAt = 0;
}  // namespace

qint64 ClassRecordsLookedAt() { return classRecordsLookedAt; }

QList<qint16> ClassesOfGrade(qint16 grade) {
  QList<qint16> out;
  const GradeRecord* g = At(M.Grades, grade);
  if (!g) return out;
  // Each call walks the whole class list, so the counter grows by its full length however few
  // classes match. An unknown grade returns before this.
  classRecordsLookedAt += M.Classes.size();
  for (int c = 0; c < M.Classes.size(); ++c)
    if (M.Classes[c].年级名 == g->名称) out << qint16(c);
  return out;
}

qint16 FillClassGrid(qint16 ban, qint32 mode) {
  frame();
  for (int p = 0; p < periods(); ++p)
    for (int d = 0; d < days(); ++d)
      M.GridBuffer(p + 1, d + 1) =
          ClassCellText(ban, qint16(p * days() + d), mode, QStringLiteral("ban"));
  return qint16(periods() + 1);
}

qint16 FillTeacherGrid(qint16 tea, qint32 mode) {
  frame();
  for (int p = 0; p < periods(); ++p)
    for (int d = 0; d < days(); ++d)
      M.GridBuffer(p + 1, d + 1) = TeacherCellText(tea, qint16(p * days() + d), mode);
  return qint16(periods() + 1);
}

qint16 FillGradeGrid(qint16 grade, qint32 mode) {
  const bool whole = grade > UBound(M.Grades);
  // For the whole school every class is counted, but rows are made grade by grade. A class whose
  // 年级名 fits no grade gets no row, and the returned count is then below the buffer's rows.
  const int n = whole ? int(M.Classes.size()) : int(ClassesOfGrade(grade).size());
  const int D = days(), P = periods();
  M.GridBuffer.Resize(n + 2, D * P + 2);
  for (int d = 0; d < D; ++d) {
    // The day name stands over the first period of its block: with 8 periods, day 1 begins at
    // column 9.
    M.GridBuffer(0, d * P + 1) = M.日期名称.value(d);
    for (int p = 0; p < P; ++p)
      if (const PeriodRecord* r = At(M.Periods, p)) M.GridBuffer(1, d * P + 1 + p) = r->名称;
  }
  int row = 2;
  for (int g = 0; g < M.Grades.size(); ++g) {
    if (!whole && g != grade) continue;
    for (qint16 c : ClassesOfGrade(qint16(g))) {
      // Two grades of the same name would list their classes twice; this keeps the rows inside the
      // buffer.
      if (row >= n + 2) break;
      M.GridBuffer(row, 0) = M.Classes[c].班名;
      for (int d = 0; d < D; ++d)
        for (int p = 0; p < P; ++p)
          M.GridBuffer(row, 1 + d * P + p) =
              ClassCellText(c, qint16(p * D + d), mode, QStringLiteral("lj"));
      ++row;
    }
  }
  return qint16(row);
}

qint16 FillRoomGroupGrid(const QString& name, qint32 mode, bool isGroup) {
  frame();
  for (int p = 0; p < periods(); ++p)
    for (int d = 0; d < days(); ++d) {
      // Shares are appended, so the cell has to be empty at the start. Each share ends in a line
      // feed, and those left at the end are chopped.
      QString& cell = M.GridBuffer(p + 1, d + 1);
      for (int c = 0; c < M.Classes.size(); ++c)
        cell += RoomGroupShareText(qint16(c), qint16(p * days() + d), mode, name, isGroup);
      while (cell.endsWith(u'\n')) cell.chop(1);
    }
  return qint16(periods() + 1);
}

GradeTeacherRows::GradeTeacherRows(qint16 grade) {
  const int step = qMax<int>(M.周数, 1);
  for (qint16 c : ClassesOfGrade(grade)) {
    const ClassRecord& k = M.Classes[c];
    for (const ClassSubjectRecord& s : k.科目) classes_[{s.教师, s.名称}] << k.班名简;
    // Steps of one cycle length visit week 0 alone.
    for (int cell = 0; cell <= M.LastCell && cell < k.课表.size(); cell += step) {
      const CellRecord& r = k.课表[cell];
      lessons_[{r.教师, r.课程}].push_back({c, qint16(cell)});
    }
  }
}

QString GradeTeacherRows::Classes(const QString& teacher, const QString& subject) const {
  return classes_.value({teacher, subject}).join(u',');
}

qint16 GradeTeacherRows::FillRow(const QString& teacher, const QString& subject) const {
  const int P = periods();
  // Sized before the lookup, so a pair without lessons still leaves a row of full width.
  M.GridBuffer.Resize(1, days() * P);
  qint16 count = 0;
  const auto found = lessons_.constFind({teacher, subject});
  if (found == lessons_.cend()) return count;
  for (const auto& [c, cell] : *found) {
    const int at = DayOfCell(cell) * P + PeriodOfCell(cell);
    if (at < M.GridBuffer.Columns()) M.GridBuffer(0, at) += M.Classes[c].班名简;
    ++count;
  }
  return count;
}

qint16 TransposeGrid() {
  // A copy is needed because Resize changes the buffer being read.
  const StringGrid old = M.GridBuffer;
  M.GridBuffer.Resize(old.Columns(), old.Rows());
  for (int r = 0; r < old.Rows(); ++r)
    for (int c = 0; c < old.Columns(); ++c) M.GridBuffer(c, r) = old(r, c);
  return qint16(old.Columns());
}

QString ColumnLetters(int column) {
  const int k = column - 1;
  if (k < 26) return QString(QChar(65 + k));
  // Column 28 has k = 27: 27 / 26 = 1 gives "A" and 27 % 26 = 1 gives "B", so "AB". Two letters
  // reach as far as column 702.
  return QString(QChar(64 + k / 26)) + QChar(65 + k % 26);
}

}  // namespace zu
