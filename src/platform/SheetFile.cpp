#include "platform/SheetFile.h"

#include <QFileInfo>
#include <new>

#include "platform/SheetValues.h"
#include "platform/Workbook.h"
#include "platform/XlsxParts.h"

namespace platform {

std::unique_ptr<SheetFile> SheetFile::Open(const QString& path, QString* error,
                                           const WorkbookReadLimits& limits) {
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
    return file;
  }
  // Every other file is checked, and refused, as the layer's own read does.
  const std::unique_ptr<WorkbookSheets> sheets = OpenWorkbookSheets(path, error, limits);
  if (!sheets || !sheets->ReadRest(error)) return nullptr;
  if (!open) {
    if (error) *error = QStringLiteral("无法打开文件“%1”").arg(path);
    return nullptr;
  }
  file->bytes_ = file->file_.size();
  file->names_ = sheets->SheetNames();
  return file;
}

std::shared_ptr<Workbook> SheetFile::Sheet(const QString& name, QString* error) {
  error->clear();
  qsizetype i = 0;
  while (i < names_.size() && names_[i].compare(name, Qt::CaseInsensitive) != 0) ++i;
  if (i == names_.size()) return nullptr;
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
    if (const auto t = book.Titles().constFind(int(i)); t != book.Titles().cend())
      ws->PageSetup().PrintTitleRows = t.value();
    out->FullName = QFileInfo(file_).absoluteFilePath();
    out->Saved = true;
    return out;
  } catch (const std::bad_alloc&) {
    *error = QStringLiteral("内存不足，工作簿过大，无法读出。");
    return nullptr;
  }
}

}  // namespace platform
