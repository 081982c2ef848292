/*
 * Builds the wizard window in code and steps it through its pages. The constructor lays out the
 * page frames and buttons, load() fills page 1 from NewSystemPrefill, and the first press of
 * Command2 gathers the boxes into a NewSystemTexts, hands it to BuildNewSystem and turns to page
 * 2. The caption of Command2 decides what its next press does, so changing that text changes
 * behaviour. The links of page 2 are plain labels: their clicks arrive through eventFilter and go
 * on to the hooks of NewSystemFormLinks or to NewSystemSave.
 */
#include "files/NewSystemForm.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/FileOption.h"
#include "files/NewSystem.h"
#include "model/Frontend.h"
#include "model/Prompts.h"

namespace zu {
namespace {

// The text boxes carry "\n"; the wizard's lists are read with CR LF.
QString boxText(const QPlainTextEdit* box) {
  return box->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

QLabel* link(const QString& text, QWidget* parent, QObject* filter) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  l->setCursor(Qt::PointingHandCursor);
  l->installEventFilter(filter);
  return l;
}

}  // namespace

// The one set of hooks for the whole program, made on the first call. It is returned by reference,
// so a hook assigned at any time counts from the next click on.
NewSystemLinks& NewSystemFormLinks() {
  static NewSystemLinks links;
  return links;
}

NewSystemForm* NewSystemForm::Open(QWidget* owner) {
  auto* form = new NewSystemForm(owner);
  // Set here and not in the constructor: a form constructed directly is not deleted on closing,
  // while the pointer returned from here dangles once the window is closed.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  // rect() starts at 0,0, so its centre is half the form's size. An owner at x 100 and 800 wide
  // with a form 400 wide gives 499 - 199 = 300.
  if (owner) form->move(owner->geometry().center() - form->rect().center());
  return form;
}

NewSystemForm::NewSystemForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("NewSystemForm"));
  setWindowTitle(QStringLiteral("新建一个系统"));
  // The loop variable is a reference to the pointer, so the new frames land in the array. The
  // third frame gets no contents but must exist, since showPage walks all three.
  for (QFrame*& page : Picture1) page = new QFrame(this);

  // Page 1.
  auto* p1 = new QGridLayout(Picture1[0]);
  Text1 = new QLineEdit(Picture1[0]);
  Label4 = new QLabel(QStringLiteral("所有科目(用\",\"号或者回车分开)"), Picture1[0]);
  Text5 = new QPlainTextEdit(Picture1[0]);
  Label5 = new QLabel(QStringLiteral("所有教师名字(用\",\"号或者回车分开)"), Picture1[0]);
  Text4 = new QPlainTextEdit(Picture1[0]);
  Text12 = new QLineEdit(Picture1[0]);
  for (QPlainTextEdit* box : {Text5, Text4}) box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("课表名字："), Picture1[0]));
  left->addWidget(Text1);
  left->addWidget(Label4);
  left->addWidget(Text5);
  left->addWidget(Label5);
  left->addWidget(Text4);
  left->addWidget(new QLabel(QStringLiteral("特殊教室"), Picture1[0]));
  left->addWidget(Text12);
  auto* grades = new QGridLayout;
  grades->addWidget(new QLabel(QStringLiteral("年级名"), Picture1[0]), 0, 0);
  grades->addWidget(new QLabel(QStringLiteral("班数"), Picture1[0]), 0, 1);
  for (int i = 0; i < 7; ++i) {
    Text2[size_t(i)] = new QLineEdit(Picture1[0]);
    Text3[size_t(i)] = new QLineEdit(Picture1[0]);
    Text3[size_t(i)]->setMaximumWidth(60);
    grades->addWidget(Text2[size_t(i)], i + 1, 0);
    grades->addWidget(Text3[size_t(i)], i + 1, 1);
  }
  // The headings take row 0 and the boxes rows 1 to 7; the empty row 8 takes the spare height and
  // keeps them together at the top.
  grades->setRowStretch(8, 1);
  p1->addLayout(left, 0, 0);
  p1->addLayout(grades, 0, 1);

  // Page 2.
  auto* p2 = new QVBoxLayout(Picture1[1]);
  auto* title = new QLabel(QStringLiteral("新课表建立完毕！"), Picture1[1]);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(12);
  title->setFont(bold);
  p2->addWidget(title);
  p2->addWidget(new QLabel(QStringLiteral("您现在还可以进行以下操作："), Picture1[1]));
  Label8 = link(QStringLiteral("修改全校作息时间"), Picture1[1], this);
  Label9 = link(QStringLiteral("设置各班学科"), Picture1[1], this);
  Label10 = link(QStringLiteral("安排教师教学任务"), Picture1[1], this);
  Label11 = link(QStringLiteral("保存新建的课表"), Picture1[1], this);
  for (QLabel* l : {Label8, Label9, Label10, Label11}) p2->addWidget(l);
  p2->addStretch();

  Command2 = new QPushButton(QStringLiteral("确定"), this);
  Command3 = new QPushButton(QStringLiteral("取消"), this);
  Command8 = new QPushButton(QStringLiteral("帮助"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command8);
  buttons->addStretch();
  buttons->addWidget(Command2);
  buttons->addWidget(Command3);
  auto* layout = new QVBoxLayout(this);
  // All pages share one column; a hidden frame takes no room in a layout, so the visible one fills
  // it.
  for (QFrame* page : Picture1) layout->addWidget(page);
  layout->addLayout(buttons);

  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  // Must come before the size is fixed: load() hides the other pages, so sizeHint() measures page
  // 1 with the buttons, and the window keeps that size on page 2.
  load();
  setFixedSize(sizeHint());
}

void NewSystemForm::load() {
  showPage(0);
  Command2->setText(QStringLiteral("确定"));
  Command3->setEnabled(true);
  const NewSystemTexts t = NewSystemPrefill();
  Text1->setText(t.Text1);
  Text5->setPlainText(t.Text5);
  Text4->setPlainText(t.Text4);
  Text12->setText(t.Text12);
  for (size_t i = 0; i < 7; ++i) {
    Text2[i]->setText(t.Text2[i]);
    Text3[i]->setText(t.Text3[i]);
  }
}

// A page of -1 hides every frame; otherwise the index must be 0 to 2.
void NewSystemForm::showPage(int page) {
  for (int i = 0; i < 3; ++i) Picture1[size_t(i)]->setVisible(i == page);
  if (page >= 0) Picture1[size_t(page)]->raise();
}

void NewSystemForm::Command2_Click() {
  if (Command2->text() == QStringLiteral("确定")) {
    NewSystemTexts t;
    t.Text1 = Text1->text();
    t.Text5 = boxText(Text5);
    t.Text4 = boxText(Text4);
    t.Text12 = Text12->text();
    for (size_t i = 0; i < 7; ++i) {
      t.Text2[i] = Text2[i]->text();
      t.Text3[i] = Text3[i]->text();
    }
    BuildNewSystem(t);
    showPage(1);
    Command2->setText(QStringLiteral("完成"));
    // The new school has already replaced the old one, so there is nothing left to cancel.
    Command3->setEnabled(false);
  } else if (Command2->text() == QStringLiteral("完成")) {
    close();
  }
}

void NewSystemForm::Command3_Click() { close(); }

void NewSystemForm::Command8_Click() {
  // isHidden() asks for the frame's own state, so the page is found even while the window itself
  // is not on screen. Page 0 yields an empty text and no tip.
  const int page = !Picture1[0]->isHidden() ? 1 : !Picture1[1]->isHidden() ? 2 : 0;
  const QString text = NewSystemHelpText(page);
  if (!text.isEmpty()) ShowTip(text, -1);
}

void NewSystemForm::Label8_Click() {
  // Calling an empty std::function throws, hence the test here and in the two links below.
  if (NewSystemFormLinks().SetShiJian) NewSystemFormLinks().SetShiJian();
}

void NewSystemForm::Label9_Click() {
  if (NewSystemFormLinks().SetBan) NewSystemFormLinks().SetBan();
}

void NewSystemForm::Label10_Click() {
  if (NewSystemFormLinks().SetTea) NewSystemFormLinks().SetTea();
}

void NewSystemForm::Label11_Click() {
  NewSystemSave([](const QString& path) { return FileOption::Instance().SaveSystem(path); });
}

bool NewSystemForm::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Label8) Label8_Click();
    if (watched == Label9) Label9_Click();
    if (watched == Label10) Label10_Click();
    if (watched == Label11) Label11_Click();
  }
  // The event is passed on, so the label still handles the click itself.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zu
