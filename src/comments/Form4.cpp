/*
 * Edits the stored export signature and the two picking options. The constructor loads them from
 * the system texts; confirming stores them again and also sets the options on the main window, so
 * they apply at once. Closing the dialog any other way changes nothing.
 */
#include "comments/Form4.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "comments/Form1.h"
#include "comments/StudentFile.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {

Form4::Form4(Form1* main) : QDialog(main), main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("系统设置"));
  FixClientTwips(this, 4350, 2205);
  Label1 = new QLabel(QStringLiteral("导出WORD文件时的教师签名："), this);
  PlaceTwips(Label1, 120, 120, 2535, 255);
  Text1 = new QPlainTextEdit(this);
  PlaceTwips(Text1, 120, 360, 4095, 735);
  Check1 = new QCheckBox(QStringLiteral("单击时就选则"), this);
  PlaceTwips(Check1, 120, 1200, 1575, 255);
  Check2 = new QCheckBox(QStringLiteral("自动换到下一项"), this);
  PlaceTwips(Check2, 1920, 1200, 2055, 255);
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  PlaceTwips(Command1, 2760, 1680, 1455, 375);

  Text1->setPlainText(ToWidgetText(BrToLines(SysText("teacherinfo"))));
  // Right-aligned lines.
  QTextCursor cursor(Text1->document());
  // The alignment is applied to the blocks that exist now, so this has to follow setPlainText.
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(Qt::AlignRight);
  cursor.mergeBlockFormat(format);

  const QString set = SysText("systemset");
  // An option is off only when its own character is '0'; a missing character means on. "0" gives
  // off and on, "10" gives on and off.
  Check1->setChecked(!(set.size() >= 1 && set.at(0) == u'0'));
  Check2->setChecked(!(set.size() >= 2 && set.at(1) == u'0'));
  connect(Command1, &QPushButton::clicked, this, [this] { Confirm(); });
  CentreOn(this, main);
}

void Form4::Confirm() {
  const QString signature = LinesToBr(FromWidgetText(Text1->toPlainText()));
  // Checked before the first write, so a refused signature leaves all the settings untouched.
  if (!conv::XmlCanHold(signature)) {
    Message(QStringLiteral("签名中有不能保存的控制字符，请去掉后再确定。"));
    return;
  }
  SetSysText("teacherinfo", signature);
  main_->ClickSelect = Check1->isChecked();
  main_->AutoChange = Check2->isChecked();
  // The order of the two characters must match the positions the constructor reads.
  SetSysText("systemset", QString(Check1->isChecked() ? u'1' : u'0') +
                              QString(Check2->isChecked() ? u'1' : u'0'));
  StudentChanged();
  close();
}

}  // namespace velmo
