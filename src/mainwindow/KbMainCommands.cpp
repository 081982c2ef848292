// The menus, toolbar buttons and context items of the main window, declared
// once in one table, and the commands behind them.
#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <vector>

#include "mainwindow/AboutForm.h"
#include "mainwindow/ContextMenuTable.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/Icons.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/Registry.h"
#include "mainwindow/ShellOpen.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/LimitTables.h"
#include "operations/ModelCheck.h"
#include "operations/Presets.h"
#include "operations/WeekShape.h"
#include "scheduling/RunGuard.h"

namespace zu {

// What an entry of the table is.
enum class Place { Menu, SubMenu, End, Item, Separator, HiddenSeparator, Button, Context };

// What must be installed for an item to be enabled, as bits.
constexpr quint32 Needs(LinkedWindow w) { return 1u << int(w); }
// Pane slots take the bits from 16 up, so slot 2 becomes bit 18 and cannot meet a window's bit.
// This holds while window numbers stay below 16 and slot numbers below 8, since bits 24 and 25 are
// used for the two needs that follow.
constexpr quint32 Needs(PaneSlot s) { return 1u << (16 + int(s)); }
// These two needs belong to no window or pane; refreshEnabling sets their bits from HasPrintJobs
// and InstalledSlotMaskDialog.
constexpr quint32 kNeedsPrinting = 1u << 24;
constexpr quint32 kNeedsSlotDialog = 1u << 25;

// Values are tested bit by bit against Command::flags, so a further flag must be the next free
// power of two, here 4.
enum CommandFlags {
  kHidden = 1,
  // Toolbar undo and redo: enabled by the change record alone.
  kFollowsChangeRecord = 2,
};

// One row of kCommands. The rows are filled by position, so the order of these fields is part of
// the table: a new field belongs at the end, with a default, or existing rows shift their values
// into the wrong place.
struct Command {
  Place place = Place::Item;
  const char* name = nullptr;
  const char* caption = nullptr;
  // The toolbar image (1..15), 0 for none.
  int picture = 0;
  // The handler; for a toolbar button ToolbarClick of its position.
  void (KbMain::*run)() = nullptr;
  // Without a handler: the window the item opens, -1 for none.
  int opens = -1;
  // Every bit set here must be available before the item is enabled; 0 means it needs nothing and
  // stays on.
  quint32 needs = 0;
  int flags = 0;
  // The tip of an enabled item.
  const char* tip = nullptr;
};

namespace {

// Turns the window into the plain int of Command::opens, which has to hold -1 for "none" as well.
constexpr int Opens(LinkedWindow w) { return int(w); }

using K = KbMain;
// The windows that classGradeTeacherChecks may send the user to. Buttons 11 and 12 add them to
// their own needs, so neither is enabled while a window those checks could open is absent.
constexpr quint32 kClassChecks =
    Needs(LinkedWindow::SetBan) | Needs(LinkedWindow::SetLj) | Needs(LinkedWindow::SetTea);

// clang-format off
const Command kCommands[] = {
  {Place::Menu, "Menu_File", "文件(&F)"},
    {Place::SubMenu, "Menu_F_New0", "新课表"},
      {Place::Item, "Menu_F_New", "新建空课表", 0, &K::Menu_F_New_Click},
      {Place::Item, "Menu_F_New2", "使用向导新建", 0, &K::Menu_F_New2_Click, -1,
       Needs(LinkedWindow::NewSystemForm)},
    {Place::End},
    {Place::Item, "Menu_F_Open", "打开", 0, &K::Menu_F_Open_Click},
    {Place::Item, "Menu_F_Download", "下载课表", 0, &K::Menu_F_Download_Click, -1, 0, kHidden},
    {Place::Item, "Menu_F_Save", "保存", 0, &K::Menu_F_Save_Click},
    {Place::Item, "Menu_F_SaveAs", "另存为", 0, &K::Menu_F_SaveAs_Click},
    {Place::Separator},
    {Place::Item, "Menu_F_InDat", "导入设置", 0, &K::Menu_F_InDat_Click, -1, kNeedsPrinting},
    {Place::SubMenu, "Menu_F_OutDat", "导出设置"},
      {Place::Item, "Menu_F_OutData_S1", "样式一", 0, &K::Menu_F_OutData_S1_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_OutData_S2", "样式二", 0, &K::Menu_F_OutData_S2_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_OutData_S3", "样式三", 0, &K::Menu_F_OutData_S3_Click, -1, kNeedsPrinting},
    {Place::End},
    {Place::Item, "Menu_F_OutHtm", "生成网页", 0, &K::Menu_F_OutHtm_Click},
    {Place::Separator},
    {Place::SubMenu, "Menu_F_Print", "打印"},
      {Place::Item, "Menu_F_P_Ban", "所有班课表", 0, &K::Menu_F_P_Ban_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_P_Teacher", "所有老师课表", 0, &K::Menu_F_P_Teacher_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_P_Ljs", "所有年级课表", 0, &K::Menu_F_P_Ljs_Click, -1, kNeedsPrinting},
      {Place::Separator},
      {Place::Item, "Menu_F_P_Same", "打印部分课表", 0, nullptr, Opens(LinkedWindow::PrintSelect),
       Needs(LinkedWindow::PrintSelect)},
      {Place::Separator},
      {Place::Item, "Menu_F_P_All", "全校总课表", 0, &K::Menu_F_P_All_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_PrintAllTea", "教师总课表", 0, &K::Menu_F_PrintAllTea_Click, -1, kNeedsPrinting},
      {Place::Item, "Menu_F_PrintAllGJ", "高级总课表", 0, &K::Menu_F_PrintAllGJ_Click, -1, kNeedsPrinting},
      {Place::Separator},
      {Place::Item, "Menu_F_KsReport", "课时分工报表", 0, &K::Menu_F_KsReport_Click, -1,
       kNeedsPrinting | kNeedsSlotDialog},
      {Place::Item, "Menu_F_ChangTZ", "调课通知", 0, &K::Menu_F_ChangTZ_Click, -1, kNeedsPrinting},
    {Place::End},
    {Place::Separator},
    {Place::Item, "Menu_F_Files", "", 0, nullptr, -1, 0, kHidden},
    {Place::HiddenSeparator},
    {Place::Item, "Menu_F_Exit", "退出", 0, &K::Menu_F_Exit_Click},
  {Place::End},
  {Place::Menu, "Menu_Edit", "编辑(&E)"},
    // The menu's undo and redo do nothing; the toolbar's buttons work.
    {Place::Item, "Menu_E_UnDo", "撤消", 0, nullptr, -1, 0, 0, "请使用工具栏上的“撤消”按钮。"},
    {Place::Item, "Menu_E_ReDo", "重复", 0, nullptr, -1, 0, 0, "请使用工具栏上的“重复”按钮。"},
    {Place::Separator},
    {Place::Item, "Menu_E_ClearaAuto", "清除自动课表", 0, &K::Menu_E_ClearaAuto_Click},
    {Place::Item, "Menu_E_ClearAll", "清除所有课表", 0, &K::Menu_E_ClearAll_Click},
    {Place::Separator},
    {Place::Item, "Menu_E_ClearLock", "清除手工锁定标记", 0, &K::Menu_E_ClearLock_Click},
    {Place::Item, "Menu_E_ClearTS", "清除所有特殊要求", 0, &K::Menu_E_ClearTS_Click},
    {Place::Separator},
    {Place::Item, "Menu_E_RestTgp", "重置教师所属组", 0, &K::Menu_E_RestTgp_Click},
    {Place::Item, "Menu_E_RstAllKS", "重新分配全部课时", 0, &K::Menu_E_RstAllKS_Click},
    {Place::Separator},
    {Place::Item, "Menu_E_LockAllBans", "锁定全校现有课表", 0, &K::Menu_E_LockAllBans_Click},
    {Place::Item, "Menu_E_UnLockAllBans", "解锁已锁定班课表", 0, &K::Menu_E_UnLockAllBans_Click},
    {Place::Separator},
    {Place::Item, "Menu_E_FindErr", "检查课表中的错误", 0, &K::Menu_E_FindErr_Click},
  {Place::End},
  {Place::Menu, "Menu_Data", "数据(&D)"},
    {Place::Item, "Menu_D_Lj", "年级管理", 0, nullptr, Opens(LinkedWindow::SetLj), Needs(LinkedWindow::SetLj)},
    {Place::Item, "Menu_D_Ban", "班管理", 0, nullptr, Opens(LinkedWindow::SetBan), Needs(LinkedWindow::SetBan)},
    {Place::Item, "Menu_D_Tea", "教师管理", 0, nullptr, Opens(LinkedWindow::SetTea), Needs(LinkedWindow::SetTea)},
    {Place::Item, "Menu_D_Js", "教室管理", 0, nullptr, Opens(LinkedWindow::SetClassRom),
     Needs(LinkedWindow::SetClassRom)},
    {Place::Item, "Menu_D_Km", "科目管理", 0, nullptr, Opens(LinkedWindow::SetGroup), Needs(LinkedWindow::SetGroup)},
    {Place::Separator},
    {Place::Item, "Menu_D_KeShi", "作息安排", 0, nullptr, Opens(LinkedWindow::SetShiJian),
     Needs(LinkedWindow::SetShiJian)},
    {Place::Item, "Menu_D_System", "系统设置", 0, nullptr, Opens(LinkedWindow::SystemSet),
     Needs(LinkedWindow::SystemSet)},
  {Place::End},
  {Place::Menu, "Menu_Look", "查看(&V)"},
    {Place::Item, "Menu_L_AllKB", "全校总课表", 0, &K::Menu_L_AllKB_Click, -1, Needs(PaneSlot::LjKB1)},
    {Place::Item, "Menu_L_TeaKB", "教师课表", 0, &K::Menu_L_TeaKB_Click, -1, Needs(PaneSlot::TeaKB1)},
    {Place::Item, "Menu_L_BanKb", "班课表", 0, &K::Menu_L_BanKb_Click, -1,
     Needs(PaneSlot::BanKB1) | Needs(PaneSlot::ykKBGrid1)},
  {Place::End},
  {Place::Menu, "Menu_Help", "帮助(&H)"},
    {Place::Item, "Menu_H_HowtoUse", "如何使用", 0, &K::Menu_H_HowtoUse_Click},
    {Place::Separator},
    {Place::Item, "Menu_H_About", "关于", 0, &K::Menu_H_About_Click},
  {Place::End},

  {Place::Button, "Toolbar1_Button1", "打开", 1},
  {Place::Button, "Toolbar1_Button2", "保存", 2},
  {Place::Button, "Toolbar1_Button3", "教师", 3, nullptr, -1, Needs(LinkedWindow::SetTea)},
  {Place::Button, "Toolbar1_Button4", "年级", 4, nullptr, -1, Needs(LinkedWindow::SetLj)},
  {Place::Button, "Toolbar1_Button5", "班", 5, nullptr, -1,
   Needs(LinkedWindow::SetBan) | Needs(LinkedWindow::SetLj)},
  {Place::Button, "Toolbar1_Button6", "科目/组", 6, nullptr, -1, Needs(LinkedWindow::KmForm)},
  {Place::Button, "Toolbar1_Button7", "教室", 7, nullptr, -1, Needs(LinkedWindow::SetClassRom)},
  {Place::Button, "Toolbar1_Button8", "设置", 8, nullptr, -1, Needs(LinkedWindow::SystemSet)},
  {Place::Button, "Toolbar1_Button9", "撤消", 9, nullptr, -1, 0, kFollowsChangeRecord},
  {Place::Button, "Toolbar1_Button10", "重复", 10, nullptr, -1, 0, kFollowsChangeRecord},
  {Place::Button, "Toolbar1_Button11", "合班课", 11, nullptr, -1,
   Needs(LinkedWindow::SetKCts) | kClassChecks},
  {Place::Button, "Toolbar1_Button12", "zu", 12, nullptr, -1,
   Needs(LinkedWindow::SkedoForm4) | kClassChecks},
  {Place::Button, "Toolbar1_Button13", "排监考", 13, nullptr, -1, Needs(LinkedWindow::TestAP)},
  {Place::Button, "Toolbar1_Button14", "极简", 14, nullptr, -1, 0, kHidden,
   "只提供最最用功能，简化操作。"},

  // Made up per node kind before each pop-up.
  {Place::Context, "Menu_R_KB", "课表", 0, &K::Menu_R_KB_Click},
  {Place::Context, "Menu_R_Skedo", "zu", 0, &K::Menu_R_Skedo_Click},
  {Place::Context, "Menu_R_Add", "新建", 0, &K::Menu_R_Add_Click},
  {Place::Context, "Menu_R_Del", "删除", 0, &K::Menu_R_Del_Click},
  {Place::Context, "Menu_R_ClearKb", "清空课表", 0, &K::Menu_R_ClearKb_Click},
  {Place::Context, "Menu_R_Set", "设置", 0, &K::Menu_R_Set_Click},
};
// clang-format on

}  // namespace

// Creates each menu, button and context item in one pass over kCommands. Row order is therefore
// the order on screen, and for buttons it is also the position that ToolbarClick switches on.
// Moving or inserting a Button row means changing the cases there and the fixed indexes into
// buttons_.
void KbMain::buildCommands() {
  toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize(QSize(20, 20));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  menuRight_ = new QMenu(this);
  menuRight_->setObjectName(QStringLiteral("Menu_Right"));
  menuRight_->setToolTipsVisible(true);

  // The menus still being filled, innermost last. When the row of Menu_F_New is reached it holds
  // Menu_File and Menu_F_New0, so the item lands in the submenu. Each Menu or SubMenu row needs
  // its End row, and an Item or Separator outside them would find the stack empty.
  std::vector<QMenu*> open;
  for (const Command& c : kCommands) {
    const QString name = QString::fromLatin1(c.name ? c.name : "");
    const QString caption = QString::fromUtf8(c.caption ? c.caption : "");
    QAction* a = nullptr;
    switch (c.place) {
      case Place::Menu:
      case Place::SubMenu: {
        // A top-level menu goes on the menu bar and a submenu into the menu on top of the stack,
        // so a SubMenu row is valid only between a Menu row and its End.
        QMenu* m =
            c.place == Place::Menu ? menuBar()->addMenu(caption) : open.back()->addMenu(caption);
        m->setObjectName(name);
        m->setToolTipsVisible(true);
        open.push_back(m);
        // Here continue goes on to the next row of the table, not just out of the switch: menus,
        // ends and separators have no action to name, record or connect.
        continue;
      }
      case Place::End:
        open.pop_back();
        continue;
      case Place::Separator:
        open.back()->addSeparator();
        continue;
      case Place::HiddenSeparator:
        // The separator is created and then hidden, so it keeps its place in the menu without
        // being drawn.
        open.back()->addSeparator()->setVisible(false);
        continue;
      case Place::Item:
        a = open.back()->addAction(caption);
        break;
      case Place::Button:
        a = toolbar_->addAction(QIcon(ToolbarImage(c.picture)), caption);
        // Appended before the position is worked out below, which relies on the size already
        // counting this button.
        buttons_.append(a);
        break;
      case Place::Context:
        a = menuRight_->addAction(caption);
        context_.insert(name, a);
        break;
    }
    // The table name becomes the object name, by which MenuAction finds the item and
    // MakeUpContextMenu looks for an installed command.
    a->setObjectName(name);
    if (c.flags & kHidden) a->setVisible(false);
    // Buttons count from 1, so the first gives 1 and the fourteenth 14. Menu and context items get
    // 0, which tells runCommand that the call did not come from the toolbar.
    const int position = c.place == Place::Button ? int(buttons_.size()) : 0;
    // Keeping the address of the row is valid because kCommands is a static array and the loop
    // variable is a reference to its element. With a loop by value, this pointer and the reference
    // captured below would dangle.
    commands_.insert(a, &c);
    connect(a, &QAction::triggered, this, [this, &c, position] { runCommand(c, position); });
  }
  // Undo and redo, positions 9 and 10, start disabled. Their flag makes refreshEnabling pass over
  // them, so it never turns them on merely because they have no needs.
  buttons_[8]->setEnabled(false);
  buttons_[9]->setEnabled(false);
}

// Every triggered action ends up here. A command installed under the row's name goes first, then
// the toolbar position, then the row's handler, then the window to open. A row with none of these,
// such as Menu_E_UnDo, does nothing.
void KbMain::runCommand(const Command& c, int position) {
  // A run pumps events at its fixed points; nothing may change the school
  // under it.
  if (RefuseEditDuringRun()) return;
  // An installed command replaces the built-in behaviour completely, for toolbar buttons too, and
  // receives this window as its argument.
  if (const CommandHandler installed = InstalledCommand(QString::fromLatin1(c.name))) {
    installed(*this);
  } else if (position > 0) {
    // Button rows leave the handler empty because their action is chosen by position alone.
    ToolbarClick(position);
  } else if (c.run) {
    (this->*c.run)();
  } else if (c.opens >= 0) {
    open(LinkedWindow(c.opens));
  }
}

// Collects what is installed into one bit set and compares each row with it. It has to run again
// after a window, pane, print job or command has been installed, since the result is stored in the
// actions and not worked out on demand.
void KbMain::refreshEnabling() {
  quint32 available = 0;
  for (int i = 0; i < kLinkedWindowCount; ++i)
    if (HasWindow(LinkedWindow(i))) available |= Needs(LinkedWindow(i));
  for (int i = 0; i < kPaneSlotCount; ++i)
    if (Pane(PaneSlot(i))) available |= Needs(PaneSlot(i));
  if (HasPrintJobs()) available |= kNeedsPrinting;
  if (InstalledSlotMaskDialog()) available |= kNeedsSlotDialog;
  // The map is ordered by action pointer, not by table row, which does not matter here because
  // each item is decided on its own.
  for (auto it = commands_.cbegin(); it != commands_.cend(); ++it) {
    const Command& c = *it.value();
    QAction* a = it.key();
    if (c.place == Place::Context) continue;  // made up at each pop-up
    if (c.flags & kFollowsChangeRecord) continue;
    // What remains after masking is the set of missing needs. Button 5 needs SetBan and SetLj:
    // with only SetBan there, the SetLj bit remains and the button is disabled. A command
    // installed under the item's name enables it whatever is missing, because runCommand would
    // then never reach the built-in way.
    const bool on =
        (c.needs & ~available) == 0 || bool(InstalledCommand(QString::fromLatin1(c.name)));
    a->setEnabled(on);
    // The tip is written in both cases, so an item that becomes available loses the unavailable
    // text even when its row has no tip of its own.
    const QString tip = on ? QString::fromUtf8(c.tip ? c.tip : "") : UnavailableTip();
    a->setToolTip(tip);
    a->setStatusTip(tip);
  }
}

// Searches the window's children at every depth for the object name given in buildCommands, so
// names in the table have to be unique.
QAction* KbMain::MenuAction(const QString& name) const { return findChild<QAction*>(name); }

QAction* KbMain::ToolbarButton(int position) const {
  return position >= 1 && position <= buttons_.size() ? buttons_[position - 1] : nullptr;
}

void KbMain::RefreshMinimalButton() {
  // The value -1 means on and shows image 14; any other value shows image 15. The picture of the
  // table row is thus only the starting one.
  buttons_[13]->setIcon(QIcon(ToolbarImage(M.极简 == -1 ? 14 : 15)));
}

// Host and owner are set here for every window, so callers fill in only the index or text, and
// whatever they put in these two fields is overwritten.
void KbMain::open(LinkedWindow w, WindowArgs args) {
  args.host = this;
  args.owner = this;
  OpenWindow(w, args);
}

void KbMain::message(const QString& text) { UI().MessageBox(text, MsgButtons::Ok); }

// ---------------------------------------------------------------------------
// The toolbar.

void KbMain::gradeCheck() {
  // Only record 0 is looked at: a missing first record or one with an empty name counts as having
  // no grade yet. A class belongs to a grade, so the grade window opens in place of the class
  // window.
  const GradeRecord* g = At(M.Grades, 0);
  if (g && !g->名称.isEmpty()) {
    open(LinkedWindow::SetBan);
  } else {
    message(QStringLiteral("建立班之前请先建一个年级。"));
    open(LinkedWindow::SetLj);
  }
}

// Returns true only when the first class and the first teacher both have a name. On a failure it
// opens the window for the missing data and still returns false, even if the user has filled it in
// meanwhile, so the button must be pressed again.
bool KbMain::classGradeTeacherChecks() {
  const ClassRecord* c = At(M.Classes, 0);
  if (!c || c->班名.isEmpty()) {
    message(QStringLiteral("您至少得新建一个班才能进行排课！"));
    // With no grade either, gradeCheck adds its own message and opens the grade window, so the
    // user sees two messages in a row.
    gradeCheck();
    return false;
  }
  const TeacherRecord* t = At(M.Teachers, 0);
  if (!t || t->姓名.isEmpty()) {
    message(QStringLiteral("您录入几个教师后，并为他们安排了课程再排课吧！"));
    open(LinkedWindow::SetTea);
    return false;
  }
  return true;
}

// Redraws the view that belongs to the selected tree key. Keys of other kinds draw nothing, and a
// pane that is not installed is passed over.
void KbMain::redrawAfterUndo() {
  const bool classic = M.InterfaceMode == 1;
  switch (KindOfKey(selectedKey_)) {
    case KeyKind::Class:
    case KeyKind::Teacher:
    case KeyKind::Link: {
      // A link key is treated as a teacher: in the classic face both redraw TeaKB1 and only a
      // class redraws BanKB1. In the other face all three share ykKBGrid1.
      const bool ofClass = KindOfKey(selectedKey_) == KeyKind::Class;
      if (classic) {
        if (TimetablePane* p = Pane(ofClass ? PaneSlot::BanKB1 : PaneSlot::TeaKB1)) p->ReWrite();
      } else if (TimetablePane* p = Pane(PaneSlot::ykKBGrid1)) {
        p->PrintGrid(true);
      }
      break;
    }
    case KeyKind::Grade:
      if (TimetablePane* p = Pane(PaneSlot::LjKB1)) p->ReWrite();
      break;
    default:
      break;
  }
}

// The cases follow the order of the Button rows in kCommands. A position outside 1 to 14 is
// ignored.
void KbMain::ToolbarClick(int position) {
  switch (position) {
    case 1:
      Menu_F_Open_Click();
      break;
    case 2:
      Menu_F_Save_Click();
      break;
    case 3:
      open(LinkedWindow::SetTea);
      break;
    case 4:
      open(LinkedWindow::SetLj);
      break;
    case 5:
      gradeCheck();
      break;
    case 6:
      open(LinkedWindow::KmForm, WindowArgs{.index = qint16(0), .index2 = qint16(-1)});
      break;
    case 7:
      open(LinkedWindow::SetClassRom);
      break;
    case 8:
      open(LinkedWindow::SystemSet);
      break;
    case 9:
      // The position in the change record runs from 0 to Count. At 0 there is nothing to step back
      // to, and the view is redrawn all the same.
      if (RSK->POINT() > 0) RSK->MovePre(0);
      redrawAfterUndo();
      break;
    case 10:
      // The mirror of the undo case: with 3 entries and the position at 3 nothing is left to redo,
      // while at 2 one step forward is made.
      if (RSK->POINT() < RSK->Count()) RSK->MoveNext(0);
      redrawAfterUndo();
      break;
    case 11:
      if (classGradeTeacherChecks()) open(LinkedWindow::SetKCts);
      break;
    case 12:
      if (classGradeTeacherChecks()) {
        // Set before CheckModel and before the window opens, so that both already work with this
        // value. The count that CheckModel returns is not shown here, unlike in
        // Menu_E_FindErr_Click.
        M.EnforceWeeklyCounts = -1;
        CheckModel();
        open(LinkedWindow::SkedoForm4);
      }
      break;
    case 13:
      open(LinkedWindow::TestAP, WindowArgs{.index = qint16(0)});
      break;
    case 14:
      // Flips between 0 and -1 first and asks afterwards. Going from 0 to -1 brings up the
      // question, and any answer but Yes puts 0 back; going from -1 to 0 asks nothing, because the
      // first half of the condition is already false.
      M.极简 = M.极简 == -1 ? 0 : -1;
      if (M.极简 == -1 &&
          UI().MessageBox(
              QStringLiteral("极简模式将不可以分单双周排课,不可以早晚自习与正课同时排课,"
                             "是否继续?"),
              MsgButtons::YesNo) != MsgAnswer::Yes)
        M.极简 = 0;
      // Runs for both directions and after a refusal too, once the value is final; the button's
      // image is then taken from the same value.
      EnterMinimalMode();
      RefreshMinimalButton();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The File menu.

void KbMain::OpenXmlFile(const QString& kbFile) { files_.OpenXmlFile(kbFile); }

// The work is done by files_. These members exist because the handler in a table row is a pointer
// to a member of KbMain and cannot name one of FileCommands.
void KbMain::Menu_F_New_Click() { files_.Menu_F_New_Click(); }
void KbMain::Menu_F_New2_Click() { files_.Menu_F_New2_Click(); }
void KbMain::Menu_F_Open_Click() { files_.Menu_F_Open_Click(); }
void KbMain::Menu_F_Save_Click() { files_.Menu_F_Save_Click(); }
void KbMain::Menu_F_SaveAs_Click() { files_.Menu_F_SaveAs_Click(); }
void KbMain::Menu_F_InDat_Click() { files_.Menu_F_InDat_Click(); }
// The three export items share one function and differ only in the style number they pass.
void KbMain::Menu_F_OutData_S1_Click() { files_.ExportSettings(1); }
void KbMain::Menu_F_OutData_S2_Click() { files_.ExportSettings(2); }
void KbMain::Menu_F_OutData_S3_Click() { files_.ExportSettings(3); }
void KbMain::Menu_F_OutHtm_Click() { OpenWebAddress(TimetableWebAddress()); }
// Closing the window leads through closeEvent, so this item and the window's own close button meet
// the same checks.
void KbMain::Menu_F_Exit_Click() { close(); }

void KbMain::closeEvent(QCloseEvent* e) {
  // Tested before MayClose, so that a close during a run is refused without any further prompt.
  if (RefuseEditDuringRun()) {
    e->ignore();
    return;
  }
  // An ignored event leaves the window open and the program running.
  if (!files_.MayClose()) {
    e->ignore();
    return;
  }
  e->accept();
  // Every other window goes with the program, without its own steps.
  if (QuitHook) QuitHook();
}

// ---------------------------------------------------------------------------
// The print submenu.

void KbMain::Menu_F_P_Ban_Click() {
  // The job is owned by this block and destroyed at its end, after printing. A null job means
  // nothing is printed and no message appears; the other print commands follow the same pattern.
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) {
    // The number picks the kind of record to add: 0 for classes here, 1 for teachers and 2 for
    // grades in the next two commands.
    AddEveryRecord(*job, 0);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Teacher_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) {
    AddEveryRecord(*job, 1);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Ljs_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) {
    AddEveryRecord(*job, 2);
    job->PrintKB();
  }
}

void KbMain::Menu_F_P_Same_Click() { open(LinkedWindow::PrintSelect); }

void KbMain::Menu_F_P_All_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) {
    job->Add(2, 9999, 0);
    job->PrintKB();
  }
}

void KbMain::Menu_F_PrintAllTea_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) job->printAllTeaKb();
}

void KbMain::Menu_F_PrintAllGJ_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) job->printAllKb();
}

void KbMain::Menu_F_KsReport_Click() {
  const SlotMaskDialog slotMask = InstalledSlotMaskDialog();
  // Both parts are checked before the dialog appears, so the user is not asked to cross out slots
  // for a report that cannot be printed.
  if (!slotMask || !HasPrintJobs()) return;
  // The dialog starts with no slot crossed; a cancelled one counts every slot.
  const QString mask = slotMask(QStringLiteral("请把不纳入统计的地方划上叉"), QString());
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) job->KsReport(mask);
}

void KbMain::Menu_F_ChangTZ_Click() {
  if (std::unique_ptr<PrintJob> job = NewPrintJob()) job->PrintKBchange();
}

// ---------------------------------------------------------------------------
// The Edit, View and Help menus (the Data menu only opens windows).

void KbMain::Menu_E_ClearaAuto_Click() {
  // The school is changed first and the view rewritten afterwards, otherwise the old timetable
  // would stay on screen. The other clearing commands keep this order. reWriteKB is the same call
  // as Menu_R_KB_Click.
  ClearAutoLessonsAll();
  reWriteKB();
}

void KbMain::Menu_E_ClearAll_Click() {
  ClearTimetable();
  reWriteKB();
}

void KbMain::Menu_E_ClearLock_Click() {
  UnlockAutoPresetCellsAll();
  reWriteKB();
}

void KbMain::Menu_E_ClearTS_Click() {
  ClearAllSpecialRequirements();
  reWriteKB();
}

void KbMain::Menu_E_RestTgp_Click() {
  ResetGroupMembership();
  message(QStringLiteral("设置完毕！"));
}

void KbMain::Menu_E_RstAllKS_Click() {
  // The question comes first because the change reaches all subjects; any answer other than Yes
  // leaves the settings alone.
  if (UI().MessageBox(QStringLiteral("这个操作可能会改变所有学科的课时分配设置，如连堂次数、"
                                     "日最大课时等。是否继续？"),
                      MsgButtons::YesNo) == MsgAnswer::Yes)
    ApplyLimitTablesAll();
}

void KbMain::Menu_E_LockAllBans_Click() {
  // The argument is the lock state given to every class: -1 locks, and 0 in the next command
  // unlocks.
  SetAllClassesLocked(-1);
  Menu_R_KB_Click();
}

void KbMain::Menu_E_UnLockAllBans_Click() {
  SetAllClassesLocked(0);
  Menu_R_KB_Click();
}

void KbMain::Menu_E_FindErr_Click() {
  const qint16 count = CheckModel();
  // The result is reported before the view is rewritten, so the redraw waits until the message box
  // has been closed.
  message(CheckResultText(count));
  reWriteKB();
}

void KbMain::Menu_L_AllKB_Click() {
  CleaScr();
  // The empty key asks for the table of the whole school; Menu_R_ClearKb_Click shows the same pane
  // with the key of one grade.
  showPane(PaneSlot::LjKB1, QString(), true, true);
}

void KbMain::Menu_L_TeaKB_Click() {
  const qint16 t =
      TeacherOfAnswer(UI().InputBox(QStringLiteral("请输入教师姓名或者拼音码："), QString()));
  const TeacherRecord* teacher = At(M.Teachers, t);
  // An answer that matches no teacher ends here, before CleaScr, so the view on screen stays as it
  // was.
  if (!teacher) return;
  // A copy of the name, so the steps below do not depend on the record staying where it is. The
  // tree takes the name and the prefix apart, the pane takes them joined: a teacher named A has
  // the key "SteA".
  const QString name = teacher->姓名;
  CleaScr();
  TreeView1Select(name, QStringLiteral("Ste"));
  // The classic pane, whatever the face.
  showPane(PaneSlot::TeaKB1, QStringLiteral("Ste") + name, true, true);
}

void KbMain::Menu_L_BanKb_Click() {
  const qint16 ban = ClassOfAnswer(UI().InputBox(
      QStringLiteral("请输入班级的名称或者简称（如“2006级3班”、“6.5”）："), QString()));
  const ClassRecord* c = At(M.Classes, ban);
  // As with teachers, an unknown class leaves the screen untouched.
  if (!c) return;
  // A class name is unique only within its grade, so the key joins both: grade "2006级" and class
  // "3班" give "2006级3班", and the pane gets "Sba2006级3班".
  const QString key = c->年级名 + c->班名;
  CleaScr();
  TreeView1Select(key, QStringLiteral("Sba"));
  // The face decides the pane. The classic one is shown with rewrite on, ykKBGrid1 with it off,
  // just as in Menu_R_ClearKb_Click.
  if (M.InterfaceMode == 1)
    showPane(PaneSlot::BanKB1, QStringLiteral("Sba") + key, true, true);
  else
    showPane(PaneSlot::ykKBGrid1, QStringLiteral("Sba") + key, true, false);
}

void KbMain::Menu_H_HowtoUse_Click() {
  // The message appears only when the help file could not be opened.
  if (!OpenHelpFile()) message(QStringLiteral("没有找到帮助文件，请与作者联系！"));
}

void KbMain::Menu_H_About_Click() {
  // The box lives on the stack, and exec returns only once it is closed, so nothing has to be
  // deleted.
  frmAbout box(this);
  box.exec();
}

}  // namespace zu
