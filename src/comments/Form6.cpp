/*
 * Gathers student names in one text box, typed or imported from a workbook, and adds them through
 * the main window. An import only puts names into the box, so they can still be edited; nobody
 * becomes a student until Confirm splits the text. Names the student file cannot hold are left out
 * and reported together at the end.
 */
#include "comments/Form6.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "comments/CommentExport.h"
#include "comments/CommentText.h"
#include "comments/Form1.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "platform/PlatformFacts.h"
#include "platform/TextConv.h"

namespace velmo {

Form6::Form6(Form1* main) : QDialog(main), main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("新增学生"));
  FixClientTwips(this, 6465, 2085);
  Label1 = new QLabel(QStringLiteral("请输入新同学的姓名,多个名字间用\"，\"或者回车分开："), this);
  PlaceTwips(Label1, 120, 120, 4695, 255);
  Text1 = new QPlainTextEdit(this);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlaceTwips(Text1, 120, 360, 6135, 1095);
  Label2 = new QLabel(
      QStringLiteral("注：电子表格文档第一行必须有一个单元格的内容是\"姓名\"二字！"), this);
  Label2->setWordWrap(true);
  PlaceTwips(Label2, 120, 1560, 3255, 495);
  Command2 = new QPushButton(QStringLiteral("从Excel导入"), this);
  PlaceTwips(Command2, 3600, 1560, 1215, 375);
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  PlaceTwips(Command1, 5040, 1560, 1215, 375);
  connect(Command1, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(Command2, &QPushButton::clicked, this, [this] { ChooseWorkbook(); });
  CentreOn(this, main);
}

void Form6::Confirm() {
  QStringList refused;
  for (const QString& name : SplitNames(FromWidgetText(Text1->toPlainText()))) {
    // The student file cannot hold control characters (a NUL would cut the
    // name): such a name is refused, not changed.
    if (!conv::XmlCanHold(name)) {
      // The bad characters are removed only for the message; the name itself is not added in a
      // cleaned form.
      refused << conv::WithoutBadXmlChars(name);
      continue;
    }
    // The selection uses the name Addnewstudent returns, which need not be assumed equal to the
    // typed one. Each pass selects again, so later names take over the selection.
    main_->SelectStudent(main_->Addnewstudent(name));
  }
  if (!refused.isEmpty())
    Message(QStringLiteral("这些姓名中有不能保存的控制字符，没有加入：") + conv::FewNames(refused));
  main_->activateWindow();
  close();
}

void Form6::ChooseWorkbook() {
  const QString path = CurrentPrompts().OpenFileName(
      QStringLiteral("打开文件的路径及文件名..."), platform::ProgramFolder(),
      QStringLiteral("电子表格文件 (*.xls);;所有文件 (*.*)"));
  QString chosen = path;
  // Cuts the path at its first NUL, so only the part before it is checked and opened. A cancelled
  // prompt or a path that is not a file ends quietly.
  if (const qsizetype nul = chosen.indexOf(QChar(0)); nul >= 0) chosen.truncate(nul);
  if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
  ImportNamesFromExcel(chosen);
}

void Form6::showProgress(const QString& text) {
  Text1->setPlainText(text);
  // Draws at once, because the import keeps running without returning to the event loop in
  // between.
  Text1->repaint();
}

void Form6::ImportNamesFromExcel(const QString& path) {
  // Progress texts overwrite the box during the import, so the typed names are set aside here and
  // put back on every way out.
  const QString aside = Text1->toPlainText();
  showProgress(QStringLiteral("请暂侯，正在导入姓名......"));
  QString error;
  QStringList names;
  switch (
      NamesOfWorkbookFile(path, &names, &error, [this](const QString& t) { showProgress(t); })) {
    case NamesRead::Unread: {
      Text1->setPlainText(aside);
      QString text = QStringLiteral("未知原因导致操作失败!");
      // The general message comes first, and the reader's own error text follows on a new line
      // when there is one.
      if (!error.isEmpty()) text += u'\n' + error;
      Message(text);
      return;
    }
    case NamesRead::NoColumn:
      Text1->setPlainText(aside);
      Message(QStringLiteral("没有找到“姓名”这一列，请保证你的电子表格文件中有一列是姓名！"));
      return;
    case NamesRead::Found:
      break;
  }
  QString list;
  // Each name is followed by a line break, one of the separators the label offers, so that Confirm
  // can split the list again.
  for (const QString& n : names) list += n + u'\n';
  Text1->setPlainText(aside + list);
  Message(QStringLiteral("导入完毕！"));
}

}  // namespace velmo
