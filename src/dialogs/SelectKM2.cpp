/*
 * Shows the courses that could go into one timetable cell and hands the choice back in Ban and km.
 * LoadRows takes its rows from ClassCourseRows or TeacherCourseRows and keeps rows_ and the list
 * widget in the same order, so a row number indexes both. The event filter drives the rest: moving
 * the mouse selects a row and shows its verdict, and releasing a button chooses that row or opens
 * the menu. The menu's other commands change courses in the model and then reload the rows.
 */
#include "dialogs/SelectKM2.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>

#include "dialogs/SetKm.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"

namespace zu {
namespace {

QIcon rowIcon(int picture) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case kRowAllowed:
      p.setPen(QPen(QColor(0, 150, 0), 2.5));
      p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
      break;
    case kRowClear:
      p.setPen(QPen(QColor(90, 90, 90), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      break;
    case kRowAuto:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(60, 110, 200));
      p.drawEllipse(QRectF(2, 2, 12, 12));
      p.setPen(Qt::white);
      p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
      break;
    default:
      p.setPen(QPen(QColor(210, 0, 0), 2.5));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
  }
  return QIcon(pm);
}

}  // namespace

CoursePickerForm::CoursePickerForm(QWidget* owner, bool byTeacher, qint16 ban, qint16 cell,
                                   qint16 tea, qint16 course)
    : QDialog(owner), Ban(ban), js(cell), Tea(tea), km(course), byTeacher_(byTeacher) {
  setWindowTitle(QStringLiteral("选择科目"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  Label1 = new QLabel(this);
  ListView1 = new QListWidget(this);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setMouseTracking(true);
  // Without tracking, Qt reports mouse moves only while a button is held, and hovering would
  // select nothing. The view gets its mouse events on the viewport, so the filter is installed
  // there too.
  ListView1->viewport()->setMouseTracking(true);
  ListView1->viewport()->installEventFilter(this);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  for (QLabel*& p : Panel) {
    p = new QLabel(this);
    StatusBar1->addWidget(p, 1);
  }
  Menu_R = new QMenu(this);
  connect(Menu_R->addAction(QStringLiteral("选取")), &QAction::triggered, this,
          &CoursePickerForm::Choose);
  Menu_R->addSeparator();
  connect(Menu_R->addAction(QStringLiteral("新建")), &QAction::triggered, this,
          &CoursePickerForm::Menu_New_Click);
  connect(Menu_R->addAction(QStringLiteral("删除")), &QAction::triggered, this,
          &CoursePickerForm::Menu_Del_Click);
  connect(Menu_R->addAction(QStringLiteral("编辑")), &QAction::triggered, this,
          &CoursePickerForm::Menu_Edit_Click);
  if (byTeacher_) {
    Label1->setGeometry(120 / 15, 0, 4815 / 15, 255 / 15);
    ListView1->move(0, 360 / 15);
    resize(4785 / 15, 3825 / 15);
  } else {
    Label1->setGeometry(120 / 15, 120 / 15, 4815 / 15, 255 / 15);
    ListView1->move(0, 480 / 15);
    resize(4935 / 15, 4215 / 15);
  }

  LoadRows();
  if (!byTeacher_) {
    const ClassRecord* c = At(M.Classes, Ban);
    const ClassSubjectRecord* s = c && km >= 0 ? At(c->科目, km) : nullptr;
    Label1->setText(km == -1 ? QStringLiteral("自动") : s ? s->名称 : QString());
  }
  Panel[0]->setText(CourseStatusPanel1(byTeacher_ ? qint16(-1) : Ban, js));
}

void CoursePickerForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int bar = 375 / 15;
  StatusBar1->setGeometry(0, height() - bar, width(), bar);
  // The y set in the constructor is kept and the list takes what is left: at 329 by 281, with y 32
  // and a 25 pixel bar, it is 316 wide and 224 high. qMax stops negative sizes in a tiny window.
  ListView1->setGeometry(20 / 15, ListView1->y(), qMax(0, width() - 200 / 15),
                         qMax(0, height() - ListView1->y() - bar));
  Label1->resize(qMax(0, width() - 200 / 15), Label1->height());
}

// A positive select wins over the preselection, and one beyond the last row leaves nothing
// selected. The teacher picker preselects only when both class and course are given, while the
// class picker also accepts -2 and -1, its two fixed rows.
void CoursePickerForm::LoadRows(int select) {
  rows_ = byTeacher_ ? TeacherCourseRows(Tea, js) : ClassCourseRows(Ban, js);
  ListView1->clear();
  for (const CourseRow& r : rows_) new QListWidgetItem(rowIcon(r.picture), r.text, ListView1);
  ListView1->clearSelection();
  if (select > 0) {
    if (select <= ListView1->count()) ListView1->setCurrentRow(select - 1);
    return;
  }
  if (byTeacher_) {
    if (Ban >= 0 && km >= 0) selectValue(Ban, km);
  } else if (km >= -2) {
    selectValue(Ban, km);
  }
}

void CoursePickerForm::selectValue(qint16 ban, qint16 course) {
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].km != course) continue;
    // Course indexes repeat from class to class, so the teacher picker must match the class too;
    // its two fixed rows are passed over.
    if (byTeacher_ && (i < 2 || rows_[i].Ban != ban)) continue;
    ListView1->setCurrentRow(i);
    return;
  }
}

int CoursePickerForm::selectedRow() const {
  const QList<QListWidgetItem*> s = ListView1->selectedItems();
  return s.isEmpty() ? -1 : ListView1->row(s.first());
}

void CoursePickerForm::HoverRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  // Choose, "删除" and "编辑" act on the selected row, so hovering sets their target.
  ListView1->setCurrentRow(row);
  const CourseHint h = CourseRowHint(rows_[row], js, !byTeacher_);
  Label1->setText(h.text);
  Label1->setStyleSheet(h.red ? QStringLiteral("color: rgb(255,0,0);")
                              : QStringLiteral("color: black;"));
  const QStringList p = CourseStatusPanels(rows_[row], js);
  Panel[1]->setText(p.value(0));
  Panel[2]->setText(p.value(1));
}

void CoursePickerForm::Choose() {
  const int r = selectedRow();
  if (r < 0) return;
  const CourseRow& row = rows_[r];
  if (row.km >= 0) {
    // A teacher's rows can belong to different classes, so the class goes back with the course.
    // The fixed rows hold class -1 there, which is why Ban is left alone for them.
    if (byTeacher_) Ban = row.Ban;
    km = row.km;
  } else {
    // "清空" empties the cell, "自动" frees it: the same in both pickers.
    km = row.km;
  }
  accept();
}

void CoursePickerForm::Menu_New_Click() {
  const QString set = pickers::SetKm ? pickers::SetKm(this, QString(), 0) : EmptyKmset();
  const qint16 a = StrtoKmset(Ban, -1, set);
  // LoadRows counts from 1 and two fixed rows come first, so a result of 0 selects row 3, the
  // first one below them.
  LoadRows(a + 3);
}

void CoursePickerForm::Menu_Del_Click() {
  const int r = selectedRow();
  // Rows 0 and 1 are "清空" and "自动" and are never deleted. The reload runs even when nothing was
  // deleted and ends on "清空".
  if (r >= 2) {
    const CourseRow& row = rows_[r];
    const ClassRecord* c = At(M.Classes, row.Ban);
    const ClassSubjectRecord* s = c ? At(c->科目, row.km) : nullptr;
    if (s) DeleteClassSubject(row.Ban, s->名称);
  }
  LoadRows(1);
}

void CoursePickerForm::Menu_Edit_Click() {
  const int r = selectedRow();
  if (r < 0) return;
  const CourseRow row = rows_[r];
  // On "清空" and "自动" the dialog starts empty and, as "新建", adds a course.
  const qint16 course = row.km >= 0 ? row.km : qint16(-1);
  // The fixed rows of the teacher picker carry class -1, so the form's own Ban is used for them.
  const qint16 ban = row.km >= 0 ? row.Ban : Ban;
  const QString in = KmsetToStr(ban, course);
  const QString set = pickers::SetKm ? pickers::SetKm(this, in, 0) : in;
  const qint16 a = StrtoKmset(ban, course, set);
  LoadRows(a + 3);
}

bool CoursePickerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (QListWidgetItem* it = ListView1->itemAt(pos)) HoverRow(ListView1->row(it));
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(event);
      // Any button other than the right one chooses. popup returns at once, so the filter finishes
      // before a menu command runs.
      if (m->button() == Qt::RightButton)
        Menu_R->popup(m->globalPosition().toPoint());
      else
        Choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

pickers::CourseCellChoice ShowSelectKM2(QWidget* owner, qint16 Ban, qint16 js, qint16 Tea,
                                        qint16 km) {
  CoursePickerForm f(owner, false, Ban, js, Tea, km);
  // The result code isn't needed: Choose alone writes Ban and km, so a cancelled picker returns
  // the values passed in.
  f.exec();
  return {f.Ban, f.km};
}

}  // namespace zu
