/*
 * Runs the main window, where library comments are picked to build up each student's comment.
 * Choosing a student sets CurrentStudentNode, from which showComment fills Text1, and typing there
 * goes back into the same node through commentEdited. Category, grade and level together decide
 * what RefreshPyList puts into List3, and SelectOnePy appends the picked entry to the student's
 * pingyu. List1 and the student elements correspond by row, so adding or removing a student must
 * change both. Unload saves the student file and the library once, when the window closes.
 */
#include "comments/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "comments/CommentLibrary.h"
#include "comments/CommentServer.h"
#include "comments/CommentText.h"
#include "comments/Form2.h"
#include "comments/Form3.h"
#include "comments/Form4.h"
#include "comments/Form5.h"
#include "comments/Form6.h"
#include "comments/StudentFile.h"
#include "comments/VelmoDialogs.h"
#include "comments/VelmoState.h"
#include "comments/frmAbout.h"
#include "platform/AppSetup.h"
#include "platform/TextConv.h"

namespace velmo {

// QLabel has no clicked signal of its own, so the release of a mouse button stands in for it.
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  emit clicked();
}

namespace {

QPushButton* button(QWidget* parent, const QString& text, int l, int t, int w, int h) {
  auto* b = new QPushButton(text, parent);
  PlaceTwips(b, l, t, w, h);
  return b;
}

QListWidget* list(QWidget* parent, int l, int t, int w, int h) {
  auto* lw = new QListWidget(parent);
  lw->setSelectionMode(QAbstractItemView::SingleSelection);
  PlaceTwips(lw, l, t, w, h);
  return lw;
}

// The row of the selected entry, -1 when none. A row can be current
// without being selected (a view makes one current when it gets the focus):
// that is no choice of the user.
int selectedRow(const QListWidget* lw) {
  const QListWidgetItem* item = lw->currentItem();
  return item && item->isSelected() ? lw->currentRow() : -1;
}

// The i-th student element, or null.
pugi::xml_node studentAt(int i) {
  if (i < 0) return {};
  for (pugi::xml_node st : StudentsNode().children("student"))
    if (i-- == 0) return st;
  return {};
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setWindowTitle(ApplicationTitle());
  FixClientTwips(this, 9840, 5190);

  List1 = list(this, 120, 120, 975, 2580);
  Command4 = button(this, QStringLiteral("+"), 120, 2760, 495, 255);
  Command6 = button(this, QStringLiteral("-"), 600, 2760, 495, 255);
  Command5 = button(this, QStringLiteral("下载评语"), 120, 3240, 975, 375);
  List2 = list(this, 1200, 120, 975, 2580);
  Combo1 = new QComboBox(this);
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  PlaceTwips(Combo1, 1200, 2760, 975, 300);
  Command1 = button(this, QStringLiteral("新增评语"), 1200, 3240, 975, 375);
  const QString grades[4] = {QStringLiteral("全"), QStringLiteral("好"), QStringLiteral("中"),
                             QStringLiteral("差")};
  for (int n = 0; n < 4; ++n) {
    COMMHH[n] = button(this, grades[n], 2280, 120 + 360 * n, 375, 375);
    connect(COMMHH[n], &QPushButton::clicked, this, [this, n] { gradeClicked(n); });
  }
  List3 = list(this, 2640, 120, 7095, 2940);
  Label3 = new ClickLabel(this);
  Label3->setWordWrap(true);
  Label3->setTextFormat(Qt::PlainText);  // library texts come from the server
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3->setStyleSheet(QStringLiteral("color: #808080"));
  PlaceTwips(Label3, 2640, 3120, 5775, 615);
  Text1 = new QPlainTextEdit(this);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlaceTwips(Text1, 120, 3840, 8295, 1215);
  Command8 = button(this, QStringLiteral("修改此条"), 8640, 3240, 1095, 375);
  Command8->setEnabled(false);
  Command3 = button(this, QStringLiteral("系统设置"), 8640, 3720, 1095, 375);
  Command2 = button(this, QStringLiteral("导出评语"), 8640, 4200, 1095, 375);
  Command7 = button(this, QStringLiteral("关于..."), 8640, 4680, 1095, 375);
  paintGrades(0);

  // Loading: the level list and the students.
  Combo1->addItems({QStringLiteral("普通"), QStringLiteral("小学"), QStringLiteral("初中"),
                    QStringLiteral("高中")});
  // The first item added to an empty combo box becomes its current text. Until a level is chosen
  // or typed, RefreshPyList therefore lists only comments whose xx is empty.
  Combo1->setEditText(QString());
  // Only student elements, so entry i stays the i-th student.
  for (pugi::xml_node st : StudentsNode().children("student"))
    List1->addItem(TextOf(st.child("name")));

  // Click of the student and category lists: a selection by mouse, keys or
  // code.
  connect(List1, &QListWidget::itemSelectionChanged, this, [this] { List1_Click(); });
  // An emptied selection is ignored here, whereas in List1 it has to run the handler so that
  // CurrentStudentNode becomes null.
  connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
    if (selectedRow(List2) >= 0) List2_Click();
  });
  // A mouse click raises Click on release (itemClicked); keys and code raise
  // it when they select a row. A row made current without being selected
  // (the view does that when it gets the focus) is no choice.
  connect(List3, &QListWidget::currentRowChanged, this, [this](int row) {
    // While the left button is down, itemClicked is still to come. Handling the row here as well
    // would, with ClickSelect on, append the same comment twice.
    if (row >= 0 && selectedRow(List3) == row && !(QApplication::mouseButtons() & Qt::LeftButton))
      List3_Click();
  });
  connect(List3, &QListWidget::itemClicked, this, [this] { List3_Click(); });
  connect(List3, &QListWidget::itemDoubleClicked, this, [this] { SelectOnePy(); });
  connect(Label3, &ClickLabel::clicked, this, [this] { SelectOnePy(); });
  connect(Combo1, &QComboBox::activated, this, [this] { levelChosen(); });
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] { commentEdited(); });
  connect(Command6, &QPushButton::clicked, this, [this] { removeStudent(); });
  connect(Command5, &QPushButton::clicked, this, [this] { downloadClicked(); });
  connect(Command1, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("add")); });
  connect(Command8, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("edit")); });
  connect(Command4, &QPushButton::clicked, this, [this] { (new Form6(this))->show(); });
  connect(Command2, &QPushButton::clicked, this, [this] { (new Form3(this))->show(); });
  connect(Command3, &QPushButton::clicked, this, [this] { (new Form4(this))->show(); });
  connect(Command7, &QPushButton::clicked, this, [this] { (new frmAbout(this))->show(); });
  connect(List1, &QListWidget::itemClicked, this, [this] {
    // A click on the student already selected shows the comment again.
    showComment();
  });

  // Comes after the connections, so that this selection runs List1_Click and shows the first
  // student's comment.
  if (List1->count() > 0) List1->setCurrentRow(0);
  CentreOn(this, nullptr);
}

Form1::~Form1() = default;

// The caption doubles as a filter value: RefreshPyList compares it with hh, so the button texts
// must equal the grades used in the library.
QString Form1::ActiveGradeCaption() const { return COMMHH[activeGrade_]->text(); }

void Form1::paintGrades(int n) {
  activeGrade_ = n;
  for (int i = 0; i < 4; ++i)
    COMMHH[i]->setStyleSheet(i == n ? QStringLiteral("background-color: #FFFFFF") : QString());
}

void Form1::gradeClicked(int n) {
  paintGrades(n);
  RefreshPyList();
}

void Form1::levelChosen() {
  SetSysText("schoolxz", Combo1->currentText());
  StudentChanged();
  RefreshPyList();
}

void Form1::List1_Click() {
  // Without a selection the index is one past the last row, for which studentAt finds no element
  // and gives null.
  const int i = selectedRow(List1) >= 0 ? selectedRow(List1) : List1->count();
  CurrentStudentNode = studentAt(i);
  showComment();
  if (AutoChange && List2->count() > 0) {
    // SelectCategory raises no signal, so List2_Click has to be called by hand to fill List3.
    SelectCategory(0);
    List2_Click();
  }
}

void Form1::showComment() {
  if (!CurrentStudentNode) return;
  // setPlainText emits textChanged; the flag keeps commentEdited from storing this text as if the
  // user had typed it.
  showing_ = true;
  // The four leading spaces exist only on screen; commentEdited trims them off before it stores
  // the text.
  Text1->setPlainText(QStringLiteral("    ") +
                      ToWidgetText(TextOf(CurrentStudentNode.child("pingyu"))));
  showing_ = false;
}

void Form1::commentEdited() {
  if (showing_ || !CurrentStudentNode) return;
  QString text = conv::Trim(FromWidgetText(Text1->toPlainText()));
  if (!conv::XmlCanHold(text)) {
    // Control characters (pasted) cannot be kept in the file.
    text = conv::WithoutBadXmlChars(text);
    // Without the flag, replacing the text would call this method again from within itself.
    showing_ = true;
    Text1->setPlainText(QStringLiteral("    ") + ToWidgetText(text));
    // Replacing the text puts the cursor at the start, so it is moved to where typing can go on.
    Text1->moveCursor(QTextCursor::End);
    showing_ = false;
    Message(QString::fromUtf8(kBadCharsInComment));
  }
  SetText(Child(CurrentStudentNode, "pingyu"), text);
  StudentEdited();
}

void Form1::FillCategories(const QStringList& names) {
  QSignalBlocker block(List2);
  List2->clear();
  List2->addItems(names);
}

void Form1::SelectCategory(int i) {
  // With signals blocked the caller decides when List3 is refilled; one that wants the new
  // category's comments calls List2_Click afterwards.
  QSignalBlocker block(List2);
  List2->setCurrentRow(i);
}

void Form1::List2_Click() { RefreshPyList(); }

void Form1::RefreshPyList() {
  Label3->clear();
  // Command8 and DQPYID refer to the selected library comment, which is about to leave the list,
  // so both are reset until List3_Click sets them again.
  Command8->setEnabled(false);
  DQPYID = 0;
  const int c = selectedRow(List2);
  const QString grade = ActiveGradeCaption();
  {
    QSignalBlocker block(List3);
    List3->clear();
  }
  shownPyIds_.clear();
  const QString level = Combo1->currentText();
  if (c >= 0) {
    for (const LibraryComment& py : CommentsOf(State().PyLibDoc, c)) {
      // With grade 好 and level 小学 an entry needs both values. 全 lifts the grade condition only, so
      // the level must still match.
      if ((py.hh != grade && grade != u"全") || py.xx != level) continue;
      // List3_Click and SelectOnePy cut this text at fixed places, relying on a grade of one
      // character: from "好 努力。" left(1) gives "好" and mid(2) gives "努力。".
      List3->addItem(py.hh + u' ' + py.content);
      // Grows in step with List3, so the id of row k is at index k; an entry that was filtered out
      // is in neither.
      shownPyIds_.push_back(py.id);
    }
  }
  List3->setFocus();
}

void Form1::List3_Click() {
  const int k = selectedRow(List3);
  if (k < 0) return;
  const QString entry = List3->item(k)->text();
  Label3->setText(entry.mid(2));
  const QString g = entry.left(1);
  // The bytes are ordered blue, green, red, so 0x0000FF is red for 好 and 0xFF0000 is blue for 中.
  // Other grades get grey.
  const unsigned bgr = g == u"好" ? 0x0000FF : g == u"中" ? 0xFF0000 : 0x808080;
  Label3->setStyleSheet(QStringLiteral("color: %1").arg(platform::BgrToColor(bgr).name()));
  DQPYID = k < int(shownPyIds_.size()) ? shownPyIds_[size_t(k)] : qint16(0);
  if (!Label3->text().isEmpty()) Command8->setEnabled(true);
  if (ClickSelect) SelectOnePy();
}

void Form1::SelectOnePy() {
  if (List1->count() == 0) {
    Message(QStringLiteral(
        "您必须先单击左边中间的\"+\"号来新增一些学生，然后才能编辑这些学生的评语！"));
    return;
  }
  const int i = selectedRow(List1);
  if (i < 0) {
    Message(QStringLiteral("您必须首先在左边选择一名同学，然后才可以编辑他（她）的评语。"));
    return;
  }
  const int k = selectedRow(List3);
  if (k < 0) return;  // nothing to pick
  const QString t = List3->item(k)->text().mid(2);
  // Found by row number, which works because List1 has one row per student element in the same
  // order.
  pugi::xml_node st = studentAt(i);
  if (!st) return;
  pugi::xml_node py = Child(st, "pingyu");
  // Appends to the existing comment, so picks from several categories add up to one text.
  SetText(py, TextOf(py) + t);
  StudentChanged();
  showing_ = true;
  Text1->setPlainText(QStringLiteral("    ") + ToWidgetText(TextOf(py)));
  showing_ = false;
  if (AutoChange) {
    const int c = selectedRow(List2);
    // The last category has no successor, so the selection stays there: with 5 categories, c = 4
    // returns.
    if (c >= List2->count() - 1) return;
    SelectCategory(c + 1);
    List2_Click();
  }
}

QString Form1::Addnewstudent(const QString& stname) {
  // A name already in the list is selected instead of being added a second time. The comparison is
  // exact, so names that differ in case or spacing are different students.
  if (SelectStudent(stname)) return stname;
  pugi::xml_node st = StudentsNode().append_child("student");
  SetText(st.append_child("name"), stname);
  st.append_child("pingyu");
  List1->addItem(stname);
  StudentChanged();
  return stname;
}

bool Form1::SelectStudent(const QString& name) {
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->text() != name) continue;
    // Setting the row that is already selected raises no signal, so the handler is called directly
    // to show the comment again.
    if (selectedRow(List1) == i)
      List1_Click();
    else
      List1->setCurrentRow(i);
    return true;
  }
  return false;
}

void Form1::removeStudent() {
  if (List1->count() == 0) return;
  const int i = selectedRow(List1);
  if (i < 0) return;
  const QString name = List1->item(i)->text();
  for (pugi::xml_node st : StudentsNode().children("student")) {
    if (TextOf(st.child("name")) != name) continue;
    // A node handle must not be used once its node is removed, so the shared one is emptied first.
    if (st == CurrentStudentNode) CurrentStudentNode = pugi::xml_node();
    StudentsNode().remove_child(st);
    StudentChanged();
    // The loop stands on the node just removed and could not step on from it.
    break;
  }
  {
    // Taking an item out can move the selection to a neighbour, which would run List1_Click
    // halfway through the removal.
    QSignalBlocker block(List1);
    delete List1->takeItem(i);
    // With no row current, setCurrentRow(0) below is a real change and raises the signal that
    // shows the first remaining student.
    List1->setCurrentRow(-1);
  }
  if (List1->count() == 0) {
    CurrentStudentNode = pugi::xml_node();
    showing_ = true;
    Text1->clear();
    showing_ = false;
  } else {
    List1->setCurrentRow(0);
  }
}

void Form1::downloadClicked() {
  if (!ServerConfigured()) {
    Message(ServerNotSetText(QStringLiteral("不能下载评语库。")));
    return;
  }
  // LoginServerUser leaves UserName empty when the server does not confirm the account, so a
  // download needs a successful sign-in.
  if (State().UserName.isEmpty()) {
    Message(QStringLiteral("你的网络有问题或者你无权更新评语库！"));
    return;
  }
  (new Form5(this))->show();
}

void Form1::openEditor(const QString& act) {
  auto* f = new Form2(this, act);
  f->show();
}

bool Form1::Unload() {
  if (unloaded_) return true;
  // Set before the saving, so a second call returns true without writing again or repeating a
  // message.
  unloaded_ = true;
  bool ok = true;
  QString error;
  State().PendingEdit = 0;
  if (!SaveStudentFile(&error)) {
    ok = false;
    Message(QStringLiteral("学生评语文件 %1 没有保存：%2")
                .arg(WritePathOf(QString::fromUtf8(kStudentFileName)), error));
  }
  error.clear();
  // Tried even when the student file failed, so that trouble with one file does not cost the
  // other; each failure has its own message.
  if (!SaveLibraryFile(&error)) {
    ok = false;
    Message(QStringLiteral("评语库文件 %1 没有保存：%2")
                .arg(WritePathOf(QString::fromUtf8(kLibraryFileName)), error));
  }
  return ok;
}

void Form1::closeEvent(QCloseEvent* e) {
  // The result is not used: the window closes even after a failed save, which Unload has already
  // reported.
  Unload();
  e->accept();
}

}  // namespace velmo
