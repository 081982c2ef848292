/*
 * Asks for a target path and format, then exports the comments to a workbook or a document. The
 * path text decides which: the radio buttons and the file chooser only adjust it, and confirming
 * picks the exporter from its last three characters. The exporter's result is shown in a message
 * before the dialog closes.
 */
#include "comments/Form3.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "comments/CommentExport.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"

namespace velmo {

Form3::Form3(QWidget* owner) : QDialog(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("导出评语"));
  // Twips are 1440 to the inch, so 5700 by 1365 comes to 380 by 91 pixels at 96 dots per inch.
  FixClientTwips(this, 5700, 1365);
  Label1 = new QLabel(QStringLiteral("导出评语的位置："), this);
  PlaceTwips(Label1, 120, 120, 1455, 255);
  Text1 = new QLineEdit(this);
  PlaceTwips(Text1, 120, 360, 4335, 375);
  Command2 = new QPushButton(QStringLiteral("..."), this);
  PlaceTwips(Command2, 4560, 360, 975, 375);
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  PlaceTwips(Command1, 4560, 840, 975, 375);
  Option1[0] = new QRadioButton(QStringLiteral("EXCEL格式"), this);
  PlaceTwips(Option1[0], 120, 960, 1695, 255);
  Option1[1] = new QRadioButton(QStringLiteral("WORD格式"), this);
  PlaceTwips(Option1[1], 1560, 960, 1935, 255);
  Check1 = new QCheckBox(QStringLiteral("自动分页"), this);
  PlaceTwips(Check1, 3240, 960, 1575, 255);
  Option1[0]->setChecked(true);

  Text1->setText(WritePathOf(QStringLiteral("Velmo.xls")));
  for (int n = 0; n < 2; ++n)
    connect(Option1[n], &QRadioButton::clicked, this, [this, n] { ChooseOption(n); });
  connect(Command2, &QPushButton::clicked, this, [this] { ChoosePath(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Confirm(); });
  CentreOn(this, owner);
}

void Form3::ChooseOption(int n) {
  Option1[n]->setChecked(true);
  QString path = Text1->text();
  // Drops a dot and three-letter ending before the new one is added: "Velmo.xls" becomes "Velmo"
  // and then "Velmo.doc".
  path.chop(qMin<qsizetype>(4, path.size()));
  Text1->setText(path + (n == 0 ? QStringLiteral(".xls") : QStringLiteral(".doc")));
}

void Form3::ChoosePath() {
  const QString chosen = CurrentPrompts().SaveFileName(
      QStringLiteral("保存文件的路径及文件名..."), Text1->text(),
      QStringLiteral("电子表格文件 (*.xls);;WORD文件 (*.doc);;所有文件 (*.*)"));
  // An empty result leaves both the path and the format as they were.
  if (chosen.isEmpty()) return;
  // setChecked does not emit clicked, so ChooseOption does not run and the chosen path is kept as
  // it is.
  Option1[chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ? 0 : 1]->setChecked(true);
  Text1->setText(chosen);
}

void Form3::Confirm() {
  // Lower-casing makes "REPORT.XLS" count as a workbook too.
  const QString ending = Text1->text().right(3).toLower();
  if (ending == u"xls")
    ExportToExcel();
  else if (ending == u"doc")
    ExportToWord();
  close();
}

void Form3::ExportToExcel() {
  QString error;
  if (ExportToExcelFile(Text1->text(), &error))
    Message(QStringLiteral("导出完毕"));
  else
    Message(QStringLiteral("导出失败：") + error);
}

void Form3::ExportToWord() {
  QString error;
  // The page-break box matters only here; the workbook export does not read it.
  if (ExportToWordFile(Text1->text(), Check1->isChecked(), &error))
    Message(QStringLiteral("写入完成"));
  else
    Message(QStringLiteral("导出失败：") + error);
}

}  // namespace velmo
