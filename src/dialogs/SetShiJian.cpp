/*
 * Edits the weekly period grid on a working copy, `plan`, and gives it to the school on
 * confirmation alone. Plain labels serve as headers and cells: eventFilter turns a mouse release
 * on one into a change of the plan or into the context menu, and Draw then lays the grid out again
 * from the plan. The menu acts later, on the row and column that CellReleased left in clickedRow
 * and clickedColumn. Closing without confirming drops the copy.
 */
#include "dialogs/SetShiJian.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "dialogs/DialogKit.h"
#include "dialogs/SetKeJsForm.h"
#include "dialogs/SystemSet.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"

namespace zu {
namespace {

constexpr int kTw = 15;
// Types 1 to 4 run from orange towards magenta: type 1 gives (255, 195, 60), type 4 gives (255,
// 15, 240). From 5 on the formula would leave the 0 to 255 range, so those share yellow.
QColor typeColour(int t) {
  if (t <= 0) return Qt::white;
  if (t <= 4) return QColor(255, 255 - 60 * t, 60 * t);
  return QColor(255, 255, 0);
}

QPointer<SetShiJian> g_window;

}  // namespace

SetShiJian::SetShiJian(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置作息时间"));
  setAttribute(Qt::WA_DeleteOnClose);
  static const char* const kDays[] = {"星期日", "星期一", "星期二", "星期三",
                                      "星期四", "星期五", "星期六"};
  // All seven headings are made whatever the plan holds; DayClicked ignores those beyond the
  // plan's days.
  for (int d = 0; d < 7; ++d) {
    QLabel* l = label(LabXQ, d);
    l->setText(QString::fromUtf8(kDays[d]));
    l->setGeometry((960 + 840 * d) / kTw, 120 / kTw, 735 / kTw, 255 / kTw);
    l->show();
  }
  auto* top = new QFrame(this);
  top->setFrameShape(QFrame::HLine);
  top->setGeometry(0, 360 / kTw, 8160 / kTw, 2);
  Label1 =
      new QLabel(QStringLiteral("“自动”表示可以在此排课,使用鼠标右键来增加或者删除一节课."), this);
  Label1->setWordWrap(true);
  Command2 = new QPushButton(QStringLiteral("确定"), this);
  Command1 = new QPushButton(QStringLiteral("取消"), this);
  Command3 = new QPushButton(QStringLiteral("帮助"), this);
  connect(Command2, &QPushButton::clicked, this, &SetShiJian::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &QDialog::close);
  connect(Command3, &QPushButton::clicked, this, [] {
    ShowTip(QStringLiteral(
                " 1、单击课表，可以把课设置成空白或者自动，只有设置为自动的课，才会被安排上课。\r\n"
                " 2、单击课时的名称或者星期，可以同时修改一行或者一列。\r\n"
                " 3、右击可以弹出快捷菜单，在菜单中，可以设置每一节课的课类型，比如正课或者早晚自习"
                "。\r\n"
                " 4、有分隔线的上下两节课永远不可能是连堂课，上下课时间可以不去设置。\r\n"
                " 5、中间的分隔线用于分开上下午课，可在课时的属性里面设置上、下午课。"),
            -1);
  });

  Menu_R_Main = new QMenu(this);
  auto add = [&](const char* text) {
    QAction* a = Menu_R_Main->addAction(QString::fromUtf8(text));
    // The caption doubles as the command: MenuCommand compares it with the same text, so both
    // places must be changed together. The pointer may be captured because string literals outlive
    // the menu.
    connect(a, &QAction::triggered, this, [this, text] { MenuCommand(QString::fromUtf8(text)); });
    return a;
  };
  add("增加一节");
  add("删除一节");
  Menu_R_Main->addSeparator();
  add("插入分隔线");
  add("删除分隔线");
  Menu_R_Main->addSeparator();
  for (int k = 0; k < M.所有课性质.size(); ++k) {
    QAction* a = Menu_R_Main->addAction(M.所有课性质[k]);
    a->setCheckable(true);
    // The index in the object name lets CellReleased find the entry for a cell's type and tick it;
    // the trigger itself passes k.
    a->setObjectName(QStringLiteral("Menu_R_Kexz%1").arg(k));
    connect(a, &QAction::triggered, this, [this, k] { MenuCommand(QString(), k); });
  }
  Menu_R_Main->addSeparator();
  add("上午课")->setCheckable(true);
  add("下午课")->setCheckable(true);
  Menu_R_Main->addSeparator();
  add("属性");

  plan = PeriodPlan::Load();
  Draw();
}

// Creates labels up to index i on first need and keeps them, so a redraw reuses them. A label's
// place in its list is its meaning: eventFilter gets row and day back from it.
QLabel* SetShiJian::label(QList<QLabel*>& list, int i) {
  while (list.size() <= i) {
    auto* l = new QLabel(this);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->installEventFilter(this);
    list.append(l);
  }
  return list[i];
}

// At most seven columns are drawn, but cell numbers still step by plan.days, so the two must not
// be swapped.
int SetShiJian::shownDays() const { return std::min(plan.days, 7); }

void SetShiJian::Draw() {
  // Hiding all first keeps labels of deleted rows from staying on screen; the loop shows again
  // those still in use.
  for (QLabel* l : LabJs) l->hide();
  for (QLabel* l : LabKe) l->hide();
  int divider = 0;
  int topOfLast = 480;
  for (int i = 0; i < plan.rows.size(); ++i) {
    const int top = 480 + plan.Offset(i);
    topOfLast = top;
    QLabel* h = label(LabJs, i);
    h->setText(plan.rows[i].name);
    h->setGeometry(120 / kTw, top / kTw, 615 / kTw, 255 / kTw);
    h->show();
    // Puts the divider 50 twips below the last morning row: a row at 480 gives 785. If no row
    // matches, it stays at 0, the top edge.
    if (i == plan.lastMorning) divider = top + 255 + 50;
    for (int d = 0; d < shownDays(); ++d) {
      // Cells are numbered row by row: with 5 days, row 2 and day 3 make 13, which eventFilter
      // splits again as 13 / 5 = 2 and 13 % 5 = 3.
      const int s = i * plan.days + d;
      QLabel* c = label(LabKe, s);
      // value() yields an empty text, and type 0 further down, for an index outside the lists, so
      // such a cell is drawn blank and white.
      c->setText(plan.presets.value(s));
      QPalette pal = c->palette();
      pal.setColor(QPalette::Window, typeColour(plan.types.value(s)));
      c->setPalette(pal);
      c->setGeometry((960 + 840 * d) / kTw, top / kTw, 735 / kTw, 255 / kTw);
      c->show();
    }
  }
  const int bottom = topOfLast + 255 + 100;
  // The name filter matters because QLabel is a QFrame too; without it the labels would be deleted
  // along with the old lines. The unnamed line under the headings stays.
  for (QFrame* f : findChildren<QFrame*>(QStringLiteral("line"))) f->deleteLater();
  auto line = [&](int x1, int y1, int x2, int y2) {
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("line"));
    f->setFrameShape(x1 == x2 ? QFrame::VLine : QFrame::HLine);
    f->setGeometry(x1 / kTw, y1 / kTw, std::max(2, (x2 - x1) / kTw), std::max(2, (y2 - y1) / kTw));
    f->show();
  };
  line(0, divider, 8160, divider);
  line(0, bottom, 8160, bottom);
  line(840, 0, 840, bottom);
  const int by = (bottom + 140) / kTw;
  // The hint wraps: tall enough for all its lines.
  Label1->setGeometry(240 / kTw, by, 2895 / kTw,
                      std::max(375 / kTw, Label1->heightForWidth(2895 / kTw)));
  Command2->setGeometry(3480 / kTw, by, 975 / kTw, 375 / kTw);
  Command1->setGeometry(4680 / kTw, by, 975 / kTw, 375 / kTw);
  Command3->setGeometry(5880 / kTw, by, 975 / kTw, 375 / kTw);
  setFixedSize(7050 / kTw, (bottom + 1200) / kTw - 20);
}

bool SetShiJian::eventFilter(QObject* o, QEvent* e) {
  auto* l = qobject_cast<QLabel*>(o);
  if (!l) return false;
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (const int d = int(LabXQ.indexOf(l)); d >= 0) {
      DayClicked(d);
    } else if (const int r = int(LabJs.indexOf(l)); r >= 0) {
      CellReleased(r, -1, me->button(), me->globalPosition().toPoint());
    } else if (const int s = int(LabKe.indexOf(l)); s >= 0) {
      CellReleased(s / plan.days, s % plan.days, me->button(), me->globalPosition().toPoint());
    }
    // The release ends here and does not reach the label; other events pass through.
    return true;
  }
  return false;
}

void SetShiJian::DayClicked(int day) {
  if (day >= plan.days) return;
  clickedRow = -1;
  clickedColumn = day;
  plan.ToggleDay(day);
  Draw();
}

// A day of -1 stands for the period name at the left. The right button opens the menu, any other
// one toggles the row or the cell.
void SetShiJian::CellReleased(int row, int day, Qt::MouseButton button, const QPoint& global) {
  clickedRow = row;
  clickedColumn = day;
  if (button != Qt::RightButton) {
    if (day < 0)
      plan.ToggleRow(row, shownDays());
    else
      plan.ToggleCell(row * plan.days + day);
    Draw();
    return;
  }
  // A period name has no type of its own, so its menu shows the type of the row's first day.
  const qint16 type = plan.types.value(row * plan.days + std::max(day, 0));
  const bool morning = row <= plan.lastMorning;
  for (QAction* a : Menu_R_Main->actions()) {
    // Ticks are set afresh at each opening, since triggering a checkable entry flips its tick by
    // itself.
    if (a->objectName().startsWith(QStringLiteral("Menu_R_Kexz")))
      a->setChecked(a->objectName() == QStringLiteral("Menu_R_Kexz%1").arg(type));
    if (a->text() == QStringLiteral("上午课")) a->setChecked(morning);
    if (a->text() == QStringLiteral("下午课")) a->setChecked(!morning);
  }
  // popup returns at once; the chosen entry arrives later in MenuCommand, which is why row and
  // column are kept in members.
  Menu_R_Main->popup(global);
}

void SetShiJian::MenuCommand(const QString& command, int type) {
  const int r = clickedRow;
  // A type of 0 or more comes from a lesson type entry, whose command is empty, so it is tested
  // before the texts. clickedColumn may be -1 here, after a click on a period name.
  if (type >= 0)
    plan.SetType(r, clickedColumn, qint16(type));
  else if (command == QStringLiteral("增加一节"))
    plan.AddRow(r);
  else if (command == QStringLiteral("删除一节"))
    plan.DeleteRow(r);
  else if (command == QStringLiteral("插入分隔线"))
    plan.InsertSeparator(r);
  else if (command == QStringLiteral("删除分隔线"))
    plan.DeleteSeparator(r);
  else if (command == QStringLiteral("上午课"))
    plan.SetMorning(r);
  else if (command == QStringLiteral("下午课"))
    plan.SetAfternoon(r);
  else if (command == QStringLiteral("属性") && r >= 0 && r < plan.rows.size())
    plan.ApplyJsStr(r, EditPeriodProperties(parentWidget(), plan.JsStrOf(r)));
  Draw();
}

void SetShiJian::Command2_Click() {
  if (RefuseEditDuringRun()) return;
  const ApplyResult r = ApplyPeriodPlan(plan);
  if (r == ApplyResult::Refused) {
    // The school's plan changed meanwhile: show it as it is now.
    plan = PeriodPlan::Load();
    Draw();
  }
  // Any result other than Applied keeps the window open.
  if (r != ApplyResult::Applied) return;
  // The window closes before the settings and the timetable view are refreshed; the lines after it
  // touch no member of the dialog.
  close();
  ReloadSchoolSettings();
  UI().reWriteKB();
}

void ShowPeriodPlan(QWidget* owner) {
  if (!g_window) {
    g_window = new SetShiJian(owner);
    // Done before the first showing, because changing window flags hides a window that is already
    // visible.
    g_window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  }
  dialogkit::Present(g_window);
}

}  // namespace zu
