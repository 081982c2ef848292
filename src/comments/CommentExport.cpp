/*
 * Turns the student list into a table workbook and a text document, and reads student names back
 * out of a workbook. Both exports walk the student elements in document order and take name and
 * pingyu from each; the file variants build the result in memory and hand it to its own save call
 * together with `error`. Reading works through a callback run per sheet, so the names collected
 * and the found flag live in the enclosing function and outlast each sheet.
 */
#include "comments/CommentExport.h"

#include "comments/StudentFile.h"
#include "comments/VelmoState.h"
#include "platform/SheetFile.h"
#include "platform/SheetValues.h"
#include "platform/TextConv.h"

namespace velmo {

std::shared_ptr<platform::Workbook> CommentWorkbook() {
  auto book = std::make_shared<platform::Workbook>();
  platform::Worksheet* ws = book->Add();
  ws->SetName(QStringLiteral("Velmo"));
  ws->Cells(1, 1).SetValue(QStringLiteral("姓名"));
  ws->Cells(1, 2).SetValue(QStringLiteral("评语"));
  // Row 1 holds the headings, so the first student lands in row 2 and the third in row 4.
  int r = 2;
  for (pugi::xml_node st : StudentsNode().children("student")) {
    ws->Cells(r, 1).SetValue(TextOf(st.child("name")));
    ws->Cells(r, 2).SetValue(TextOf(st.child("pingyu")));
    ++r;
  }
  return book;
}

bool ExportToExcelFile(const QString& path, QString* error) {
  return CommentWorkbook()->SaveAs(path, error);
}

platform::DocxDocument CommentDocument(bool pageBreaks) {
  platform::DocxDocument doc;
  const QString signature = BrToLines(SysText("teacherinfo"));
  const QString crlf = QStringLiteral("\r\n");
  for (pugi::xml_node st : StudentsNode().children("student")) {
    doc.TypeText(TextOf(st.child("name")) + QStringLiteral("：") + crlf);
    doc.TypeText(QStringLiteral("    ") + TextOf(st.child("pingyu")) + crlf);
    doc.SetAlignment(platform::ParagraphAlign::Right);
    doc.TypeText(signature + crlf);
    // Set back before the separator and the next name, which would otherwise be right-aligned too.
    doc.SetAlignment(platform::ParagraphAlign::Left);
    if (pageBreaks)
      doc.InsertPageBreak();
    else
      doc.TypeText(crlf);
  }
  return doc;
}

bool ExportToWordFile(const QString& path, bool pageBreaks, QString* error) {
  return CommentDocument(pageBreaks).Save(path, error);
}

NamesRead NamesOfWorkbookFile(const QString& path, QStringList* names, QString* error,
                              const std::function<void(const QString&)>& progress) {
  bool found = false;
  QStringList read;
  const auto look = [&](int index, const platform::SheetValues& ws) {
    if (progress) progress(QStringLiteral("正在检查工作表%1......").arg(index + 1));
    // Once a sheet had the heading, later ones still report progress but add no names.
    if (found) return;
    int column = 0;
    for (int c = 1; c <= 256 && !column; ++c)
      if (conv::Trim(ws.ValueAt(1, c).ToText()) == u"姓名") column = c;
    if (!column) return;
    found = true;
    for (int r = 2; r <= 350; ++r) {
      const QString name = conv::Trim(ws.ValueAt(r, column).ToText());
      if (name.isEmpty()) continue;
      read << name;
      if (progress) progress(QStringLiteral("正在导入学生：") + name);
    }
  };
  // `names` is appended to only after the whole file was read, so a failure leaves the caller's
  // list as it was.
  if (!platform::SheetFile::Open(path, error, {}, look)) return NamesRead::Unread;
  *names << read;
  return found ? NamesRead::Found : NamesRead::NoColumn;
}

}  // namespace velmo
