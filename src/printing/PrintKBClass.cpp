/*
 * Keeps the print list, sends a job to the normal or the vertical layout, finds the template's
 * paths and passes the settings commands on.
 */
#include "printing/PrintKBClass.h"

#include <QFileInfo>

#include "platform/PlatformFacts.h"
#include "platform/Workbook.h"
#include "printing/PrintCellTexts.h"
#include "printing/SettingsWorkbook.h"

namespace zu {

namespace {
const QString kTemplateName = QStringLiteral("打印模板.xls");
}

QString PrintTemplatePath() { return platform::BesideProgramReadPath(kTemplateName); }

QString PrintTemplateWritePath() {
  // Replace the template in use where it can be written; else write one
  // where it will be read first.
  const QFileInfo current(PrintTemplatePath());
  if (current.exists() && QFileInfo(current.absolutePath()).isWritable()) return current.filePath();
  return platform::BesideProgramWritePath(kTemplateName);
}

PrintKBClass::PrintKBClass() : items_{PrintItem{}} {}
PrintKBClass::~PrintKBClass() = default;

void PrintKBClass::Add(qint32 xz, qint16 BJ, qint32 kblr) {
  // A last entry with a negative BJ is overwritten, so the blank one from the constructor is gone
  // after the first Add.
  if (items_.isEmpty() || items_.last().BJ >= 0) items_.append(PrintItem{});
  items_.last() = PrintItem{xz, BJ, kblr};
}

void PrintKBClass::PrintKB() {
  // PrintKB and PrintKB2 test the same option in opposite senses, so a call is handed over at most
  // once. Changing one test alone could make them call each other endlessly.
  if (PrintOption(13)) {
    PrintKB2();
    return;
  }
  printList(false);
}

void PrintKBClass::PrintKB2() {
  if (!PrintOption(13)) {
    PrintKB();
    return;
  }
  printList(true);
}

// Without zu:: the name would find the member itself and recurse.
void PrintKBClass::InPutSet(const QString& FileName) { zu::InPutSet(FileName); }
void PrintKBClass::OutKbSet(const QString& FileName) { zu::OutKbSet(FileName); }
void PrintKBClass::OutKbSet2(const QString& FileName) { zu::OutKbSet2(FileName); }
void PrintKBClass::OutKbSet3(const QString& FileName) { zu::OutKbSet3(FileName); }

}  // namespace zu
