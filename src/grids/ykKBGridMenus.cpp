// The grid's two pop-up menus: the cell and header menu, prepared for what
// was clicked, and the subject-tile menu, with their commands.

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "dialogs/SetKeJsForm.h"
#include "grids/GridCommands.h"
#include "grids/GridTexts.h"
#include "grids/ykKBGrid.h"
#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Prompts.h"
#include "model/RunState.h"
#include "model/School.h"
#include "operations/CellLocks.h"
#include "operations/ClassSubjects.h"
#include "operations/LimitTables.h"
#include "operations/Presets.h"
#include "operations/RoomsGroups.h"
#include "operations/SpecialCourses.h"
#include "operations/WeekShape.h"
#include "rules/LessonOps.h"
#include "rules/SlotCodes.h"
#include "rules/SlotCommands.h"
#include "rules/SlotTexts.h"
#include "widgets/ykKBLable.h"
#include "widgets/ykLabel.h"

namespace zu {
namespace {

// Shared by the two places that create a subject, the first entry of the "在此排" submenu and "增加" on
// a subject tile, so both put the same question.
const QString kNewSubjectPrompt =
    QStringLiteral("请输入新科目的名字(如语文、数学、英语、班会等)：");

void message(const QString& text) { UI().MessageBox(text, MsgButtons::Ok); }

// Whatever comes back other than Yes counts as a refusal. Callers ask before they touch the data,
// so a refusal leaves the lessons as they are.
bool confirmed(const QString& text) {
  return UI().MessageBox(text, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace

// Builds the fixed skeleton of both menus once. The three lists whose length depends on the
// school's data get just their entry 0 here. PrepareCellMenu adds the rest before the cell menu is
// shown and cuts off what a shorter list no longer needs.
void ykKBGrid::buildMenus() {
  // The grid is the context object of the connection, so Qt drops it when the grid is destroyed.
  // On a checkable entry Qt flips the tick before it emits triggered, so a handler that reads
  // isChecked() sees the new state, not the one the user clicked on.
  auto item = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  // A submenu is shown or hidden through its menuAction, not through the QMenu itself. Both carry
  // the name, so a search by object name finds either one.
  auto sub = [](QMenu* menu, const char* name, const char* caption) {
    QMenu* m = menu->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };
  auto separator = [](QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };

  Menu_R = new QMenu(this);
  Menu_R->setObjectName(QStringLiteral("Menu_R"));
  Menu_R_Lock = item(Menu_R, "Menu_R_Lock", "锁定", [this] { Menu_R_Lock_Click(); });
  Menu_R_Lock->setCheckable(true);
  Menu_R_CanSKnot = sub(Menu_R, "Menu_R_CanSKnot", "禁止排");
  // Entry 0 stands for the whole slot and entries from 1 on for subjects, so entry i belongs to
  // KmList[i - 1]. The handlers and PrepareCellMenu rely on this offset.
  Menu_R_BZSK.append(
      item(Menu_R_CanSKnot, "Menu_R_BZSK", "全部", [this] { Menu_R_BZSK_Click(0); }));
  Menu_R_BZSK[0]->setCheckable(true);
  Menu_R_CanSK = sub(Menu_R, "Menu_R_CanSK", "在此排");
  // The same offset holds here: entry 0 creates a new subject, entry i places the one of KmList[i
  // - 1].
  Menu_R_SKone.append(
      item(Menu_R_CanSK, "Menu_R_SKone", "[新学科]", [this] { Menu_R_SKone_Click(0); }));
  Menu_R_HeBanKe = sub(Menu_R, "Menu_R_HeBanKe", "合班课");
  Menu_R_HB_Ban =
      item(Menu_R_HeBanKe, "Menu_R_HB_Ban", "选择班", [this] { Menu_R_HB_Ban_Click(); });
  Menu_R_HB_Set = item(Menu_R_HeBanKe, "Menu_R_HB_Set", "属性", [this] { Menu_R_HB_Set_Click(); });
  Menu_R_Ke_Xz = sub(Menu_R, "Menu_R_Ke_Xz", "课性质");
  // No offset in this list: entry i is lesson type i of M.所有课性质, and the handler stores that
  // number.
  Menu_R_S_KeType.append(
      item(Menu_R_Ke_Xz, "Menu_R_S_KeType", "正课", [this] { Menu_R_S_KeType_Click(0); }));
  Menu_R_S_KeType[0]->setCheckable(true);
  separator(Menu_R, "Menu_R_S_N1");
  Menu_R_Day = sub(Menu_R, "Menu_R_Day", "日期");
  Menu_R_S_AddDay =
      item(Menu_R_Day, "Menu_R_S_AddDay", "增加", [this] { Menu_R_S_AddDay_Click(); });
  Menu_R_S_DelDay =
      item(Menu_R_Day, "Menu_R_S_DelDay", "删除", [this] { Menu_R_S_DelDay_Click(); });
  Menu_R_S_EditDay =
      item(Menu_R_Day, "Menu_R_S_EditDay", "属性", [this] { Menu_R_S_EditDay_Click(); });
  Menu_R_Jie = sub(Menu_R, "Menu_R_Jie", "课时");
  Menu_R_S_AddJie =
      item(Menu_R_Jie, "Menu_R_S_AddJie", "增加", [this] { Menu_R_S_AddJie_Click(); });
  Menu_R_S_DelJie =
      item(Menu_R_Jie, "Menu_R_S_DelJie", "删除", [this] { Menu_R_S_DelJie_Click(); });
  Menu_R_S_N3 = separator(Menu_R_Jie, "Menu_R_S_N3");
  // The two half-day marks exclude each other, but no QActionGroup enforces it. PrepareCellMenu
  // sets one of them and Menu_R_S_SXW_Click keeps the other opposite.
  Menu_R_S_SXW[0] = item(Menu_R_Jie, "Menu_R_S_SXW", "上午课", [this] { Menu_R_S_SXW_Click(0); });
  Menu_R_S_SXW[1] = item(Menu_R_Jie, "Menu_R_S_SXW", "下午课", [this] { Menu_R_S_SXW_Click(1); });
  Menu_R_S_SXW[0]->setCheckable(true);
  Menu_R_S_SXW[1]->setCheckable(true);
  Menu_R_S_SXW[0]->setChecked(true);
  separator(Menu_R_Jie, "Menu_R_S_N0")->setVisible(false);
  Menu_R_S_EditJie =
      item(Menu_R_Jie, "Menu_R_S_EditJie", "属性", [this] { Menu_R_S_EditJie_Click(); });
  separator(Menu_R, "Menu_R_S_N00");
  Menu_R_Copy = item(Menu_R, "Menu_R_Copy", "复制", [this] { Menu_R_Copy_Click(); });
  Menu_R_Pase = Menu_R->addAction(QStringLiteral("粘贴"));
  Menu_R_Pase->setObjectName(QStringLiteral("Menu_R_Pase"));
  Menu_R_N2 = separator(Menu_R, "Menu_R_N2");
  Menu_R_Clear = item(Menu_R, "Menu_R_Clear", "清空此节", [this] { Menu_R_Clear_Click(); });
  Menu_R_ClearAll =
      item(Menu_R, "Menu_R_ClearAll", "清空全部", [this] { Menu_R_ClearAll_Click(); });
  separator(Menu_R, "Menu_R_N01");
  Menu_R_CopySet = sub(Menu_R, "Menu_R_CopySet", "应用于其它班");
  Menu_R_Copy_KmKS =
      item(Menu_R_CopySet, "Menu_R_Copy_KmKS", "语文课时数", [this] { Menu_R_Copy_KmKS_Click(); });
  Menu_R_Copy_KmSet = item(Menu_R_CopySet, "Menu_R_Copy_KmSet", "语文特殊要求",
                           [this] { Menu_R_Copy_KmSet_Click(); });
  Menu_R_N30 = separator(Menu_R_CopySet, "Menu_R_N30");
  Menu_R_Copy_AllKMKS = item(Menu_R_CopySet, "Menu_R_Copy_AllKMKS", "全部学科课时数",
                             [this] { Menu_R_Copy_AllKMKS_Click(); });
  Menu_R_Copy_AllKMSet = item(Menu_R_CopySet, "Menu_R_Copy_AllKMSet", "全部学科特殊要求",
                              [this] { Menu_R_Copy_AllKMSet_Click(); });
  separator(Menu_R_CopySet, "Menu_R_N31");
  Menu_R_S_kbSetTo = item(Menu_R_CopySet, "Menu_R_S_kbSetTo", "作息安排(预设课表)",
                          [this] { Menu_R_S_kbSetTo_Click(); });
  Menu_R_Super = sub(Menu_R, "Menu_R_Super", "高级设置");
  Menu_R_FaceChange =
      item(Menu_R_Super, "Menu_R_FaceChange", "更换界面", [this] { Menu_R_FaceChange_Click(); });
  separator(Menu_R_Super, "Menu_R_N4");
  Menu_R_S_KeKsReset = item(Menu_R_Super, "Menu_R_S_KeKsReset", "重置各科课时",
                            [this] { Menu_R_S_KeKsReset_Click(); });

  Menu_Km = new QMenu(this);
  Menu_Km->setObjectName(QStringLiteral("Menu_Km"));
  Menu_K_Add = item(Menu_Km, "Menu_K_Add", "增加", [this] { Menu_K_Add_Click(); });
  Menu_K_Del = item(Menu_Km, "Menu_K_Del", "删除", [this] { Menu_K_Del_Click(); });
  Menu_R_KmInfo = item(Menu_Km, "Menu_R_KmInfo", "属性", [this] { Menu_R_KmInfo_Click(); });
  separator(Menu_Km, "Menu_K_N1");
  Menu_K_Lock = item(Menu_Km, "Menu_K_Lock", "锁定", [this] { Menu_K_Lock_Click(); });
  Menu_K_Lock->setCheckable(true);
  Menu_K_KB = item(Menu_Km, "Menu_K_KB", "课表", [this] { Menu_K_KB_Click(); });
  separator(Menu_Km, "Menu_K_N2");
  Menu_K_KsToOther =
      item(Menu_Km, "Menu_K_KsToOther", "课时设置应用于...", [this] { Menu_K_KsToOther_Click(); });
  Menu_K_TsToOther =
      item(Menu_Km, "Menu_K_TsToOther", "特殊要求应用于...", [this] { Menu_K_TsToOther_Click(); });
  Menu_K_AllToOther = item(Menu_Km, "Menu_K_AllToOther", "全部设置应用于...",
                           [this] { Menu_K_AllToOther_Click(); });
  separator(Menu_Km, "Menu_K_N3");
  Menu_R_Km_Ks = item(Menu_Km, "Menu_R_Km_Ks", "课时", [this] { Menu_R_Km_Ks_Click(); });
  Menu_R_Tea = item(Menu_Km, "Menu_R_Tea", "教师", [this] { Menu_R_Tea_Click(); });
}

// The tick is display only: Menu_K_Lock_Click decides by comparing kmID with LockKm and does not
// read it. It therefore has to be brought up to date here once either value has changed.
void ykKBGrid::CheckLockMenu() { Menu_K_Lock->setChecked(kmID == LockKm); }

// ---------------------------------------------------------------------------
// Preparation of the cell and header menu.

void ykKBGrid::PrepareCellMenu(qint16 day, qint16 period, qint16 cell) {
  // A negative day, period or cell means that the click did not fix that coordinate, as on a
  // header. Slots count day by day within a period, slot = period * D + day, and the stored
  // lessons add the week, index = slot * W + week. W is raised to at least 1 because the slot is
  // later found by dividing by it.
  const int W = qMax<int>(M.周数, 1), D = qMax<int>(M.上课天数, 1), P = M.日课时;
  // The commands run after this method has returned, so the place clicked is kept here.
  // targetSlots turns it into slots again when a command needs them.
  MenuJs = period;
  MenuTs = day;
  MenuCell = cell;
  // The same menu object serves every click, so what an earlier click hid, showed or ticked is
  // first put back to a known state. An entry switched further down needs its reset here, or it
  // keeps the state of the previous click.
  Menu_R_CanSK->menuAction()->setVisible(true);
  Menu_R_Day->menuAction()->setVisible(true);
  Menu_R_Jie->menuAction()->setVisible(true);
  Menu_R_BZSK[0]->setVisible(true);
  Menu_R_BZSK[0]->setChecked(false);
  Menu_R_HeBanKe->menuAction()->setVisible(false);
  Menu_R_N2->setVisible(false);
  Menu_R_Copy_KmSet->setVisible(false);
  Menu_R_Copy_KmKS->setVisible(false);
  Menu_R_N30->setVisible(false);
  if (day < 0) Menu_R_Day->menuAction()->setVisible(false);
  if (period < 0) Menu_R_Jie->menuAction()->setVisible(false);
  if (cell < 0) Menu_R_CanSK->menuAction()->setVisible(false);
  Menu_R_Lock->setChecked(false);
  Menu_R_HB_Ban->setVisible(true);
  Menu_R_HB_Set->setVisible(true);

  // A free cell does not count as locked, whatever its lock mark says, and an index outside the
  // drawn cells is simply not locked.
  auto lockedCell = [this](int i) {
    return i >= 0 && i < KBLabel.size() && KBLabel[i]->km() >= 0 && KBLabel[i]->Lockkb() == 1;
  };
  // A header is ticked as soon as one lesson in its column or row is locked. Clicking it then
  // clears the tick, and Menu_R_Lock_Click unlocks the whole column or row. With one locked lesson
  // among six, the first click unlocks and a second one locks all six places.
  if (cell < 0) {
    bool locked = false;
    if (day >= 0)
      for (int p = 0; p < P; ++p) locked = locked || lockedCell(p * D + day);
    if (period >= 0)
      for (int d = 0; d < D; ++d) locked = locked || lockedCell(period * D + d);
    Menu_R_Lock->setChecked(locked);
  } else if (cell < KBLabel.size()) {
    const ykKBLable* c = KBLabel[cell];
    Menu_R_Lock->setChecked(c->Lockkb() == 1);
    // The two copy entries carry the subject's name and appear only on an occupied cell, as a free
    // one has no settings to copy.
    if (!c->KmName().isEmpty()) {
      Menu_R_Copy_KmSet->setText(MenuText(c->KmName() + QStringLiteral(" 特殊要求")));
      Menu_R_Copy_KmKS->setText(MenuText(c->KmName() + QStringLiteral(" 课时")));
      Menu_R_Copy_KmSet->setVisible(true);
      Menu_R_Copy_KmKS->setVisible(true);
      Menu_R_N30->setVisible(true);
    }
    Menu_R_HeBanKe->menuAction()->setVisible(true);
    Menu_R_N2->setVisible(true);
    const bool combined = c->HeBan() == 1;
    // This caption is also the state that Menu_R_HB_Ban_Click tests: it dissolves the combined
    // lesson when it reads "解散" and picks classes otherwise. Changing the wording here means
    // changing the comparison there.
    Menu_R_HB_Ban->setText(combined ? QStringLiteral("解散") : QStringLiteral("选班"));
    Menu_R_HB_Set->setEnabled(combined);
  }

  // c is the index of one stored lesson that speaks for the click. A day header is represented by
  // its first period and a period header by its first day. With D = 5, W = 2, period 2 and week 1
  // shown, c = 2 * 5 * 2 + 1 = 21 and the slot is 21 / 2 = 10.
  int c = 0;
  if (cell >= 0)
    c = cell * W;
  else if (day >= 0)
    c = day * W;
  else
    c = period * D * W;
  // A negative showZou_ means all weeks are shown; c then stays on the first week of the slot.
  if (showZou_ >= 0) c += showZou_;
  const int slot = c / W;

  // A negative tea_ marks a class view. There the whole-slot entry is ticked when the preset
  // differs from "自动"; in a teacher view it follows the teacher's own forbidden slots, which are
  // looked up by slot without a week.
  if (tea_ < 0) {
    Menu_R_BZSK[0]->setChecked(PresetCourseOf(ban_, qint16(c)) != u"自动");
  } else if (const TeacherRecord* t = At(M.Teachers, tea_)) {
    Menu_R_BZSK[0]->setChecked(rules::SlotForbids(t->特殊情况, slot));
  }

  const int n = KmList.size();
  for (int j = 1; j <= n; ++j) {
    // Entries are added and removed at the end only, so the number j captured by value in the
    // handler stays equal to the entry's place in the list.
    if (j >= Menu_R_SKone.size()) {
      QAction* a = Menu_R_CanSK->addAction(QString());
      a->setObjectName(QStringLiteral("Menu_R_SKone"));
      connect(a, &QAction::triggered, this, [this, j] { Menu_R_SKone_Click(j); });
      Menu_R_SKone.append(a);
    }
    if (j >= Menu_R_BZSK.size()) {
      QAction* a = Menu_R_CanSKnot->addAction(QString());
      a->setObjectName(QStringLiteral("Menu_R_BZSK"));
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, j] { Menu_R_BZSK_Click(j); });
      Menu_R_BZSK.append(a);
    }
    QAction* one = Menu_R_SKone[j];
    QAction* not_ = Menu_R_BZSK[j];
    // Both entries start hidden and come back only when the class and the subject are still found,
    // so a stale KmList item offers nothing to click.
    one->setVisible(false);
    not_->setVisible(false);
    const KmSource src = KmList[j - 1];
    const ClassRecord* k = At(M.Classes, src.Ban);
    const ClassSubjectRecord* s = k && src.km >= 0 ? At(k->科目, src.km) : nullptr;
    QString caption;
    if (s) {
      // The caption names what the view does not show by itself: the teacher in a class view, the
      // class in a teacher view.
      caption = s->名称 + u' ' + (tea_ < 0 ? s->教师 : k->年级名 + k->班名);
      one->setText(MenuText(caption));
      not_->setText(MenuText(caption));
      one->setVisible(true);
      not_->setVisible(true);
      // The subject's slot codes may be shorter than the timetable. A slot beyond their end counts
      // as not forbidden.
      not_->setChecked(slot < s->特殊.size() && s->特殊[slot] == 1);
      // While a tile is locked, just its own subject can be forbidden. The + 1 is the list offset:
      // LockKm = 2 leaves entry 3 visible.
      if (LockKm >= 0) not_->setVisible(j == LockKm + 1);
      if (cell >= 0) {
        qint16 partner = -99, mode = -1, level = -1;
        // A trial that only decides the caption: 0 means the lesson fits. The entry stays enabled
        // either way, since Menu_R_SKone_Click repeats the test before it places anything. The
        // text is set afresh on each call, so the suffix does not pile up.
        const qint16 r = showZou_ < 0
                             ? CanPlaceAllWeeks(src.Ban, qint16(c), src.km, partner, -1, level)
                             : CanPlaceLesson(src.Ban, qint16(c), src.km, partner, mode, level);
        if (r == 0) {
          caption += QStringLiteral("[可以排]");
          one->setText(MenuText(caption));
        }
      }
    } else if (LockKm >= 0) {
      not_->setVisible(false);
    }
    one->setEnabled(true);
    if (one->text().trimmed().isEmpty()) one->setVisible(false);
    if (not_->text().trimmed().isEmpty()) not_->setVisible(false);
  }
  while (Menu_R_SKone.size() > n + 1) delete Menu_R_SKone.takeLast();
  while (Menu_R_BZSK.size() > n + 1) delete Menu_R_BZSK.takeLast();

  if (period >= 0) {
    for (int i = 0; i < M.所有课性质.size(); ++i) {
      if (i >= Menu_R_S_KeType.size()) {
        QAction* a = Menu_R_Ke_Xz->addAction(QString());
        a->setObjectName(QStringLiteral("Menu_R_S_KeType"));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { Menu_R_S_KeType_Click(i); });
        Menu_R_S_KeType.append(a);
      }
      Menu_R_S_KeType[i]->setText(MenuText(M.所有课性质[i]));
      // The tick shows the type of the single lesson index c, so with all weeks shown it is that
      // of the first week, and on a period header that of the first day.
      Menu_R_S_KeType[i]->setChecked(c < M.课性质.size() && M.课性质[c] == i);
      Menu_R_S_KeType[i]->setVisible(true);
    }
    // At least one entry is kept even when the school has no lesson types, so entry 0 from
    // buildMenus survives.
    while (Menu_R_S_KeType.size() > qMax<int>(M.所有课性质.size(), 1))
      delete Menu_R_S_KeType.takeLast();
  }

  if (period < 0) {
    Menu_R_S_N3->setVisible(false);
    Menu_R_S_SXW[0]->setVisible(false);
    Menu_R_S_SXW[1]->setVisible(false);
  } else {
    Menu_R_S_N3->setVisible(true);
    for (QAction* a : Menu_R_S_SXW) {
      a->setVisible(true);
      a->setChecked(false);
    }
    // Type 1 ticks the second mark, "下午课"; every other type, and a period without a record, ticks
    // the first.
    const PeriodRecord* p = At(M.Periods, period);
    Menu_R_S_SXW[p && p->类型 == 1 ? 1 : 0]->setChecked(true);
  }
  // The subject loop has already hidden the entries of the other subjects, so the "禁止排" submenu is
  // left with the locked subject alone.
  if (tea_ < 0 && LockKm >= 0) Menu_R_BZSK[0]->setVisible(false);
}

// ---------------------------------------------------------------------------
// Cell and header commands.

QList<int> ykKBGrid::targetSlots() const {
  // The cell wins over the day and the day over the period. The results are slots, not lesson
  // indices, so callers multiply by the week count. With 5 days and 3 periods, day 1 gives 1, 6,
  // 11 and period 1 gives 5 to 9. When nothing was clicked the list is empty and the loops over it
  // do nothing.
  const int D = M.上课天数, P = M.日课时;
  QList<int> out;
  if (MenuCell >= 0) {
    out << MenuCell;
  } else if (MenuTs >= 0) {
    for (int p = 0; p < P; ++p) out << p * D + MenuTs;
  } else if (MenuJs >= 0) {
    for (int d = 0; d < D; ++d) out << MenuJs * D + d;
  }
  return out;
}

// Gives every week when all are shown, otherwise just the one shown. A showZou_ at or past the
// week count yields an empty list.
QList<int> ykKBGrid::weeksConsidered() const {
  QList<int> weeks;
  for (int w = 0; w < M.周数; ++w)
    if (showZou_ < 0 || w == showZou_) weeks << w;
  return weeks;
}

// The class is asked for each week separately, because in a teacher view the same slot can belong
// to a different class from week to week. The slot goes on as the index of its first week and the
// week as its own argument.
void ykKBGrid::Menu_R_Lock_Click() {
  UserAction action;
  if (RefuseEditDuringRun()) return;
  const qint16 lock = Menu_R_Lock->isChecked() ? 1 : 0;
  const int W = M.周数;
  for (int t : targetSlots())
    for (int w : weeksConsidered())
      SetCellLockAsAction(weekClass(t, w), qint16(t * W), lock, qint16(w));
  RefreshAllCells();
}

// Three cases share this handler: a subject (i >= 1), the whole slot of a class, and the whole
// slot of a teacher, recognised by cls staying -1. The tick has already flipped, so it tells
// whether to forbid or to allow.
void ykKBGrid::Menu_R_BZSK_Click(int i) {
  UserAction action;
  if (RefuseEditDuringRun()) return;
  if (i < 0 || i >= Menu_R_BZSK.size()) return;
  const bool now = Menu_R_BZSK[i]->isChecked();
  const int W = M.周数;
  qint16 cls = -1, subject = -1;
  if (i >= 1) {
    if (i - 1 >= KmList.size()) return;
    // In a class view the entry number alone gives the subject's index. A teacher's tiles come
    // from several classes, so there KmList supplies both class and subject.
    cls = tea_ < 0 ? ban_ : KmList[i - 1].Ban;
    subject = tea_ < 0 ? qint16(i - 1) : KmList[i - 1].km;
  } else if (tea_ < 0) {
    cls = ban_;
  }
  // These are the first-week indices of the slots. The week shown travels separately as showZou_,
  // and the teacher's calls below take no week at all.
  QList<int> cells;
  if (MenuCell >= 0)
    cells << MenuCell * W;
  else if (MenuTs >= 0 || MenuJs >= 0)
    for (int t : targetSlots()) cells << t * W;
  for (int cell : cells) {
    if (cls >= 0 || i >= 1) {
      if (now)
        ForbidInSlot(cls, qint16(cell), showZou_, subject);
      else
        AllowInSlot(cls, qint16(cell), showZou_, subject);
    } else {
      qint16 at = qint16(cell);
      if (now)
        ForbidTeacherInSlot(tea_, at);
      else
        AllowTeacherInSlot(tea_, at);
    }
  }
  // One cell is redrawn alone, a header needs the whole grid. The place marks are renewed
  // afterwards in both cases, since a changed ban can change where a lesson may go.
  if (MenuCell >= 0)
    RefreshCell(MenuCell);
  else
    RefreshAllCells();
  MarkPlaces();
}

void ykKBGrid::addSubjectByName(const QString& name) {
  AddGroup(name, QString(), 0, -1);
  AddClassSubject(ban_, name, QString());
  ApplyLimitTablesAll();
  // The list is refilled in the order of the class's subjects, so position k means subject k
  // again. This has to happen before the tiles are built, and callers may look the new subject up
  // by name afterwards.
  KmList.clear();
  if (const ClassRecord* c = At(M.Classes, ban_))
    for (int s = 0; s < c->科目.size(); ++s) KmList.append({ban_, qint16(s)});
  BuildKmTiles();
}

// Places into SelJs, the selected cell, rather than into the slot remembered by the menu. The
// UserAction is opened only once the placing test has succeeded, so a refused placement opens
// none.
void ykKBGrid::Menu_R_SKone_Click(int i) {
  if (RefuseEditDuringRun()) return;
  const int W = M.周数;
  qint16 b = ban_;
  qint16 s = -1;
  if (i >= 1) {
    if (i - 1 >= KmList.size() || i - 1 >= KmLabel.size()) return;
    if (tea_ >= 0) b = KmList[i - 1].Ban;
    // The subject is looked up by the name on the tile, so the index used is the one it has in the
    // class now.
    s = FindClassSubject(b, KmLabel[i - 1]->KmName());
  } else {
    // A teacher view shows lessons of several classes, so there is no single class to add the
    // subject to.
    if (tea_ >= 0) {
      message(QStringLiteral("请在班的课表中新建学科"));
      return;
    }
    const QString name = AskInput(kNewSubjectPrompt, GroupNameList(1), QString());
    if (name.isEmpty()) return;
    addSubjectByName(name);
    s = FindClassSubject(ban_, name);
  }
  // With no cell selected the command ends here; a subject just created stays in the class without
  // being placed.
  if (s < 0 || SelJs < 0) return;
  qint16 partner = -99, mode = -1, level = -1;
  if (showZou_ < 0) {
    // The first form takes the first week of the slot, the second the week shown. With 2 weeks and
    // SelJs = 7 that is index 14 for all weeks and 15 for week 1. A lesson that does not fit is
    // skipped without a message.
    if (CanPlaceAllWeeks(b, qint16(SelJs * W), s, partner, -1, level) == 0) {
      UserAction action;
      PlaceLessonAllWeeks(b, qint16(SelJs * W), s, 0, 0);
    }
  } else {
    const qint16 cell = qint16(SelJs * W + showZou_);
    if (CanPlaceLesson(b, cell, s, partner, mode, level) == 0) {
      UserAction action;
      qint16 skip = 0;
      PlaceLesson(b, cell, s, 0, 0, skip);
    }
  }
  RefreshAllCells();
}

// An empty string stands for both a cancelled choice and an application that has set no picker.
// Callers treat either as nothing to do.
QString ykKBGrid::pickClasses(const QString& NoSelectBans) {
  if (!pickers::SelectBan) return QString();
  return pickers::SelectBan(owner(), NoSelectBans, QString());
}

void ykKBGrid::Menu_R_HB_Ban_Click() {
  if (RefuseEditDuringRun()) return;
  if (SelJs < 0 || SelJs >= KBLabel.size()) return;
  const ykKBLable* cell = KBLabel[SelJs];
  const qint16 a = cell->Ban();
  const qint16 r = a >= 0 ? FindClassSubject(a, cell->KmName()) : qint16(-1);
  // Dissolving comes before the check for a subject, so it does not depend on the subject's name
  // being found in the class.
  if (Menu_R_HB_Ban->text() == u"解散") {
    DeleteSpecialCourseAt(a, SelJs, showZou_);
    RefreshAllCells();
    return;
  }
  if (r < 0) {
    message(QStringLiteral("请先安排一门学科在这节课上！"));
    return;
  }
  // The list passed on names the classes the picker should not offer for this slot and week.
  const QString chosen = pickClasses(CombinedExclusionList(a, SelJs, showZou_));
  if (chosen.isEmpty()) return;
  const QString mask = SingleSlotMask(SelJs, int(M.上课天数) * int(M.日课时));
  // The class of the cell is appended to the picked ones after a "|", so the combined course
  // covers it as well. r >= 0 was checked above, which is what makes indexing the class and its
  // subject valid here.
  AddSpecialCourse(chosen + u'|' + QString::number(a), M.Classes[a].科目[r], mask, showZou_,
                   QString());
  RefreshAllCells();
}

void ykKBGrid::Menu_R_HB_Set_Click() {
  if (RefuseEditDuringRun()) return;
  if (SelJs < 0 || SelJs >= KBLabel.size()) return;
  const QString mask = SingleSlotMask(SelJs, int(M.上课天数) * int(M.日课时));
  // The conflict search serves as a lookup: asked about this one class and this one slot, it
  // returns the index of the special course lying there, which the window then opens. A negative
  // result ends the command silently.
  const qint16 t =
      FindSpecialCourseConflict(QString::number(KBLabel[SelJs]->Ban()), mask, showZou_);
  if (t < 0) return;
  WindowArgs args;
  args.index = t;
  args.owner = owner();
  args.host = Host();
  OpenWindow(LinkedWindow::SetKCts, args);
}

// Here the week is part of each index, unlike in the lock command: with 2 weeks, slot 3 in week 1
// becomes 7. When all weeks are shown, each week of every target slot gets the type.
void ykKBGrid::Menu_R_S_KeType_Click(int i) {
  if (RefuseEditDuringRun()) return;
  const int W = M.周数;
  QList<int> cells;
  for (int w : weeksConsidered())
    for (int t : targetSlots()) cells << t * W + w;
  SetCellsLessonType(cells, qint16(i));
  RefreshAllCells();
}

// Takes the text from the headers and cells as drawn, with the grid's own ts_ and js_ rather than
// the school's counts. A missing cell gives an empty string, so every row keeps ts_ columns.
QString ykKBGrid::ClipboardText() const {
  QStringList days, periods;
  for (int d = 0; d < ts_ && d < TSLabel.size(); ++d) days << TSLabel[d]->Caption();
  QList<QStringList> cells;
  for (int p = 0; p < js_ && p < JSLabel.size(); ++p) {
    periods << JSLabel[p]->Caption();
    QStringList row;
    for (int d = 0; d < ts_; ++d) {
      const int i = p * ts_ + d;
      row << (i < KBLabel.size() ? KBLabel[i]->Text() : QString());
    }
    cells << row;
  }
  return TimetableClipboardText(days, periods, cells);
}

void ykKBGrid::Menu_R_Copy_Click() {
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  clip->setText(ClipboardText());
}

void ykKBGrid::Menu_R_Clear_Click() {
  if (RefuseEditDuringRun()) return;
  const int W = M.周数;
  UserAction action;
  for (int w : weeksConsidered()) {
    for (int t : targetSlots()) {
      // The class and the record are fetched anew for each week and slot, so the test below sees
      // what earlier passes have already removed.
      const qint16 k = weekClass(t, w);
      const ClassRecord* c = At(M.Classes, k);
      const CellRecord* e = c ? At(c->课表, t * W + w) : nullptr;
      if (!e) continue;  // a free cell of the teacher
      // A special course is taken off by its slot, a plain lesson by its full index including the
      // week.
      if (e->特殊 == 1)
        DeleteSpecialCourseAt(k, qint16(t), -1);
      else
        ClearLesson(k, qint16(t * W + w), -1, 0, -1);
    }
  }
  RefreshAllCells();
}

void ykKBGrid::Menu_R_ClearAll_Click() {
  if (RefuseEditDuringRun()) return;
  QString name;
  // The name is needed only for the question, but the lookup also stops the command when the class
  // or teacher no longer exists.
  if (tea_ < 0) {
    const ClassRecord* c = At(M.Classes, ban_);
    if (!c) return;
    name = c->年级名 + c->班名;
  } else {
    const TeacherRecord* t = At(M.Teachers, tea_);
    if (!t) return;
    name = t->姓名 + QStringLiteral(" 老师");
  }
  if (!confirmed(QStringLiteral("所有") + name +
                 QStringLiteral("的课表都会被删除（它的各种设置和锁定的课除外），是否继续？")))
    return;
  if (tea_ < 0)
    ClearClassTimetable(ban_);
  else
    ClearTeacherTimetable(tea_);
  RefreshAllCells();
}

// The mode is stored first, so it is kept even when the grid has no host that could switch the
// face.
void ykKBGrid::Menu_R_FaceChange_Click() {
  M.InterfaceMode = 1;
  if (PaneHost* h = Host()) h->SwitchFace(1);
}

void ykKBGrid::Menu_R_S_KeKsReset_Click() {
  if (RefuseEditDuringRun()) return;
  // std::as_const keeps the range loop from detaching the shared Qt list. In a teacher view each
  // tile brings its own class, in a class view all belong to ban_.
  for (const ykKBLable* tile : std::as_const(KmLabel)) {
    const qint16 cls = tea_ < 0 ? ban_ : tile->Ban();
    const qint16 s = FindClassSubject(cls, tile->KmName());
    if (cls >= 0 && s >= 0) RecountSubjectLessons(cls, s);
  }
  message(QStringLiteral("所有在此显示的学科课时已经按课表中的实际课时设置完成。"));
}

// ---------------------------------------------------------------------------
// Days and periods.

void ykKBGrid::Menu_R_S_AddDay_Click() {
  if (RefuseEditDuringRun()) return;
  qint16 at = MenuTs;
  InsertDay(at);
  // A full rebuild is needed because slot numbers depend on the number of days: going from 5 to 6
  // days moves the first day of period 1 from slot 5 to slot 6.
  PrintGrid(true);
}

void ykKBGrid::Menu_R_S_DelDay_Click() {
  if (RefuseEditDuringRun()) return;
  if (!confirmed(
          QStringLiteral("您正在删除一天的课表，所有老师所有班的这一天的课表都会删除，是否继续？")))
    return;
  qint16 at = MenuTs;
  DeleteDay(at);
  PrintGrid(true);
  // The remembered day may have been the last one; index 4 of five days no longer exists
  // afterwards. Day 0 replaces it.
  MenuTs = 0;
}

void ykKBGrid::Menu_R_S_EditDay_Click() {
  if (RefuseEditDuringRun()) return;
  if (MenuTs < 0 || MenuTs >= TSLabel.size()) return;
  const QString answer =
      UI().InputBox(QStringLiteral("请输入这一天的名称，比如“星期一”、“第15天”:"),
                    TSLabel[MenuTs]->Caption(), QStringLiteral("修改日期名称"))
          .trimmed();
  // A cancelled or blank answer keeps the present name.
  if (answer.isEmpty()) return;
  TSLabel[MenuTs]->SetCaption(answer);
  while (M.日期名称.size() <= MenuTs) M.日期名称.append(QString());
  // The loop above has filled the list with empty names up to this index, as it may be shorter
  // than the number of days. The header was changed directly, so no rebuild is needed.
  M.日期名称[MenuTs] = answer;
}

void ykKBGrid::Menu_R_S_AddJie_Click() {
  if (RefuseEditDuringRun()) return;
  qint16 at = MenuJs;
  InsertPeriod(at);
  PrintGrid(true);
}

void ykKBGrid::Menu_R_S_DelJie_Click() {
  if (RefuseEditDuringRun()) return;
  if (!confirmed(QStringLiteral(
          "您正在删除一节课表，所有老师所有班的所有天的这一节课表都会删除，是否继续？")))
    return;
  qint16 at = MenuJs;
  DeletePeriod(at);
  PrintGrid(true);
  // As with the days, the remembered period may have been the last one and is set back to 0.
  MenuJs = 0;
}

// Clicking the mark that is already ticked swaps the halves too: "上午课" loses its tick, "下午课" gains
// it, and false is passed on for the period clicked.
void ykKBGrid::Menu_R_S_SXW_Click(int i) {
  if (RefuseEditDuringRun()) return;
  // The clicked mark has flipped; the other takes its former state.
  Menu_R_S_SXW[1 - i]->setChecked(!Menu_R_S_SXW[i]->isChecked());
  if (MenuJs < 0) return;
  SetHalfDayFrom(MenuJs, Menu_R_S_SXW[0]->isChecked());
  PrintGrid(true);
}

void ykKBGrid::Menu_R_S_EditJie_Click() {
  if (RefuseEditDuringRun()) return;
  // The period's properties travel as one text: read here, edited in the dialog and written back
  // from its reply. An empty text ends the command before the dialog opens.
  const QString js = PeriodJsStr(MenuJs);
  if (js.isEmpty()) return;
  const QString reply = EditPeriodProperties(owner(), js);
  ApplyPeriodJsStr(MenuJs, reply);
  PrintGrid(true);
}

// ---------------------------------------------------------------------------
// Copying settings to other classes.

void ykKBGrid::copySubjectTo(qint16 ban, qint16 km, qint16 mode, bool syncCodes) {
  // mode selects what is copied: the menu commands pass 1 for lesson counts, 2 for special
  // requirements and 0 for all settings. A free cell has a negative subject and stops here, before
  // the picker opens.
  if (ban < 0 || km < 0) return;
  const QString chosen = pickClasses(QString());
  if (chosen.isEmpty()) return;
  UserAction action;
  // The source subject's slot codes are turned into text and written back before the first copy is
  // made. Only the commands for one subject's special requirements ask for this.
  if (syncCodes) TextToSlotCodes(ban, km, SlotCodesToText(ban, km));
  for (qint16 c : PickedClasses(chosen)) CopySubjectSettings(ban, km, c, mode);
}

// Copies every subject of one class. In a teacher view that is the class of the clicked cell, so a
// free cell without a class ends the command before the picker opens.
void ykKBGrid::copyAllSubjectsTo(qint16 ban, qint16 mode) {
  if (ban < 0 || !At(M.Classes, ban)) return;
  const QString chosen = pickClasses(QString());
  if (chosen.isEmpty()) return;
  UserAction action;
  for (qint16 c : PickedClasses(chosen))
    for (int j = 0; j < M.Classes[ban].科目.size(); ++j)
      CopySubjectSettings(ban, qint16(j), c, mode);
}

void ykKBGrid::Menu_R_Copy_KmKS_Click() {
  if (RefuseEditDuringRun()) return;
  if (MenuCell < 0 || MenuCell >= KBLabel.size()) return;
  copySubjectTo(KBLabel[MenuCell]->Ban(), KBLabel[MenuCell]->km(), 1, false);
}

void ykKBGrid::Menu_R_Copy_KmSet_Click() {
  if (RefuseEditDuringRun()) return;
  if (MenuCell < 0 || MenuCell >= KBLabel.size()) return;
  copySubjectTo(KBLabel[MenuCell]->Ban(), KBLabel[MenuCell]->km(), 2, true);
}

void ykKBGrid::Menu_R_Copy_AllKMKS_Click() {
  if (RefuseEditDuringRun()) return;
  if (MenuCell < 0 || MenuCell >= KBLabel.size()) return;
  copyAllSubjectsTo(KBLabel[MenuCell]->Ban(), 1);
}

void ykKBGrid::Menu_R_Copy_AllKMSet_Click() {
  if (RefuseEditDuringRun()) return;
  if (MenuCell < 0 || MenuCell >= KBLabel.size()) return;
  copyAllSubjectsTo(KBLabel[MenuCell]->Ban(), 2);
}

void ykKBGrid::Menu_R_S_kbSetTo_Click() {
  if (RefuseEditDuringRun()) return;
  // Presets are taken from the class shown, so a teacher view has nothing to copy from.
  if (tea_ >= 0) {
    message(QStringLiteral("请在班的课表中设置！"));
    return;
  }
  if (ban_ < 0) return;
  const QString chosen = pickClasses(QString());
  if (chosen.isEmpty()) return;
  const QList<qint16> classes = PickedClasses(chosen);
  {
    // The inner block ends the UserAction before the message box opens.
    UserAction action;
    for (qint16 c : classes) CopyPresets(ban_, c);
  }
  message(QStringLiteral("成功将本班预设课表应用于") + QString::number(classes.size()) +
          QStringLiteral("个班."));
}

void ykKBGrid::Menu_K_KsToOther_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  copySubjectTo(KmLabel[kmID]->Ban(), KmLabel[kmID]->km(), 1, false);
}

void ykKBGrid::Menu_K_TsToOther_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  copySubjectTo(KmLabel[kmID]->Ban(), KmLabel[kmID]->km(), 2, true);
}

// Mode 0 copies counts and requirements together, for the subject of the clicked tile.
void ykKBGrid::Menu_K_AllToOther_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  copySubjectTo(KmLabel[kmID]->Ban(), KmLabel[kmID]->km(), 0, false);
}

// ---------------------------------------------------------------------------
// Subject tile commands.

void ykKBGrid::ChooseTeacherCourses() {
  // Works through a text of offered courses that the picker returns edited. Offer and reply are
  // handed on together, and a reply equal to the offer stands for no change.
  if (!At(M.Teachers, tea_)) return;
  const QString offer = TeacherCourseOffer(tea_);
  if (offer.isEmpty()) {
    message(QStringLiteral("你至少应该为一个班设置一门学科！请在班属性里进行设置。"));
    return;
  }
  // Without a picker nothing changes.
  const QString reply = pickers::SelectKM4 ? pickers::SelectKM4(owner(), tea_, offer) : offer;
  ApplyTeacherCourseReply(tea_, offer, reply);
}

void ykKBGrid::Menu_K_Add_Click() {
  if (RefuseEditDuringRun()) return;
  // For a teacher, adding means choosing among subjects the classes already have; only a class
  // view creates a new one.
  if (tea_ >= 0) {
    ChooseTeacherCourses();
    PrintGrid(true);
    return;
  }
  const QString name = AskInput(kNewSubjectPrompt, GroupNameList(1), QString());
  if (name.isEmpty()) return;
  addSubjectByName(name);
  PrintGrid(true);
}

void ykKBGrid::Menu_K_Del_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  const ykKBLable* tile = KmLabel[kmID];
  const qint16 b = tile->Ban();
  // Name and teacher are copied out of the tile, so the calls below do not depend on the control
  // while the subject is being removed.
  const QString km = tile->KmName(), teacher = tile->Teaname();
  // In a teacher view the teacher is taken off the course; in a class view the subject itself is
  // deleted together with its lessons. Each case has its own question, and the grid is rebuilt
  // whatever the answer.
  if (tea_ >= 0) {
    const TeacherRecord* t = At(M.Teachers, tea_);
    const ClassRecord* c = At(M.Classes, b);
    if (t && c &&
        confirmed(QStringLiteral("您正在取消 ") + t->姓名 + QStringLiteral(" 老师任 ") + c->年级名 +
                  c->班名 + km + QStringLiteral(" 课，是否继续?")))
      RemoveSubjectTeacher(b, teacher, km);
  } else if (confirmed(QStringLiteral("您正在删除这个班的这一门学科，删除后这个班的所有这门课程都"
                                      "会被清空，是否真的要删除?"))) {
    DeleteClassSubject(b, km);
  }
  PrintGrid(true);
}

void ykKBGrid::Menu_R_KmInfo_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  const ykKBLable* tile = KmLabel[kmID];
  if (tile->Ban() < 0 || tile->km() < 0) return;
  WindowArgs args;
  // The window expects the subject in index and its class in index2.
  args.index = tile->km();
  args.index2 = tile->Ban();
  args.owner = owner();
  args.host = Host();
  OpenWindow(LinkedWindow::KmForm, args);
}

void ykKBGrid::Menu_K_Lock_Click() {
  // At most one tile is locked. With LockKm = 2, choosing tile 2 again releases it and choosing
  // tile 4 moves the lock there. This changes only what the grid shows and offers, not the
  // timetable data, so it is not refused during a run.
  LockKm = kmID == LockKm ? qint16(-1) : kmID;
  for (int i = 0; i < KmLabel.size(); ++i) {
    KmLabel[i]->SetLockkb(i == LockKm ? 1 : 0);
    KmLabel[i]->ReWrite();
  }
  MarkPlaces();
}

void ykKBGrid::Menu_K_KB_Click() {
  if (kmID < 0 || kmID >= KmLabel.size() || !OpenShowKB) return;
  const ykKBLable* tile = KmLabel[kmID];
  // Opens the other side of the lesson: the class when a teacher is shown, the teacher when a
  // class is shown. The side not wanted is passed as -1, and a subject without a teacher passes -1
  // for both.
  if (tea_ >= 0) {
    OpenShowKB(this, -1, tile->Ban(), showZou_);
    return;
  }
  const ClassRecord* c = At(M.Classes, ban_);
  const ClassSubjectRecord* s = c ? At(c->科目, kmID) : nullptr;
  const qint16 t = s && !s->教师.isEmpty() ? FindTeacher(s->教师) : qint16(-1);
  OpenShowKB(this, t, -1, showZou_);
}

void ykKBGrid::Menu_R_Km_Ks_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  const qint16 b = KmLabel[kmID]->Ban(), s = KmLabel[kmID]->km();
  ClassRecord* c = At(M.Classes, b);
  ClassSubjectRecord* sub = c && s >= 0 ? At(c->科目, s) : nullptr;
  if (!sub) return;
  // The count of type 0 is read for the prompt and written below, so that entry has to exist
  // first.
  if (sub->TypeSettings.isEmpty()) sub->TypeSettings.append(LessonTypeSettings{});
  const QString now = QString::number(sub->TypeSettings[0].课时);
  const QString prompt = c->年级名 + c->班名 + u' ' + sub->名称 + u' ' + QString::number(M.周数) +
                         QStringLiteral("周 ") + M.所有课性质.value(0) +
                         QStringLiteral(" 总课时数为：");
  const QString answer = UI().InputBox(prompt, now, QStringLiteral("请输入新的课时")).trimmed();
  bool ok = false;
  const int v = answer.toInt(&ok);
  // An answer that is no lesson count is ignored.
  if (!answer.isEmpty() && answer != now && ok && v >= 0 && v <= 32767) {
    // The record is reached by index again instead of through sub, a pointer taken before the
    // dialog was open. The upper limit above is the largest qint16; 40000 would otherwise be
    // stored as -25536.
    M.Classes[b].科目[s].TypeSettings[0].课时 = qint16(v);
    // The limits are applied again for the same subject and lesson type, after the new count has
    // been stored.
    ApplyLimitTables(b, s, 0);
  }
  PrintGrid(true);
}

void ykKBGrid::Menu_R_Tea_Click() {
  if (RefuseEditDuringRun()) return;
  if (kmID < 0 || kmID >= KmLabel.size()) return;
  const qint16 b = KmLabel[kmID]->Ban(), s = KmLabel[kmID]->km();
  const ClassRecord* c = At(M.Classes, b);
  const ClassSubjectRecord* sub = c && s >= 0 ? At(c->科目, s) : nullptr;
  if (!sub) return;
  // Both are copies, so they still hold the old values while the record is being changed.
  const QString old = sub->教师, course = sub->名称;
  // The chooser starts at the present teacher, so that closing it keeps him.
  const QString chosen = pickers::SelectTea ? pickers::SelectTea(owner(), old, 1, true) : old;
  // Any reply that differs from the present teacher is passed on, an empty one included.
  if (chosen != old) ChangeSubjectTeacher(b, old, course, chosen);
  PrintGrid(true);
}

}  // namespace zu
