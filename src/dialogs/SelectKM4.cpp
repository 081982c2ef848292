/*
 * Lets the user tick the courses a teacher takes, one tab per grade. StrtoSZ turns the assignment
 * string into entries, which hold the ticks of all grades, while List1 shows one grade at a time.
 * Ticks therefore have to be read back with StoreChecks before FillGradeList rebuilds the list.
 * Sstr is rewritten from the entries on "确定" alone.
 */
#include "dialogs/SelectKM4.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include "dialogs/DialogKit.h"
#include "model/School.h"

namespace zu {
using dialogkit::Twips;

SelectKM4::SelectKM4(QWidget* owner, qint16 tea, const QString& sstr)
    : QDialog(owner), Tea(tea), Sstr(sstr) {
  dialogkit::FixedDialog(this, QStringLiteral("选择科目"), 6225, 4830);
  TabStrip1 = new QTabBar(this);
  TabStrip1->setGeometry(Twips(120, 120, 6015, 480));
  TabStrip1->setExpanding(false);
  List1 = dialogkit::ColumnList(this);
  List1->setGeometry(Twips(240, 600, 5775, 3420));
  Command3 = new QPushButton(QStringLiteral("全清"), this);
  Command3->setGeometry(Twips(240, 4320, 975, 375));
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setGeometry(Twips(3840, 4320, 975, 375));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setGeometry(Twips(5040, 4320, 975, 375));

  for (const GradeRecord& g : M.Grades) TabStrip1->addTab(g.名称);
  entries = StrtoSZ(Sstr);
  // The first addTab has already made tab 0 current, before currentChanged is connected, so the
  // first grade is filled by hand.
  FillGradeList(0);

  connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) {
    StoreChecks();
    FillGradeList(i);
  });
  // Clears the ticks of the shown grade.
  connect(Command3, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Unchecked);
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    StoreChecks();
    Sstr = SZtoStr(entries);
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Entries with ListRow -1 belong to no shown row and keep their earlier tick.
void SelectKM4::StoreChecks() {
  for (AssignmentEntry& e : entries)
    if (e.ListRow >= 0 && e.ListRow < List1->count())
      e.Ticked = List1->item(e.ListRow)->checkState() == Qt::Checked ? -1 : 0;
}

void SelectKM4::FillGradeList(int grade) {
  List1->clear();
  const GradeRecord* g = At(M.Grades, grade);
  qint16 row = 0;
  for (AssignmentEntry& e : entries) {
    // ListRow ties an entry to its row: on the tab of grade A, entries of grades A, B, A get 0,
    // -1, 1.
    e.ListRow = -1;
    const ClassRecord* c = At(M.Classes, e.ClassIndex);
    if (!g || !c || c->年级名 != g->名称) continue;
    const ClassSubjectRecord* s = At(c->科目, e.CourseIndex);
    auto* item = new QListWidgetItem(
        (s ? s->名称 : QString()) + u' ' + c->班名 + u' ' + e.CurrentTeacher, List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e.Ticked ? Qt::Checked : Qt::Unchecked);
    e.ListRow = row++;
  }
}

QString RunSelectKM4(QWidget* owner, qint16 Tea, const QString& Sstr) {
  SelectKM4 w(owner, Tea, Sstr);
  w.exec();
  return w.result() == QDialog::Accepted ? w.Sstr : Sstr;
}

}  // namespace zu
