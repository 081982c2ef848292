/*
 * Lets the user pick one teacher (teaGs 1) or several from an icon list. Text1 collects the
 * current choice as a "|"-list, fed by keys in the pinyin box Text2, by mouse releases on the list
 * and by the menu. teaString keeps the value passed in until "确定", "清空" or a click in single mode
 * replaces it, so "重置" can restore it. However the dialog closes, done tidies teaString and copies
 * it to ChosenTeacher.
 */
#include "dialogs/SelectTeaForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "dialogs/SelectTea.h"
#include "mainwindow/Registry.h"
#include "model/Prompts.h"
#include "model/School.h"

namespace zu {
namespace {
// Twips to pixels at 15 to one, fractions cut off: a width of 2655 gives 177.
QRect teaTw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }
}  // namespace

QIcon TeacherIcon(int gender) {
  static const QColor kColours[] = {QColor(160, 160, 160), QColor(60, 110, 200),
                                    QColor(220, 90, 140)};
  // A gender other than 1 or 2 falls back to the grey of entry 0, which keeps the index inside the
  // array.
  const QColor c = kColours[gender == 1 || gender == 2 ? gender : 0];
  QPixmap pm(40, 40);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRectF(13, 3, 14, 14));
  p.drawRoundedRect(QRectF(7, 19, 26, 19), 8, 8);
  return QIcon(pm);
}

// One buffer shared by all instances, as a function-local static. ListTyped appends to it; Timer1
// and a mouse release in multiple mode empty it.
QString& SelectTeaForm::TypeAhead() {
  static QString buffer;
  return buffer;
}

SelectTeaForm::SelectTeaForm(QWidget* owner, const QString& s, qint16 gs, bool bzr)
    : QDialog(owner), teaString(s), teaGs(gs), ShowBZR(bzr) {
  setWindowTitle(QStringLiteral("选择教师"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(8460 / 15, 6915 / 15);
  Label1 = new QLabel(this);
  Label1->setGeometry(teaTw(240, 240, 2655, 255));
  Command3 = new QPushButton(QStringLiteral("新建"), this);
  Command3->setGeometry(teaTw(3120, 120, 855, 375));
  Command4 = new QPushButton(QStringLiteral("重置"), this);
  Command4->setGeometry(teaTw(4080, 120, 975, 375));
  Command2 = new QPushButton(QStringLiteral("清空"), this);
  Command2->setGeometry(teaTw(5160, 120, 975, 375));
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setGeometry(teaTw(6240, 120, 975, 375));
  Command5 = new QPushButton(QStringLiteral("帮助"), this);
  Command5->setGeometry(teaTw(7320, 120, 975, 375));
  // Push buttons in a QDialog are auto-default, so Enter could click one of them. Here Enter
  // belongs to Text2_KeyPress, which has to add the selected rows before it confirms.
  for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5})
    b->setAutoDefault(false);
  (new QLabel(QStringLiteral("当前选择的教师是："), this))->setGeometry(teaTw(240, 600, 1695, 255));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(teaTw(2040, 585, 4575, 270));
  (new QLabel(QStringLiteral("拼音码"), this))->setGeometry(teaTw(6720, 600, 615, 255));
  Text2 = new QLineEdit(this);
  Text2->setGeometry(teaTw(7320, 600, 975, 270));
  ListView1 = new QListWidget(this);
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setIconSize(QSize(40, 40));
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setMovement(QListView::Static);
  ListView1->setGridSize(QSize(80, 64));
  // The list spans the window less 100 twips across and 500 down.
  ListView1->setGeometry(0, 960 / 15, width() - 100 / 15, height() - 500 / 15 - 960 / 15);
  Timer1 = new QTimer(this);
  Menu_R = new QMenu(this);
  QAction* select = Menu_R->addAction(QStringLiteral("选择"));

  // Selection mode from teaGs, at every showing.
  ListView1->setSelectionMode(single() ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::ExtendedSelection);
  Label1->setText(single() ? QStringLiteral("输入教师的拼音能快速找到。")
                           : QStringLiteral("按住Ctrl或者Shift键可选择多个。"));

  Text2->installEventFilter(this);
  ListView1->installEventFilter(this);
  ListView1->viewport()->installEventFilter(this);
  connect(Text2, &QLineEdit::textChanged, this, &SelectTeaForm::Text2_Change);
  // ListTyped restarts this timer at each key, so the buffer is emptied one second after the last
  // one. QTimer repeats by default, hence the stop.
  connect(Timer1, &QTimer::timeout, this, [this] {
    TypeAhead().clear();
    Timer1->stop();
  });
  connect(select, &QAction::triggered, this,
          [this] { Text1->setText(selectedTexts(QStringLiteral("|"))); });
  connect(Command1, &QPushButton::clicked, this, &SelectTeaForm::Command1_Click);
  // Accepts with an empty teaString; done skips the tidying for it and stores the empty result.
  connect(Command2, &QPushButton::clicked, this, [this] {
    Text1->clear();
    teaString.clear();
    accept();
  });
  connect(Command4, &QPushButton::clicked, this, &SelectTeaForm::FillTeacherList);
  // Refilling brings a newly added teacher into the list and also sets Text1 back to teaString.
  connect(Command3, &QPushButton::clicked, this, [this] {
    WindowArgs a;
    a.owner = this;
    a.modal = true;
    OpenWindow(LinkedWindow::NewTeacher, a);
    FillTeacherList();
  });
  connect(Command5, &QPushButton::clicked, this, [] {
    ShowTip(QStringLiteral("关于拼音码的使用：\n"
                           "  1.输入姓名的第一个字母可以快速查找老师，当有多个备选老师是，"
                           "可以输入数字进行选择。\n"
                           "  2.按空格键确认选择的教师，按回车键可以确认关闭窗口。\n"
                           "  \n\n  "),
            -1);
  });
}

// The list is filled at the first showing only; the focus goes to the pinyin box each time.
void SelectTeaForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!filled_) {
    filled_ = true;
    FillTeacherList();
  }
  Text2->setFocus();
}

// Coming back from another window puts the cursor in the pinyin box again, so typing goes on
// searching.
void SelectTeaForm::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Text2->setFocus();
}

void SelectTeaForm::addRow(const QString& text, int gender) {
  auto* it = new QListWidgetItem(TeacherIcon(gender), text, ListView1);
  it->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// Rebuilds the full list from the model and resets the choice to teaString. With "a|c" given, the
// rows a and c come up selected. An empty teaString splits into one empty part, which matches no
// row because unnamed teachers are skipped.
void SelectTeaForm::FillTeacherList() {
  ListView1->clear();
  if (ShowBZR) addRow(QStringLiteral("班主任"), 0);
  const QStringList given = teaString.split(u'|');
  for (const TeacherRecord& t : M.Teachers) {
    if (t.姓名.isEmpty()) continue;
    addRow(t.姓名, t.性别);
    if (given.contains(t.姓名)) ListView1->item(ListView1->count() - 1)->setSelected(true);
  }
  Text1->setText(teaString);
}

// Takes a row number counted from 1. A number past the end leaves nothing selected.
void SelectTeaForm::selectRow(int n) {
  ListView1->clearSelection();
  if (n >= 1 && n <= ListView1->count()) {
    ListView1->item(n - 1)->setSelected(true);
    ListView1->setCurrentRow(n - 1, QItemSelectionModel::NoUpdate);
  }
}

QString SelectTeaForm::selectedTexts(const QString& sep) const {
  QStringList out;
  for (int i = 0; i < ListView1->count(); ++i)
    if (ListView1->item(i)->isSelected()) out << ListView1->item(i)->text();
  return out.join(sep);
}

// Narrows the list to the teachers whose code begins with the text. The "班主任" row comes from
// FillTeacherList alone and is not part of a search result.
void SelectTeaForm::Text2_Change(const QString& text) {
  const QString t = text.trimmed();
  if (t != text) {
    Text2->setText(t);  // comes back here once more
    return;
  }
  ListView1->clear();
  for (qint16 i : TeachersByPinyin(t)) addRow(M.Teachers[i].姓名, M.Teachers[i].性别);
  ListView1->clearSelection();
}

// Returns true when the key is used up, so that it does not reach the text box. Digits 1 to 9
// select that row of the found list, space takes the selection over and starts a new search, and
// Enter takes it over and closes. Other keys return false and are typed as usual.
bool SelectTeaForm::Text2_KeyPress(int key, const QString& text) {
  if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'9') {
    selectRow(text[0].unicode() - u'0');
    return true;
  }
  const bool space = key == Qt::Key_Space;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (!space && !enter) return false;
  if (single()) {
    const QString s = selectedTexts(QStringLiteral("|"));
    // Single mode replaces the choice with the first selected name; an empty selection leaves
    // Text1 as it was.
    if (!s.isEmpty()) Text1->setText(s.section(u'|', 0, 0));
  } else {
    // Space with nothing selected means the first hit, so typing a code and pressing space is
    // enough. Enter does not do this and confirms what is already chosen.
    if (space && ListView1->selectedItems().isEmpty() && ListView1->count() > 0)
      ListView1->item(0)->setSelected(true);
    // Picks are added to the earlier ones: "a" in Text1 and rows b and c selected give "a|b|c". A
    // name picked twice is reduced to one in done.
    QString choice = Text1->text();
    for (int i = 0; i < ListView1->count(); ++i) {
      if (!ListView1->item(i)->isSelected()) continue;
      choice += (choice.isEmpty() ? QString() : QStringLiteral("|")) + ListView1->item(i)->text();
    }
    Text1->setText(choice);
  }
  if (enter) {
    Command1_Click();
    return true;
  }
  Text2->clear();
  Text2_Change(QString());  // lists everyone again, also when the box was empty
  return true;
}

// Typing in the list jumps to the first teacher whose code begins with the keys pressed so far:
// "w" then "l" within a second looks for "wl". Without a match the selection stays empty.
void SelectTeaForm::ListTyped(const QString& text) {
  ListView1->clearSelection();
  TypeAhead() += text;
  Timer1->setInterval(1000);
  Timer1->start();
  const QList<qint16> found = TeachersByPinyin(TypeAhead());
  if (found.isEmpty()) return;
  const QString name = M.Teachers[found.first()].姓名;
  for (int i = 0; i < ListView1->count(); ++i)
    if (ListView1->item(i)->text() == name) ListView1->item(i)->setSelected(true);
}

// In single mode a click on a row is the final answer and closes the dialog; a click beside the
// rows does nothing. In multiple mode the whole selection replaces Text1.
void SelectTeaForm::ListMouseUp(const QPoint& pos) {
  if (single()) {
    QListWidgetItem* it = ListView1->itemAt(pos);
    if (!it) return;
    teaString = it->text();
    accept();
    return;
  }
  TypeAhead().clear();
  Text1->setText(selectedTexts(QStringLiteral("|")));
}

void SelectTeaForm::Command1_Click() {
  teaString = Text1->text().trimmed();
  accept();
}

bool SelectTeaForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text2 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (Text2_KeyPress(k->key(), k->text())) return true;
  } else if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Printable keys are consumed here, which keeps the list's own keyboard search from acting on
    // them too. Arrows and other keys go on to the list.
    if (!k->text().isEmpty() && k->text()[0].isPrint()) {
      ListTyped(k->text());
      return true;
    }
  } else if (watched == ListView1->viewport()) {
    if (event->type() == QEvent::MouseButtonRelease) {
      // The selection has followed the press; the release decides.
      ListMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick && !single()) {
      Menu_R->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog ends here for accept, reject and the window's close button alike, so the result is
// tidied and published in one place.
void SelectTeaForm::done(int r) {
  if (!teaString.isEmpty()) teaString = CleanTeaString(teaString);
  ChosenTeacher = teaString;
  QDialog::done(r);
}

QString ShowSelectTea(QWidget* owner, const QString& teaString, qint16 teaGs, bool ShowBZR) {
  SelectTeaForm f(owner, teaString, teaGs, ShowBZR);
  f.exec();
  return f.teaString;
}

}  // namespace zu
