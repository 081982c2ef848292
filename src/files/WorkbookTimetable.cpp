// The open and save sequences of the workbook timetable file and the grid
// cell codec shared by its reader and writer.

#include "files/WorkbookTimetable.h"

#include <QFileInfo>
#include <utility>

#include "files/FileWindow.h"
#include "files/SharedCopies.h"
#include "files/UserSet.h"
#include "files/XmlCommon.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/WorkbookFile.h"

namespace zu {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The kind numbers must match those of storeField, or a text written out would come back into
// another field.
QString fieldOf(const CellRecord& c, qint16 kind) {
  switch (kind) {
    case 1:
      return c.课程;
    case 2:
      return c.教师;
    case 3:
      return c.预设;
    case 4:
      return c.教室;
    case 5:
      return QString::number(c.连堂);
    default:
      return QString();
  }
}

// False stops the decoding of the slot.
bool storeField(CellRecord& c, qint16 kind, const QString& v) {
  switch (kind) {
    case 1:
      c.课程 = v;
      return true;
    case 2:
      c.教师 = v;
      return true;
    case 3:
      c.预设 = v;
      return true;
    case 4:
      c.教室 = v;
      return true;
    case 5:
      // A text that is no 16-bit number leaves 连堂 as it was, and the false also ends the storing
      // for the later weeks of the slot.
      if (const auto n = xmlfile::Int16Of(v)) {
        c.连堂 = *n;
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

QString GridCellText(qint16 ban, qint16 day, qint16 period, qint16 kind, const QString& text,
                     const QString& mode, files::SharedCopies<QString>* shared) {
  const qsizetype W = M.周数;
  if (W < 1 || day < 0 || period < 0) return QString();
  // The weeks of a slot lie side by side, the slots day by day within a period. With 5 days and 2
  // weeks, period 1 on day 3 starts at (1 * 5 + 3) * 2 = 16 and takes cells 16 and 17.
  const qsizetype s = (qsizetype(period) * M.上课天数 + day) * W;
  if (mode == QStringLiteral("write")) {
    // Read only: the cells the snapshot shares are not copied.
    const ClassRecord* c = At(std::as_const(M.Classes), ban);
    if (!c) return QString();
    QStringList v;
    for (qsizetype i = 0; i < W; ++i) {
      const CellRecord* cell = At(c->课表, s + i);
      if (!cell) return QString();
      v.append(fieldOf(*cell, kind));
    }
    // Weeks that all agree give one text, which a store spreads over every week again; a single
    // difference gives all weeks, joined in order. W is at least 1 here, so v[0] exists.
    for (qsizetype i = 1; i < W; ++i)
      if (v[i - 1] != v[i]) return v.join(kCrLf);
    return v[0];
  }
  ClassRecord* c = At(M.Classes, ban);
  if (!c) return QString();
  // False for a missing cell as well as for a refused text; both loops below stop at the first
  // false, keeping what they stored before it.
  const auto store = [&](qsizetype week, const QString& v) {
    CellRecord* cell = At(c->课表, s + week);
    return cell && storeField(*cell, kind, v);
  };
  const auto share = [&](const QString& v) -> const QString& {
    return shared ? shared->Share(v) : v;
  };
  // Only the pair CR LF separates weeks; a lone CR or LF stays part of the text.
  if (!text.contains(u'\r') || !text.contains(kCrLf)) {
    // One text for every week; an empty one is stored as no text.
    const QString one = text.isEmpty() ? QString() : share(text);
    for (qsizetype i = 0; i < W; ++i)
      if (!store(i, one)) break;
    return QString();
  }
  const QStringList values = text.split(kCrLf);
  // Surplus pieces are dropped, and weeks without a piece keep their value: with 4 weeks and 2
  // pieces, weeks 2 and 3 stay as they were.
  for (qsizetype i = 0; i < W && i < values.size(); ++i)
    if (!store(i, share(values[i]))) break;
  return QString();
}

bool OpenWorkbookTimetable(const QString& FileName) {
  FileWindowView& view = FileView();
  view.Show();
  view.SetCaption(QStringLiteral("正在打开课表文件，请稍侯..."));
  FileValues().WorkbookPath = FileName;
  const QFileInfo info(FileName);
  // A folder or a hidden file counts as not found too. This return comes before the limit tables
  // and the general failure message.
  if (!info.isFile() || info.isHidden()) {
    UI().MessageBox(QStringLiteral("没有找到指定文件！"), MsgButtons::Ok);
    view.Close();
    return false;
  }
  bool success = false;
  QString unread;  // why the workbook could not be read
  {
    // One sheet at a time: the school grows as the sheets read go.
    const std::unique_ptr<platform::WorkbookSheets> book =
        platform::OpenWorkbookSheets(FileName, &unread);
    if (book) {
      QStringList renamed;
      // Only Read sets success, so a wrong version brings its own message here and then the
      // general one below.
      switch (ReadTimetableWorkbook(*book, &renamed, &unread)) {
        case WorkbookReadResult::WrongVersion:
          UI().MessageBox(QStringLiteral("版本错误！不能读入。"), MsgButtons::Ok);
          break;
        case WorkbookReadResult::NotTimetable:
          break;
        case WorkbookReadResult::Read:
          UI().WriteTreeview1();
          view.SetProgress(QStringLiteral("打开完毕！"));
          // Set only after a full read, so a failed open keeps the former path.
          M.CurrentFile = FileName;
          success = true;
          CheckMenuFile(M.CurrentFile);
          TellOfRenamedTeachers(renamed);
          TellOfTimetableValuesOnly(*book);
          break;
      }
    }
  }
  // Runs after a failed open as well; a 0 in this entry is taken to mean that the tables have not
  // been built.
  if (M.最值.日[40] == 0) BuildLimitTables();
  if (!success) {
    QString text = QStringLiteral("打开文件失败，可能这个文件不是本系统生成的。");
    if (!unread.isEmpty()) text += u'\n' + unread;
    UI().MessageBox(text, MsgButtons::Ok);
  }
  view.Close();
  return success;
}

bool SaveWorkbookTimetable(const QString& FileName) {
  FileWindowView& view = FileView();
  view.SetCaption(QStringLiteral("正在保存课表文件，请稍侯..."));
  view.Show();
  FileValues().WorkbookPath = FileName;
  bool stored = false;
  QString why;
  // Running out of memory while the workbook is built or stored ends as an ordinary failed save,
  // with the same message.
  try {
    stored = TimetableWorkbook()->SaveAs(FileName, &why);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) {
    view.Close();
    UI().MessageBox(SaveFailedText(why), MsgButtons::Ok);
    return false;
  }
  // The caller makes the path the current file.
  CheckMenuFile(FileName);
  view.SetProgress(QStringLiteral("保存完毕！"));
  view.Close();
  return true;
}

}  // namespace zu
