/*
 * Puts a window on top of the open and save functions of namespace zu, which report back to it
 * through the FileWindowView interface. The constructor installs the window as that view;
 * OpenSystem and SaveSystem show it and then call the function of the same name. A password takes
 * a second pass: the prompt is shown, the first open returns, and Command1_Click stores the typed
 * text in FileValues and starts OpenXML again with the path kept there.
 */
#include "files/FileOption.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "files/XmlTimetable.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"

namespace zu {

// Until the first call no window is installed and FileView answers with the silent view.
FileOption& FileOption::Instance() {
  // Lives until the program ends, like the values it keeps.
  static FileOption* window = new FileOption;
  return *window;
}

FileOption::FileOption() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FileOption"));
  setWindowTitle(QStringLiteral("保存、打开系统"));
  setFixedSize(platform::TwipsToPixels(6750), platform::TwipsToPixels(3795));
  // The # selectors match object names, so a renamed object loses its style. Character 42 is the
  // asterisk shown for typed letters.
  setStyleSheet(
      QStringLiteral("#FileOption { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                     " stop:0 #2f5f9e, stop:1 #173a6b); }"
                     "#Picture1 { background: #e8eef7; border: 1px solid #173a6b; }"
                     "QLineEdit { lineedit-password-character: 42; }"));

  Label1 = new QLabel(QStringLiteral("请稍候...."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  Label1->setFont(bold);
  Label1->setStyleSheet(QStringLiteral("color: white;"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(QStringLiteral("color: white;"));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignBottom);

  Picture1 = new QFrame(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Label3 = new QLabel(QStringLiteral("请输入课表文件的密码："), Picture1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Text1 = new QLineEdit(Picture1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setEchoMode(QLineEdit::Password);
  Command1 = new QPushButton(QStringLiteral("确定"), Picture1);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setDefault(true);
  Command2 = new QPushButton(QStringLiteral("放弃"), Picture1);
  Command2->setObjectName(QStringLiteral("Command2"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* panel = new QVBoxLayout(Picture1);
  panel->addWidget(Label3);
  panel->addWidget(Text1);
  panel->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 12);
  layout->addWidget(Label1, 1);
  layout->addWidget(Picture1);
  layout->addWidget(Label2);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // A default button answers Enter only inside a QDialog; this is a plain QWidget, so the text box
  // needs its own connection.
  connect(Text1, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  Picture1->hide();
  // Comes last, when the labels and boxes that the view's methods touch exist.
  SetFileView(this);
}

// Returns to the silent view, so FileView can't hand out a destroyed window.
FileOption::~FileOption() { SetFileView(nullptr); }

// Resets texts, panel and position for a new showing. Show calls it only while the window is
// hidden.
void FileOption::load() {
  Picture1->hide();
  Label1->setText(QStringLiteral("请稍候...."));
  Label2->setText(QGuiApplication::applicationDisplayName() + QStringLiteral("V") + M.VersionText);
  // Subtracting the window's own centre turns the screen's centre into a top left corner.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

// setParent hides the window, and without the flags argument it would also lose its tool and
// frameless style. It is shown again with show(), not Show(), which would run load and reset the
// progress text.
void FileOption::setOwner(QWidget* owner) {
  if (parentWidget() == owner) return;
  const bool shown = isVisible();
  setParent(owner, windowFlags());
  if (shown) show();
}

bool FileOption::OpenSystem(const QString& FileName, QWidget* owner) {
  setOwner(owner);
  // A blank name opens nothing, so no window appears for it.
  if (!FileName.trimmed().isEmpty()) Show();
  const bool opened = zu::OpenSystem(FileName);
  return opened;
}

bool FileOption::SaveSystem(const QString& FileName) {
  setOwner(nullptr);
  Show();
  // The zu:: is essential: without it the method would call itself without end.
  return zu::SaveSystem(FileName);
}

// Repeated calls during one operation keep the current text and position. repaint draws at once,
// without waiting for the event loop, which gets no turn while a file is being read or written.
void FileOption::Show() {
  if (!isVisible()) load();
  show();
  repaint();
}

void FileOption::SetCaption(const QString& text) { setWindowTitle(text); }

void FileOption::SetProgress(const QString& text) {
  Label1->setText(text);
  Label1->repaint();
}

void FileOption::ShowPasswordPrompt() {
  Text1->clear();
  Picture1->show();
  Show();
  Text1->setFocus();
}

// Only hides: the instance and FileValues remain, and the next Show goes through load again.
void FileOption::Close() { hide(); }

// The password must be stored before the call. The result is dropped here because the OpenSystem
// call that led to the prompt has already returned.
void FileOption::Command1_Click() {
  FileValues().TypedPassword = Text1->text();
  zu::OpenXML(FileValues().OpenPath);
}

void FileOption::Command2_Click() {
  Picture1->hide();
  Close();
}

}  // namespace zu
