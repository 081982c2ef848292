/*
 * Offers one list of teachers that several filters share. The option buttons, the combo box and
 * the search box all end in FillList, which marks matching records by index, rebuilds the list and
 * stores the index in each item. A mouse release reads that index back into picked_, from which
 * the menu handlers work, and a left click also hands the teacher's key to a timetable pane.
 * pickedRecord_ remembers the same record, so that RecordsRenumbered can set picked_ again when
 * indices change.
 */
#include "views/TeacherList.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/SelectTeaForm.h"
#include "mainwindow/Registry.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"

namespace zu {
namespace {
// Turns twips into pixels at 15 to the pixel, with integer division: 735 by 255 becomes 49 by 17.
QRect listTw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }
const QString kAll = QStringLiteral("全部");
const QString kPlaceholder = QStringLiteral("拼音码");

// Marks the teacher of every course of the class that passes `take`.
template <class F>
void markCourseTeachers(QList<bool>& mark, const ClassRecord& c, F take) {
  for (const ClassSubjectRecord& s : c.科目) {
    if (!take(s) || s.教师.isEmpty()) continue;
    // A course naming an unknown teacher marks nothing, and the upper bound keeps the write inside
    // `mark`.
    const qint16 t = FindTeacher(s.教师);
    if (t >= 0 && t < mark.size()) mark[t] = true;
  }
}
}  // namespace

TeacherList::TeacherList(QWidget* parent) : QWidget(parent) {
  Command1 = new QPushButton(kAll, this);
  Command1->setGeometry(listTw(120, 120, 735, 255));
  Command2 = new QPushButton(QStringLiteral("帮助"), this);
  Command2->setGeometry(listTw(960, 120, 735, 255));
  static const char* const kOptions[] = {"姓名", "学科", "年级", "班"};
  static const int kX[] = {1800, 2520, 3360, 4200};
  for (int i = 0; i < 4; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(kOptions[i]), this);
    Option1[i]->setGeometry(listTw(kX[i], 120, 735, 180 + 75));
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Text2 = new QLineEdit(this);
  Text2->setGeometry(listTw(120, 480, 1575, 270));
  Combo1 = new QComboBox(this);
  Combo1->setEditable(true);
  // Text typed into the combo box is not added to its entries, so they stay those of the chosen
  // option.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setGeometry(listTw(1800, 480, 2895, 300));
  ListView1 = new QListWidget(this);
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setIconSize(QSize(40, 40));
  ListView1->setGridSize(QSize(80, 64));
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setMovement(QListView::Static);
  ListView1->move(0, 840 / 15);
  Menu_R = new QMenu(this);
  Menu_New = Menu_R->addAction(QStringLiteral("新建"));
  Menu_Del = Menu_R->addAction(QStringLiteral("删除"));
  Menu_R->addSeparator();
  Menu_KB = Menu_R->addAction(QStringLiteral("课表"));
  Menu_R->addSeparator();
  Menu_Edit = Menu_R->addAction(QStringLiteral("属性"));
  // Runs before textChanged is connected, so setting the placeholder here starts no search.
  placeholder();

  connect(Command1, &QPushButton::clicked, this, [this] { FillList(0, QString()); });
  connect(Command2, &QPushButton::clicked, this,
          [] { ShowTip(QStringLiteral("可以在这里快速选择你想找的老师。"), -1); });
  // `activated` fires on a user's choice only, so Option1_Click can refill the box without running
  // Combo1_Click.
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(Text2, &QLineEdit::textChanged, this, &TeacherList::Text2_Change);
  connect(Menu_New, &QAction::triggered, this, &TeacherList::Menu_New_Click);
  connect(Menu_Del, &QAction::triggered, this, &TeacherList::Menu_Del_Click);
  connect(Menu_KB, &QAction::triggered, this, &TeacherList::Menu_KB_Click);
  connect(Menu_Edit, &QAction::triggered, this, &TeacherList::Menu_Edit_Click);
  Text2->installEventFilter(this);
  // A scroll area gets its mouse events on the viewport, so a filter on the list widget itself
  // would miss the releases.
  ListView1->viewport()->installEventFilter(this);
  PopupMenu = [](QMenu* m, const QPoint& at) { m->exec(at); };
}

void TeacherList::placeholder() {
  Text2->setStyleSheet(QStringLiteral("color: rgb(192,192,192);"));
  Text2->setText(kPlaceholder);
}

// Gives the checked option's index, which doubles as FillList's `kind`, or -1 while none is
// checked, as after construction.
int TeacherList::chosenOption() const {
  for (int i = 0; i < 4; ++i)
    if (Option1[i]->isChecked()) return i;
  return -1;
}

// `kind` says what `text` is matched against: 0 pinyin code or number, 1 subject name, 2 grade
// name, 3 class key. Empty text or "全部" lists everyone whatever the kind. Kinds 1 to 3 reach
// teachers through the courses of the classes, so a teacher without a course appears under none of
// them.
void TeacherList::FillList(qint16 kind, const QString& text) {
  QList<bool> mark(M.Teachers.size(), false);
  if (text.isEmpty() || text == kAll) {
    mark.fill(true);
  } else if (kind == 0) {
    // The first character alone decides: "12" finds the numbers 12 and 120, while "w" finds codes
    // beginning with w or W. `text` is not empty here, so reading it is valid.
    const bool digits = text[0] >= u'0' && text[0] <= u'9';
    for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
      const TeacherRecord& r = M.Teachers[t];
      mark[t] = digits ? QString::number(r.ID).startsWith(text)
                       : r.拼音码.startsWith(text, Qt::CaseInsensitive);
    }
  } else {
    for (const ClassRecord& c : M.Classes) {
      if (kind == 1)
        markCourseTeachers(mark, c, [&](const ClassSubjectRecord& s) { return s.名称 == text; });
      else if ((kind == 2 && c.年级名 == text) || (kind == 3 && c.Key() == text))
        markCourseTeachers(mark, c, [](const ClassSubjectRecord&) { return true; });
    }
  }
  ListView1->clear();
  if (M.Teachers.size() == 1 && M.Teachers[0].姓名.isEmpty()) return;
  for (qsizetype t = 0; t < M.Teachers.size(); ++t) {
    const TeacherRecord& r = M.Teachers[t];
    if (!mark[t] || r.姓名.isEmpty()) continue;
    // With numbers switched on, the label of teacher 7 starts with "[7]".
    const QString label = M.开启ID != 0 ? u'[' + QString::number(r.ID) + u']' + r.姓名 : r.姓名;
    auto* it = new QListWidgetItem(TeacherIcon(r.性别), label, ListView1);
    it->setData(Qt::UserRole, r.姓名);
    // Namesakes each keep their own record.
    it->setData(Qt::UserRole + 1, int(t));
    it->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  ListView1->clearSelection();
}

void TeacherList::Option1_Click(int i) {
  // Matters when the method is called directly, since chosenOption() reads the button. setChecked
  // does not emit clicked, so the handler is not entered again.
  Option1[i]->setChecked(true);
  placeholder();
  Combo1->clear();
  QStringList entries{kAll};
  if (i == 0) {
    for (char16_t ch = u'A'; ch <= u'Z'; ++ch) entries << QString(QChar(ch));
  } else if (i == 1) {
    for (const GroupRecord& g : M.Groups) entries << g.名称;
  } else if (i == 2) {
    for (const GradeRecord& g : M.Grades) entries << g.名称;
  } else {
    for (const ClassRecord& c : M.Classes) entries << c.Key();
  }
  Combo1->addItems(entries);
  Combo1->setCurrentIndex(0);
  // Has to come last: when placeholder() changes the search text, Text2_Change filters by the
  // placeholder itself, and this call puts the full list back.
  FillList(qint16(i), QString());
}

void TeacherList::Combo1_Click() {
  const int i = chosenOption();
  if (i >= 0) FillList(qint16(i), Combo1->currentText());
}

void TeacherList::ReWrite() {
  // Without a chosen option the combo box can only say "全部" (set by the
  // search box): the list is refilled all the same.
  FillList(qint16(qMax(chosenOption(), 0)), Combo1->currentText());
}

void TeacherList::RecordsRenumbered() {
  // The index is looked up again before the refill, because the menu handlers use picked_
  // directly.
  picked_ = pickedRecord_.Find();
  ReWrite();
}

void TeacherList::Text2_Change(const QString& text) {
  const QString t = text.trimmed();
  // Setting the trimmed text emits textChanged again, and that nested call fills the list. Typing
  // " ab" thus searches once, for "ab".
  if (t != text) {
    Text2->setText(t);
    return;
  }
  ListView1->clear();
  FillList(0, t);
}

// Returns true when the key is used up and must not reach the search box. While teacher numbers
// are off, 1 to 9 highlight the item at that place in the list. With numbers on, digits pass
// through and become search text.
bool TeacherList::Text2_KeyPress(int key, const QString& text) {
  if (M.开启ID == 0 && text.size() == 1 && text[0] >= u'1' && text[0] <= u'9') {
    ListView1->clearSelection();
    const int n = text[0].unicode() - u'0';
    if (ListView1->count() >= n) ListView1->item(n - 1)->setSelected(true);
    return true;
  }
  if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
    Text2->clear();
    // clear() emits nothing when the box is already empty, so the full list is asked for
    // explicitly.
    FillList(0, QString());
    return true;
  }
  return false;
}

void TeacherList::ListMouseUp(Qt::MouseButton button, const QPoint& pos) {
  QListWidgetItem* it = ListView1->itemAt(pos);
  // The index comes from the item and not from its row, since a filtered list's rows do not match
  // the record order. A release beside the items gives -1.
  picked_ = it ? qint16(it->data(Qt::UserRole + 1).toInt()) : qint16(-1);
  pickedRecord_ = ShownRecord(RecordKind::Teacher, picked_);
  if (pickedRecord_.IsNone()) picked_ = -1;
  // "新建" stays enabled, as it needs no teacher under the mouse.
  for (QAction* a : {Menu_Del, Menu_KB, Menu_Edit}) a->setEnabled(it != nullptr);
  if (button == Qt::RightButton) {
    if (PopupMenu) PopupMenu(Menu_R, ListView1->viewport()->mapToGlobal(pos));
    return;
  }
  if (picked_ < 0) return;
  // Straight to the teacher's timetable: the tree's key and the undo
  // history stay as they are.
  const QString key = QStringLiteral("Ste") + M.Teachers[picked_].姓名;
  const bool classic = M.InterfaceMode == 1;
  TimetablePane* p =
      FindPane ? FindPane(classic ? PaneSlot::TeaKB1 : PaneSlot::ykKBGrid1) : nullptr;
  if (!p) return;  // that view is not there: the list stays
  // The screen is cleared only once a pane has been found. The key must be set before ReWrite,
  // which builds the classic pane from it.
  if (Host()) Host()->CleaScr();
  p->SetczStr(key);
  if (classic) p->ReWrite();
  p->Widget()->setVisible(true);
}

void TeacherList::Menu_New_Click() {
  if (RefuseEditDuringRun()) return;
  WindowArgs a;
  a.owner = window();
  a.host = Host();
  OpenWindow(LinkedWindow::NewTeacher, a);
}

void TeacherList::Menu_Del_Click() {
  if (RefuseEditDuringRun()) return;
  // picked_ is -1 when the last release hit no item; no record is found then and nothing is
  // deleted.
  const TeacherRecord* t = At(M.Teachers, picked_);
  if (!t) return;
  // A negative result leaves the list and its filter as they are; otherwise every teacher is
  // listed again.
  if (DeleteTeacher(t->姓名) >= 0) FillList(0, QString());
}

void TeacherList::Menu_KB_Click() {
  if (picked_ >= 0 && OpenShowKB) OpenShowKB(this, -1, picked_);
}

void TeacherList::Menu_Edit_Click() {
  if (RefuseEditDuringRun()) return;
  if (picked_ < 0) return;
  WindowArgs a;
  a.index = picked_;
  a.owner = window();
  a.host = Host();
  OpenWindow(LinkedWindow::SetTea, a);
}

bool TeacherList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text2) {
    if (event->type() == QEvent::FocusIn) {
      Combo1->setEditText(kAll);
      // Clearing the placeholder fires Text2_Change with empty text, so entering the box also
      // lists every teacher.
      if (Text2->text() == kPlaceholder) {
        Text2->clear();
        Text2->setStyleSheet(QStringLiteral("color: black;"));
      }
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // Returning true swallows the key; other keys go on to the line edit and are typed.
      if (Text2_KeyPress(k->key(), k->text())) return true;
    }
  } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    // The release is not swallowed, so the list widget still does its own handling afterwards.
    ListMouseUp(m->button(), m->position().toPoint());
  }
  return QWidget::eventFilter(watched, event);
}

void TeacherList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // qMax keeps the size from going negative in a tiny window. A width of 300 leaves 294 for the
  // list, as 100 / 15 is 6.
  ListView1->resize(qMax(0, width() - 100 / 15), qMax(0, height() - 780 / 15));
}

}  // namespace zu
