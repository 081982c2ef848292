// The change notices "调课通知": per class and per teacher the lessons that
// changed since the timetable file was opened, old beside new.
#include <QStringList>
#include <functional>

#include "model/ChangeLists.h"
#include "model/School.h"
#include "platform/Workbook.h"
#include "printing/PrintKBClass.h"
#include "printing/ReportBooks.h"

namespace zu {
namespace {

using platform::Worksheet;

// One block per entry with changes: a title, the column heads, the rows
// GridBuffer holds, an empty row.
void fillNotices(Worksheet* ws, int entries, const std::function<qint16(qint16)>& changeList,
                 const std::function<QString(int)>& title) {
  int r = 1;
  for (int i = 0; i < entries; ++i) {
    const int n = changeList(qint16(i));
    if (n <= 0) continue;
    ws->Cells(r, 1).SetValue(title(i) + QStringLiteral(" 有变动的课"));
    ws->Cells(r + 1, 1).SetValue(QStringLiteral("课时"));
    ws->Cells(r + 1, 2).SetValue(QStringLiteral("原来的课"));
    ws->Cells(r + 1, 3).SetValue(QStringLiteral("现在的课"));
    const int columns = M.GridBuffer.Columns();
    QList<QStringList> rows;
    for (int k = 0; k < n && k < M.GridBuffer.Rows(); ++k) {
      QStringList row;
      for (int c = 0; c < columns; ++c) row << M.GridBuffer(k, c);
      rows << row;
    }
    if (columns > 0) ws->Range(r + 2, 1, r + n + 1, columns).SetValues(rows);
    r += n + 3;
  }
}

}  // namespace

void PrintKBClass::PrintKBchange() {
  auto book = std::make_shared<platform::Workbook>(1);
  Worksheet* ws = book->Add();
  ws->SetName(QStringLiteral("班课表变动通知"));
  fillNotices(ws, int(M.Classes.size()), ClassChangeList,
              [](int c) { return M.Classes[c].年级名 + M.Classes[c].班名; });
  ws = book->Add();
  ws->SetName(QStringLiteral("教师课表变动通知"));
  fillNotices(ws, int(M.Teachers.size()), TeacherChangeList,
              [](int t) { return M.Teachers[t].姓名; });
  HandOverPreview(book);
}

}  // namespace zu
