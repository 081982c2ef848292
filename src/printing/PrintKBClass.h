#pragma once
// The print job: one object per print or report command. Print commands
// fill the print list with Add and call PrintKB; the reports, the template
// and the settings workbook commands call their one method. Every result
// is a new workbook handed to the user in print preview.

#include <QList>
#include <QString>
#include <memory>

#include "mainwindow/PrintJob.h"

namespace platform {
class Workbook;
class Worksheet;
}  // namespace platform

namespace zu {

// One entry of the print list.
struct PrintItem {
  qint32 xz = 0;    // 0 class, 1 teacher, 2 grade (beyond the last: whole school), 3 room, 4 group
  qint16 BJ = -1;   // object index; negative: an empty entry
  qint32 kblr = 0;  // content mode: 0 subject, 1 teacher, 2 room, 3 class, 4 preset
};

// The print template beside the program (the one read), where a new one
// is written, and its sheet.
QString PrintTemplatePath();
QString PrintTemplateWritePath();
inline constexpr char16_t kTemplateSheet[] = u"课表模板";

// The default template of the school's week shape, unsaved.
std::shared_ptr<platform::Workbook> BuildPrintTemplate();
// Builds the default template and saves it at `path`; false, with the
// reason, when the save failed (an old file there stays as it was).
bool WritePrintTemplate(const QString& path, QString* error = nullptr);
// Tells the user, when the template was read from an old binary workbook,
// that its layout was not read and how to keep it.
void TellOfTemplateValuesOnly(const platform::Workbook& book);

class PrintKBClass : public PrintJob {
 public:
  PrintKBClass();
  ~PrintKBClass() override;

  void ResetPrintXLS();
  void KsReport(const QString& yqStr) override;
  void PrintKBchange() override;
  void Add(qint32 xz, qint16 BJ, qint32 kblr) override;
  void printAllKb() override;
  void printAllTeaKb() override;
  void InPutSet(const QString& FileName) override;
  void OutKbSet(const QString& FileName) override;
  void OutKbSet3(const QString& FileName) override;
  void OutKbSet2(const QString& FileName) override;
  // Vertical layout (days down); hands back to PrintKB unless option 13 is on.
  void PrintKB2();
  // Normal layout; hands over to PrintKB2 when option 13 is on.
  void PrintKB() override;

  const QList<PrintItem>& Items() const { return items_; }
  // The sheet the last print-out filled.
  platform::Worksheet* OutSheet() const { return outSheet_; }

 private:
  void printList(bool vertical);

  QList<PrintItem> items_;
  std::shared_ptr<platform::Workbook> outBook_;
  platform::Worksheet* outSheet_ = nullptr;
};

}  // namespace zu
