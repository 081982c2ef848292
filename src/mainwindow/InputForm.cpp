/*
 * Asks for one text in a modal box with an editable list. ShowForm fills the list from a
 * "|"-joined string, clears outStr and runs the box; the confirm button stores the text there,
 * while other ways out leave it empty. The static outStr and hint_ are shared by all uses, so a
 * caller must read the answer before the next one.
 */
#include "mainwindow/InputForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/Prompts.h"
#include "platform/PlatformFacts.h"

namespace zu {
namespace {

using platform::TwipsToPixels;

InputForm* g_current = nullptr;

QRect InputTwips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

}  // namespace

QString InputForm::outStr;
Tip InputForm::hint_;

InputForm* InputForm::Current() { return g_current; }

// "a||b" gives a and b; an empty string gives an empty list.
QStringList InputForm::Choices(const QString& iSelectStr) {
  QStringList out;
  for (const QString& piece : (iSelectStr + QStringLiteral("||")).split(u'|'))
    if (!piece.isEmpty()) out.append(piece);
  return out;
}

InputForm::InputForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("InputForm"));
  setWindowTitle(QStringLiteral("请输入......"));
  setFixedSize(TwipsToPixels(4155), TwipsToPixels(1350));

  Label1 = new QLabel(QStringLiteral("请在下面选择或者输入新内容："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(InputTwips(120, 240, 2655, 255));

  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  // The text stays as typed: no completion, and Enter matches a choice only
  // letter for letter.
  Combo1->setCompleter(nullptr);
  Combo1->setGeometry(InputTwips(120, 720, 2655, 360));
  QFont f(QStringLiteral("宋体"));
  f.setPointSize(12);
  f.setBold(true);
  Combo1->setFont(f);
  QPalette p = Combo1->palette();
  p.setColor(QPalette::Text, QColor(0, 0, 255));
  Combo1->setPalette(p);
  // The line edit is a widget of its own, so it gets the blue text colour too.
  Combo1->lineEdit()->setPalette(p);

  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(InputTwips(3000, 240, 975, 375));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(InputTwips(3000, 720, 975, 375));
  // Neither button is pressed by Enter or Esc.
  for (QPushButton* b : {Command1, Command2}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then click
    // one.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  setTabOrder(Combo1, Command1);
  setTabOrder(Command1, Command2);

  connect(Command1, &QPushButton::clicked, this, [this] {
    // Stored before accept() ends the modal loop, so the answer is there when ShowForm returns.
    outStr = Combo1->currentText();
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

InputForm::~InputForm() {
  if (g_current == this) g_current = nullptr;
}

void InputForm::keyPressEvent(QKeyEvent* e) {
  // Swallowed here because QDialog would close on Esc and look for a default button on Enter.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Accepting, rejecting and the close box all pass through here, so the hint is removed on each way
// out.
void InputForm::done(int r) {
  // The hint goes with the box.
  if (hint_) hint_->Close();
  hint_.reset();
  QDialog::done(r);
}

void InputForm::ShowForm(QWidget* owner, const QString& iCaption, const QString& iSelectStr,
                         const QString& iDefault) {
  if (iSelectStr.isEmpty())
    hint_ = ShowTip(QStringLiteral("现在没有可以选择的内容，请直接输入新的内容，比如“语文”。"), 10);
  InputForm box(owner);
  box.setWindowTitle(iCaption);
  box.Combo1->clear();
  box.Combo1->addItems(Choices(iSelectStr));
  // Comes after addItems, since adding to an empty combo box selects the first item and puts its
  // text in the edit field.
  box.Combo1->setEditText(iDefault);
  outStr.clear();
  if (owner) box.move(owner->geometry().center() - box.rect().center());
  // Points at a local object, so it is valid just while exec() runs.
  g_current = &box;
  box.exec();
  g_current = nullptr;
}

}  // namespace zu
