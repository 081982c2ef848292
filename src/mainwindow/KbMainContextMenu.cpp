// Mouse-ups in the tree and the commands of its context menu.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "mainwindow/ContextMenuTable.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/ObjectTree.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/GradesClasses.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"
#include "rules/ScheduleClass.h"

namespace zu {
namespace {

// The non-empty trimmed parts of an answer split at "|".
QStringList NamesOf(const QString& answer) {
  // The answer " A | | B" gives A and B. An empty answer gives an empty list, so the loops of the
  // callers do nothing. Repeated names are kept.
  QStringList names;
  const QString trimmed = conv::Trim(answer);
  if (trimmed.isEmpty()) return names;
  for (const QString& part : conv::Split(trimmed, QStringLiteral("|"))) {
    const QString name = conv::Trim(part);
    if (!name.isEmpty()) names.append(name);
  }
  return names;
}

}  // namespace

void KbMain::TreeMouseUp(Qt::MouseButton button, const QPoint& pos) {
  // The hint is cleared even when the click hits no node.
  panel1_->clear();
  const QString key = tree_->KeyAtPoint(pos);
  // A click beside the nodes keeps the former selection and opens no menu.
  if (key.isEmpty()) return;
  // Stored before the buttons are told apart, because the make-up of the menu and all its commands
  // read the key from here.
  selectedKey_ = key;
  // A left click starts the type-ahead afresh; a right click leaves the typed letters as they are.
  if (button == Qt::LeftButton) typeAhead_.clear();
  if (button == Qt::RightButton) {
    MakeUpContextMenu();
    const QPoint global = tree_->viewport()->mapToGlobal(pos);
    if (PopupMenuHook)
      PopupMenuHook(menuRight_, global);
    else
      menuRight_->exec(global);
    // A right click selects the node for the menu but leaves the timetable view unchanged.
    return;
  }
  CleaScr();
  Menu_R_KB_Click();
}

void KbMain::MakeUpContextMenu() {
  QAction* kb = context_.value(QStringLiteral("Menu_R_KB"));
  QAction* skedo = context_.value(QStringLiteral("Menu_R_Skedo"));
  QAction* add = context_.value(QStringLiteral("Menu_R_Add"));
  QAction* del = context_.value(QStringLiteral("Menu_R_Del"));
  QAction* clearKb = context_.value(QStringLiteral("Menu_R_ClearKb"));
  QAction* set = context_.value(QStringLiteral("Menu_R_Set"));
  const ContextMenuMakeUp m = ContextMenuFor(selectedKey_);
  // Without a value the item keeps the visibility it had at the last pop-up; the others are set
  // each time.
  if (m.kb) kb->setVisible(*m.kb);
  skedo->setVisible(m.skedo);
  add->setVisible(m.add);
  del->setVisible(m.del);
  clearKb->setVisible(m.clearKb);
  set->setVisible(m.set);
  // An empty caption keeps the text of the last pop-up.
  if (!m.addCaption.isEmpty()) add->setText(m.addCaption);
  if (!m.setCaption.isEmpty()) set->setText(m.setCaption);

  // An item whose window is not there yet is disabled and says so.
  auto enable = [](QAction* a, bool on) {
    on = on || bool(InstalledCommand(a->objectName()));
    a->setEnabled(on);
    const QString tip = on ? QString() : UnavailableTip();
    a->setToolTip(tip);
    a->setStatusTip(tip);
  };
  // The two rules differ: an add that names no window stays enabled, since rooms are added
  // straight from an input box, while a set that names no window is disabled unless a command is
  // installed for it.
  enable(add, !m.addWindow || HasWindow(*m.addWindow));
  enable(set, m.setWindow && HasWindow(*m.setWindow));
}

void KbMain::Menu_R_Skedo_Click() {
  ScheduleClass(ClassOfKey(selectedKey_));
  Menu_R_KB_Click();
}

void KbMain::Menu_R_Add_Click() {
  switch (KindOfKey(selectedKey_)) {
    case KeyKind::Grade:
      open(LinkedWindow::NewBan, WindowArgs{.text = NameOfKey(selectedKey_)});
      break;
    case KeyKind::TeachersRoot:
      open(LinkedWindow::NewTeacher);
      break;
    case KeyKind::RoomsRoot:
      // Rooms need no further data, so each name is added directly and no window opens.
      for (const QString& name : NamesOf(UI().InputBox(
               QStringLiteral("请输入新教室的名字（多个名字间用\"|\"分开）："), QString())))
        AddRoom(name, QString());
      break;
    case KeyKind::GroupsRoot:
      // Each group is created first and its index handed to the window, so "A|B" opens the window
      // twice, one group after the other.
      for (const QString& name : NamesOf(UI().InputBox(
               QStringLiteral("请输入新学科或者组的名字（多个名字间用\"|\"分开）："), QString())))
        open(LinkedWindow::KmForm,
             WindowArgs{.index = AddGroup(name, QString(), 0, -1), .index2 = qint16(-1)});
      break;
    default:
      break;
  }
}

void KbMain::Menu_R_Del_Click() {
  // The views are cleared before anything is deleted, so none of them still shows the object while
  // it goes.
  CleaScr();
  showStartPanel();
  const QString name = NameOfKey(selectedKey_);
  // The change record holds class indexes that a delete renumbers: it is
  // emptied so that undo never writes into another class.
  switch (KindOfKey(selectedKey_)) {
    case KeyKind::Class:
      DeleteClass(ClassOfKey(selectedKey_));
      ChangeRecord().Clear();
      break;
    case KeyKind::Teacher:
    case KeyKind::Link:
      // A link key leads to the teacher behind it, so deleting a link deletes that teacher. An
      // empty name means the key matches nobody, and the change record is then kept too.
      if (const QString teacher = TeacherOfKey(selectedKey_); !teacher.isEmpty()) {
        DeleteTeacher(teacher);
        ChangeRecord().Clear();
      }
      break;
    case KeyKind::Room:
      DeleteRoom(name);
      break;
    case KeyKind::Grade:
      DeleteGrade(name);
      ChangeRecord().Clear();
      break;
    case KeyKind::Group:
      // Only the group asks first, because its deletion takes the course out of every class.
      if (UI().MessageBox(QStringLiteral("所有班的这门课程都会被删除，是否继续？"),
                          MsgButtons::YesNo) == MsgAnswer::Yes)
        DeleteGroup(name);
      break;
    default:
      break;
  }
  showStartPanel();
}

void KbMain::Menu_R_ClearKb_Click() {
  switch (KindOfKey(selectedKey_)) {
    case KeyKind::Class: {
      const qint16 ban = ClassOfKey(selectedKey_);
      // A negative index means the key matches no class; nothing is cleared then, but the view is
      // still shown.
      if (ban >= 0) ClearAutoLessons(ban, 0);
      if (M.InterfaceMode == 1)
        showPane(PaneSlot::BanKB1, selectedKey_, true, true);
      else
        showPane(PaneSlot::ykKBGrid1, selectedKey_, true, false);
      break;
    }
    case KeyKind::Grade:
      if (const GradeRecord* g = At(M.Grades, GradeOfKey(selectedKey_))) {
        // Classes are tied to their grade by name, not by index, so every class is compared and
        // those of other grades keep their lessons.
        const QString grade = g->名称;
        for (int i = 0; i < M.Classes.size(); ++i)
          if (M.Classes[i].年级名 == grade) ClearAutoLessons(qint16(i), 0);
      }
      showPane(PaneSlot::LjKB1, selectedKey_, true, true);
      break;
    default:
      break;
  }
}

void KbMain::Menu_R_Set_Click() {
  const QString name = NameOfKey(selectedKey_);
  switch (KindOfKey(selectedKey_)) {
    case KeyKind::Class:
      open(LinkedWindow::SetBan, WindowArgs{.index = ClassOfKey(selectedKey_)});
      break;
    case KeyKind::Teacher:
    case KeyKind::Link:
      // A link opens the settings of its teacher, the same window as the teacher's own node.
      open(LinkedWindow::SetTea, WindowArgs{.index = TeacherIndexOfKey(selectedKey_)});
      break;
    case KeyKind::Room:
      open(LinkedWindow::SetClassRom, WindowArgs{.index = FindRoom(name)});
      break;
    case KeyKind::Group:
      open(LinkedWindow::KmForm, WindowArgs{.index = FindGroup(name), .index2 = qint16(-1)});
      break;
    case KeyKind::Grade:
      open(LinkedWindow::SetLj, WindowArgs{.index = GradeOfKey(selectedKey_)});
      break;
    default:
      break;
  }
}

}  // namespace zu
