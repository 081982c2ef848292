/*
 * Checks a workbook by reading it through once at opening, then serves single sheets from it. An
 * xlsx stays open on its handle: Open keeps the names and value areas by position, BlockFits
 * answers from those areas and Sheet reads the file again. An xls is loaded whole into whole_,
 * which the later calls use instead.
 */
#include "platform/SheetFile.h"

#include <QFileInfo>
#include <new>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/XlsxParts.h"

namespace platform {

namespace {
QString outOfMemory() { return QStringLiteral("内存不足，工作簿过大，无法读出。"); }
}  // namespace

std::unique_ptr<SheetFile> SheetFile::Open(const QString& path, QString* error,
                                           const WorkbookReadLimits& limits,
                                           const SheetSeen& seen) {
  std::unique_ptr<SheetFile> file(new SheetFile);
  file->limits_ = limits;
  // Held open before the read, so the sheets read later are those checked.
  file->file_.setFileName(path);
  const bool open = file->file_.open(QIODevice::ReadOnly);
  if (open && SniffWorkbook(file->file_.peek(8)) == WorkbookFileKind::Xls) {
    file->file_.close();
    file->whole_ = LoadWorkbook(path, error, limits);
    if (!file->whole_) return nullptr;
    file->names_ = file->whole_->SheetNames();
    if (seen)
      for (int i = 1; i <= file->whole_->Count(); ++i)
        seen(i - 1, *SheetValues::Of(*file->whole_->Sheet(i)));
    return file;
  }
  // A file that is no package to read is refused as the layer's reads
  // refuse it.
  if (!open || SniffWorkbook(file->file_.peek(8)) != WorkbookFileKind::Xlsx ||
      file->file_.size() > limits.maxFileBytes) {
    // Called for its message alone: the sheets it may return are dropped, and the result here is
    // null either way.
    if (!OpenWorkbookSheets(path, error, limits) && error && error->isEmpty())
      *error = QStringLiteral("无法打开文件“%1”").arg(path);
    return nullptr;
  }
  // Kept because the allowance grows with the file's size; Sheet passes the same size again and so
  // gets the same bounds.
  file->bytes_ = file->file_.size();
  // Then the sheets in turn, as a load reads them, each cell's value a
  // small record; the shared texts are read once, for all.
  try {
    xlsx::Book book(file->file_.handle(), file->bytes_, limits.ForFile(file->bytes_));
    QString why;
    bool read = book.Open(&why);
    // Named as a loaded workbook names them.
    Workbook named(0);
    for (size_t i = 0; read && i < book.Sheets().size(); ++i)
      named.Insert(named.Count(), book.Sheets()[i].name);
    file->names_ = named.SheetNames();
    for (size_t i = 0; read && i < book.Sheets().size(); ++i) {
      // Scratch book and values end with each turn of the loop, so the cells of one sheet are gone
      // before the next is read.
      Workbook scratch(0);
      Worksheet* ws = scratch.Insert(0, file->names_[qsizetype(i)]);
      SheetValues values(book.Strings());
      read = book.ReadSheetAt(i, ws, &why, &values);
      if (!read) break;
      values.Hold();
      // Pushed in sheet order, so areas_[i] belongs to names_[i].
      file->areas_.push_back(values.ValueArea());
      if (seen) seen(int(i), values);
    }
    if (!read) {
      if (error) *error = why.isEmpty() ? TooLargeToRead() : why;
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    if (error) *error = outOfMemory();
    return nullptr;
  }
  return file;
}

qsizetype SheetFile::IndexOf(const QString& name) const {
  qsizetype i = 0;
  while (i < names_.size() && names_[i].compare(name, Qt::CaseInsensitive) != 0) ++i;
  return i < names_.size() ? i : -1;
}

bool SheetFile::BlockFits(const QString& name, QString* error) const {
  const qsizetype i = IndexOf(name);
  // An unknown name passes here; Sheet is where it shows, as null with an empty error.
  if (i < 0) return true;
  if (whole_) {
    const Worksheet* ws = whole_->Sheet(name);
    return !ws || platform::BlockFits(*ws, ws->ValueArea(), error);
  }
  if (size_t(i) >= areas_.size()) return true;
  // The sheet handed over has a name but no cells; the size judged is the area kept by Open.
  Workbook named(0);
  return platform::BlockFits(*named.Insert(0, names_[i]), areas_[size_t(i)], error);
}

// `error` must not be null here, unlike in Open. For an xls each call returns the same shared
// workbook with its other sheets too, so a change made by one caller is seen by the next; for an
// xlsx each call builds a new one.
std::shared_ptr<Workbook> SheetFile::Sheet(const QString& name, QString* error) {
  error->clear();
  const qsizetype i = IndexOf(name);
  if (i < 0) return nullptr;
  if (whole_) return whole_;
  try {
    xlsx::Book book(file_.handle(), bytes_, limits_.ForFile(bytes_));
    QString why;
    auto out = std::make_shared<Workbook>(0);
    Worksheet* ws = out->Insert(0, names_[i]);
    if (!book.Open(&why) || size_t(i) >= book.Sheets().size() ||
        !book.ReadSheetAt(size_t(i), ws, &why)) {
      *error = why.isEmpty() ? TooLargeToRead() : why;
      return nullptr;
    }
    ws->HoldReadCells();
    // Print titles are keyed by the sheet's position in the file, counted from 0, not by its place
    // in the new workbook.
    if (const auto t = book.Titles().constFind(int(i)); t != book.Titles().cend())
      ws->PageSetup().PrintTitleRows = t.value();
    out->FullName = QFileInfo(file_).absoluteFilePath();
    out->Saved = true;
    return out;
  } catch (const std::bad_alloc&) {
    *error = outOfMemory();
    return nullptr;
  }
}

}  // namespace platform
