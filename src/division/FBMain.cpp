/*
 * Runs the window that divides a sheet of students into new classes. Control passes through three
 * buttons in order: Command1 opens a file and lists its sheets, Command2 reads the chosen sheet
 * and fills the column pickers from its title row, and Command3 hands sheet, columns and class
 * count to DivideIntoClasses and passes the result on. The steps share sourceFile_,
 * sourceSheetBook_ and sourceSheet_, and each checks that the step before it has left what it
 * needs. Messages, the file dialog and the browser go through a DivvoFrontend.
 */
#include "division/FBMain.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <new>
#include <optional>

#include "division/ClassDivision.h"
#include "platform/PlatformFacts.h"
#include "platform/SheetFile.h"
#include "platform/TextConv.h"
#include "platform/Workbook.h"
#include "platform/WorkbookHandOver.h"

namespace divvo {

using platform::TwipsToPixels;

QString ApplicationTitle() { return QStringLiteral("Divvo系统"); }

namespace {
// One address for the whole program, created on first use. The window's constructor copies it into
// Label6, so it has to be set before the window is made.
QString& homePage() {
  static QString address;
  return address;
}
}  // namespace

QString HomePageAddress() { return homePage(); }

void SetHomePageAddress(const QString& address) { homePage() = address.trimmed(); }

// Returns the stored setting without putting it into effect; that takes a call of
// SetHomePageAddress.
QString LoadHomePageAddress() {
  QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumo"),
                QStringLiteral("Divvo"));
  const QString key = QStringLiteral("links/homePage");
  // An absent key is written out, so the file shows what can be set.
  if (!ini.contains(key)) ini.setValue(key, QString());
  return ini.value(key).toString();
}

namespace {

QString NoColumn() { return QStringLiteral("无"); }

// A workbook too large for this computer ends the job, not the program.
QString OutOfMemory() { return QStringLiteral("内存不足，工作簿过大，无法处理。"); }

// The message for a workbook that cannot be read.
QString unreadText(const QString& why) {
  QString text = QStringLiteral("打开文件错误！");
  if (!why.isEmpty()) text += u'\n' + why;
  return text;
}

void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// A whole number of at least 1, blanks around allowed.
std::optional<int> PositiveNumber(const QString& text) {
  bool ok = false;
  // toInt also fails on "3.5" and on numbers beyond the range of int, so these give no value, just
  // like 0 or an empty text.
  const int n = conv::Trim(text).toInt(&ok);
  if (!ok || n < 1) return std::nullopt;
  return n;
}

// In twips, and shared by the constructor, which makes the first picker, and Command2_Click, which
// makes the other two.
constexpr int kPickerLeft = 360, kPickerTop = 2880, kPickerWidth = 1095, kPickerHeight = 300;

}  // namespace

// Without a frontend the window makes and owns one; one passed in is merely borrowed and must
// outlive the window. Members are initialised in the order of their declaration, so ownFrontend_
// has to be declared before frontend_, which reads it.
FBMain::FBMain(DivvoFrontend* frontend, QWidget* parent)
    : QMainWindow(parent),
      ownFrontend_(frontend ? nullptr : MakeDesktopFrontend()),
      frontend_(frontend ? frontend : ownFrontend_.get()),
      back_(new QWidget(this)) {
  setWindowTitle(ApplicationTitle());
  setCentralWidget(back_);
  setFixedSize(TwipsToPixels(7350), TwipsToPixels(4530));
  QFont base(QStringLiteral("宋体"));
  base.setPointSizeF(9);
  back_->setFont(base);
  // The background picture: a soft wash of blue.
  QLinearGradient wash(0, 0, 0, 1);
  // Makes the gradient's 0 to 1 span the height of the whole widget; by default it would be a
  // single pixel.
  wash.setCoordinateMode(QGradient::ObjectMode);
  wash.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
  wash.setColorAt(1, QColor(0xD6, 0xE4, 0xF7));
  QPalette pal = back_->palette();
  pal.setBrush(QPalette::Window, QBrush(wash));
  back_->setPalette(pal);
  back_->setAutoFillBackground(true);

  auto label = [this](const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, back_);
    Place(l, left, top, width, height);
    return l;
  };
  auto button = [this](const QString& text, int left, int top, int width, int height) {
    auto* b = new QPushButton(text, back_);
    Place(b, left, top, width, height);
    return b;
  };
  QFont heading(QStringLiteral("宋体"));
  heading.setPointSizeF(10.5);
  heading.setBold(true);
  const QString darkBlue = QStringLiteral("color: rgb(0, 0, 192);");

  Label1[0] = label(QStringLiteral("第一步：打开电子表格"), 360, 240, 3255, 255);
  Label8 = label(QStringLiteral("xls文件位置"), 360, 720, 1215, 255);
  Text1 = new QLineEdit(back_);
  Place(Text1, 1440, 720, 3495, 270);
  Command4 = button(QStringLiteral("浏览"), 5040, 720, 855, 255);
  Command1 = button(QStringLiteral("打开"), 6120, 720, 855, 255);
  Label3 = label(QStringLiteral("选择表名:"), 600, 1080, 975, 255);
  Combo2 = NewCombo(1440, 1080, 1335, 300);
  Label2 = label(QStringLiteral("标题所在行"), 2880, 1080, 1095, 255);
  Combo3 = NewCombo(4080, 1080, 855, 300);
  Command2 = button(QStringLiteral("确定"), 6120, 1080, 855, 255);
  Label1[1] = label(QStringLiteral("第二步：输入基本参数"), 360, 1800, 3135, 255);
  Label4 = label(QStringLiteral("准备分成的班数："), 360, 2280, 1455, 255);
  Combo4 = NewCombo(1800, 2160, 1215, 300);
  Label5 =
      label(QStringLiteral(
                "请设置需要平均分配的列（建议首先选择相同行多的列，比如性别，最后选择成绩）："),
            360, 2640, 6855, 255);
  // Stays hidden until a title row has been read. Command3_Click takes the hidden state as a sign
  // that step two is not ready.
  Combo1[0] = NewCombo(kPickerLeft, kPickerTop, kPickerWidth, kPickerHeight);
  Combo1[0]->hide();
  Command3 = button(QStringLiteral("开始分班"), 5400, 3720, 975, 375);
  Label6 = label(QStringLiteral("欢迎访问 ") + HomePageAddress(), 240, 3720, 4215, 255);
  // The address comes from outside the code, so it is shown as typed and never read as rich text.
  Label6->setTextFormat(Qt::PlainText);
  Label7 = label(QStringLiteral("有问题或建议，请到主页上留言。"), 240, 3960, 3735, 255);
  // No home page set: no link line, and no word of a page to go to.
  Label6->setVisible(!HomePageAddress().isEmpty());
  Label7->setVisible(!HomePageAddress().isEmpty());

  for (QLabel* l : Label1) {
    l->setFont(heading);
    l->setStyleSheet(darkBlue);
  }
  QFont link = base;
  link.setBold(true);
  link.setUnderline(true);
  Label6->setFont(link);
  Label6->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
  Label6->setCursor(Qt::PointingHandCursor);
  // The label reports no clicks of its own; eventFilter passes a left-button release on to
  // Label6_Click.
  Label6->installEventFilter(this);
  QFont bold = base;
  bold.setBold(true);
  Label7->setFont(bold);

  Text1->setObjectName(QStringLiteral("Text1"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3->setObjectName(QStringLiteral("Command3"));
  Command4->setObjectName(QStringLiteral("Command4"));
  Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo3->setObjectName(QStringLiteral("Combo3"));
  Combo4->setObjectName(QStringLiteral("Combo4"));

  // Each call places the second widget right after the first, so the calls have to follow the
  // chain from start to end.
  setTabOrder(Text1, Command1);
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Combo1[0]);
  setTabOrder(Combo1[0], Command3);
  setTabOrder(Command3, Combo2);
  setTabOrder(Combo2, Combo3);
  setTabOrder(Combo3, Combo4);
  setTabOrder(Combo4, Command4);

  connect(Command4, &QPushButton::clicked, this, &FBMain::Command4_Click);
  connect(Command1, &QPushButton::clicked, this, &FBMain::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &FBMain::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &FBMain::Command3_Click);

  // These lists are suggestions: the boxes are editable, so a number outside them can be typed and
  // is checked when its button is pressed.
  for (int i = 1; i <= 20; ++i) Combo3->addItem(QString::number(i));
  for (int i = 1; i <= 80; ++i) Combo4->addItem(QString::number(i));
  // The list's choice follows the text, so arrow keys step on from it.
  Combo3->setCurrentIndex(Combo3->findText(QStringLiteral("1")));
  Combo4->setCurrentIndex(Combo4->findText(QStringLiteral("3")));
  Text1->setFocus();
}

FBMain::~FBMain() = default;

QComboBox* FBMain::NewCombo(int left, int top, int width, int height) {
  auto* c = new QComboBox(back_);
  c->setEditable(true);
  // Typing picks a text; it does not grow the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  Place(c, left, top, width, height);
  return c;
}

void FBMain::Say(const QString& text) { frontend_->MessageBox(this, text); }

void FBMain::Command4_Click() {
  QString path;
  const QStringList filters{QStringLiteral("EXCEL文件 (*.xls *.xlsx)"),
                            QStringLiteral("所有文件 (*.*)")};
  // False means that the dialog failed. A cancel comes back as true with an empty path, which
  // leaves Text1 as it was.
  if (!frontend_->OpenFileName(this, QStringLiteral("打开文件的路径及文件名..."),
                               platform::ProgramFolder(), filters, &path)) {
    Say(QStringLiteral("未知原因导致操作失败!"));
    return;
  }
  // Keeps what stands before the first null character; a path without one stays whole.
  path = path.section(QChar(0), 0, 0);
  if (!path.isEmpty()) Text1->setText(path);
}

void FBMain::Command1_Click() {
  const QString path = Text1->text();
  // Trimming serves this test alone; the path is used below exactly as typed.
  if (conv::Trim(path).isEmpty()) {
    Say(QStringLiteral("请在左边的空白中填入学生原始数据电子表格的文件所在位置。"));
    return;
  }
  // A folder is refused as well, not just a missing path.
  if (!QFileInfo(path).isFile()) {
    Say(QStringLiteral("没有找到这个文件！"));
    return;
  }
  OpenWorkbook(path);
}

void FBMain::OpenWorkbook(const QString& path) {
  // Emptied before the open, so that a failure does not leave the sheet names of an earlier file
  // on show.
  Combo2->clear();
  Combo2->clearEditText();
  QString error;
  std::unique_ptr<platform::SheetFile> file = platform::SheetFile::Open(path, &error);
  if (!file) {
    Say(unreadText(error));
    return;
  }
  // Replaced only after a successful open. The sheet confirmed earlier stays in sourceSheet_ until
  // Command2_Click confirms another.
  sourceFile_ = std::move(file);
  Combo2->addItems(sourceFile_->SheetNames());
  if (Combo2->count() > 0) Combo2->setCurrentIndex(0);
}

void FBMain::Command2_Click() {
  const QString name = Combo2->currentText();
  if (name.isEmpty() || !sourceFile_) {
    Say(QStringLiteral("请先单击上面的“打开”按钮打开一个现有的excel文件。"));
    return;
  }
  // The box is editable, so the name may be one that the file does not have.
  if (sourceFile_->IndexOf(name) < 0) {
    Say(QStringLiteral("工作簿中没有名为“%1”的表！").arg(name));
    return;
  }
  const std::optional<int> titleRow = PositiveNumber(Combo3->currentText());
  if (!titleRow) {
    Say(QStringLiteral("标题所在行必须是大于0的整数！"));
    return;
  }
  // The chosen sheet alone is read, now, and one too large is not.
  QString tooLarge;
  if (!sourceFile_->BlockFits(name, &tooLarge)) {
    Say(tooLarge);
    return;
  }
  QString unread;
  const std::shared_ptr<platform::Workbook> book = sourceFile_->Sheet(name, &unread);
  platform::Worksheet* sheet = book ? book->Sheet(name) : nullptr;
  if (!sheet) {
    Say(unreadText(unread));
    return;
  }
  // Tested again on the sheet as read: for a block that is too large TitleRowTexts would return an
  // empty list without a word to the user.
  if (!platform::BlockFits(*sheet, sheet->ValueArea(), &tooLarge)) {
    Say(tooLarge);
    return;
  }
  // sourceSheet_ is a bare pointer into this workbook, so the two are set together and the shared
  // pointer keeps the sheet alive. Up to here a failure leaves the earlier pair in place.
  sourceSheetBook_ = book;
  sourceSheet_ = sheet;

  // A title row below the last row of values gives no headings, and the pickers then offer only
  // "无".
  const QStringList headings = TitleRowTexts(*sheet, *titleRow);
  for (int i = 0; i < 3; ++i) {
    // A reference to the slot in Combo1, so that a picker made here is kept and filled again on
    // the next press.
    QComboBox*& picker = Combo1[size_t(i)];
    if (!picker) {
      picker = NewCombo(kPickerLeft, kPickerTop, kPickerWidth, kPickerHeight);
      picker->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    // In twips: picker 1 lies at 360 + 1095 + 20 = 1475 and picker 2 at 360 + 2190 + 20 = 2570, so
    // the gap of 20 follows the first picker only.
    if (i > 0)
      Place(picker, kPickerLeft + i * kPickerWidth + 20, kPickerTop, kPickerWidth, kPickerHeight);
    picker->show();
    picker->clear();
    picker->addItem(NoColumn());
    picker->addItems(headings);
    picker->setCurrentIndex(0);
    // Suggests the first three headings, one per picker. Entry 0 is "无", so heading i is entry i +
    // 1; an empty heading leaves "无" chosen.
    if (i < headings.size() && !headings[i].isEmpty()) picker->setCurrentIndex(i + 1);
  }
}

void FBMain::Command3_Click() {
  if (Combo1[0]->isHidden() || !sourceSheet_) {
    Say(QStringLiteral("请先选择好标题行！"));
    return;
  }
  QStringList keys;
  // Combo1[0] is shown by the same loop that makes the other two, so once it is visible none of
  // the three is null. "无" turns into an empty key, which DivideIntoClasses skips.
  for (QComboBox* picker : Combo1) {
    const QString text = picker->currentText();
    keys << (text == NoColumn() ? QString() : text);
  }
  // An unusable number goes on as 0, and DivideIntoClasses refuses it with its own message.
  const int classes = PositiveNumber(Combo4->currentText()).value_or(0);
  QString error;
  std::shared_ptr<platform::Workbook> result;
  // Lack of memory ends up in the same null result and message as any other failure.
  try {
    result = DivideIntoClasses(*sourceSheet_, keys, classes, &error);
  } catch (const std::bad_alloc&) {
    result.reset();
    error = OutOfMemory();
  }
  if (!result) {
    Say(error);
    return;
  }
  // The window gives up its hold on the result, so a later division starts from the source sheet
  // and not from this workbook.
  platform::HandOverWorkbook(std::move(result), platform::HandOverMode::Show);
}

void FBMain::Label6_Click() {
  if (!HomePageAddress().isEmpty()) frontend_->OpenWebAddress(HomePageAddress());
}

bool FBMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label6 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label6_Click();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace divvo
