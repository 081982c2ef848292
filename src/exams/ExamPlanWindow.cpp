/*
 * Shows and edits one exam plan in a tool window with six tab pages, of which one instance exists
 * at a time. Edits go into `plan_` and the refresh methods copy it back to the widgets; `saved_`
 * holds the contents last reset, opened or saved, and comparing the two decides whether to ask
 * before discarding. The result page draws a grid for the chosen room or teacher and keeps the
 * room behind each cell in `cellRoom_` for the right-click menu. While invigilators are assigned,
 * `busy_` blocks closing, replacing, saving and exporting.
 */
#include "exams/ExamPlanWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>

#include "exams/ExamAssign.h"
#include "exams/ExamExport.h"
#include "exams/ExamLists.h"
#include "exams/ExamPlanFile.h"
#include "exams/ExamResult.h"
#include "exams/ExamTimetable.h"
#include "exams/PlanFileChooser.h"
#include "exams/SelectTea2.h"
#include "exams/TestKaosSet.h"
#include "exams/TestTanSet.h"
#include "model/DrawHelpers.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "printing/PrintKBForm.h"

namespace zu {
namespace {

// The print jobs' waiting window, as the planner's runs see it.
class ExamProgressForm final : public ExamProgress {
 public:
  ExamProgressForm(QWidget* owner, const QString& ShowTxt) : form_(owner, ShowTxt) {}
  void SetText(const QString& text) override { form_.SetText(text); }

 private:
  PrintKBForm form_;
};

// Positions and sizes in this code are in twips, 15 to a pixel. The division drops the remainder:
// 1095 gives 73 and 375 gives 25.
int px(int twips) { return twips / 15; }

// The pointer turns null by itself when the window is deleted, so ShowTest then builds a new one.
QPointer<ExamPlanWindow> g_window;

const QColor kSlotGrey(224, 224, 224);
const QColor kConflictRed(255, 0, 0);

QPushButton* button(QWidget* parent, const QString& caption, int x, int y, int w = 1095,
                    int h = 375) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(px(x), px(y), px(w), px(h));
  return b;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(px(x), px(y), px(w), px(h));
  return l;
}

void setBackground(QWidget* w, const QColor& c) {
  w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// A result cell: its background, and a font small enough for all its lines
// (the time and two names, say).
void setCellBackground(QLabel* cell, const QColor& c) {
  // The colour is remembered so that drawResult can pass it in again when only the text, and with
  // it the font size, changes.
  cell->setProperty("cellColour", c);
  // Only the width limits the wrapping; the height is left at 0 because it is what gets measured.
  const QRect room(0, 0, cell->width(), 0);
  const int flags = int(Qt::AlignCenter | Qt::TextWordWrap);
  int size = 10;
  // Sizes 10 down to 7 are measured. When none fits, the loop ends with 6, which is used without a
  // check.
  for (QFont f = cell->font(); size > 6; --size) {
    f.setPixelSize(size);
    if (QFontMetrics(f).boundingRect(room, flags, cell->text()).height() <= cell->height()) break;
  }
  cell->setStyleSheet(
      QStringLiteral("background-color: %1; font-size: %2px;").arg(c.name()).arg(size));
}

// CR LF of the plan's texts as a widget shows it.
QString forWidget(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// An open window is reused with a fresh plan, provided no run is going on and the user agrees to
// drop unsaved changes. Otherwise it is only brought to the front with its plan untouched.
void ExamPlanWindow::ShowTest(QWidget* owner, qint16 /*iType*/) {
  if (g_window) {
    if (g_window->busy_ || !g_window->ConfirmDiscard()) {
      g_window->raise();
      g_window->activateWindow();
      return;
    }
    g_window->resetPlan();
    g_window->show();
    g_window->raise();
    return;
  }
  g_window = new ExamPlanWindow(owner);
  // Closing deletes the window and so clears `g_window`; a later ShowTest starts from nothing.
  g_window->setAttribute(Qt::WA_DeleteOnClose);
  if (owner) {
    const QPoint centre = owner->frameGeometry().center();
    g_window->move(centre - QPoint(g_window->width() / 2, g_window->height() / 2));
  }
  g_window->show();
  g_window->repaint();
}

ExamPlanWindow* ExamPlanWindow::Instance() { return g_window; }

// The pages must be built before resetPlan runs, since the refresh methods write straight into
// their widgets.
ExamPlanWindow::ExamPlanWindow(QWidget* owner) : QWidget(owner), owner_(owner) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("监考安排"));
  setFixedSize(px(8910), px(6495) - 8);
  tabs_ = new QTabBar(this);
  for (const char* caption :
       {"时间安排", "考室安排", "参考班级", "监考老师", "其它选项", "查阅监考表"})
    tabs_->addTab(QString::fromUtf8(caption));
  tabs_->setGeometry(0, 0, px(8895), px(360));
  auto* frame = new QWidget(this);  // the tab strip's body
  frame->setGeometry(0, px(360) - 1, px(8895), px(5775) - px(360));
  frame->setStyleSheet(QStringLiteral("QWidget#body { border: 1px solid #a0a0a0; }"));
  frame->setObjectName(QStringLiteral("body"));
  for (int i = 0; i < 6; ++i) {
    // The pages are children of the window and not of the frame; being created after it, they lie
    // above it.
    pages_[i] = new QWidget(this);
    if (i == 0)
      pages_[i]->setGeometry(px(60), px(360), px(8775), px(5295));
    else
      pages_[i]->setGeometry(px(120), px(360), px(8655), px(5295));
    pages_[i]->hide();
  }
  buildTimetablePage(pages_[0]);
  buildRoomsPage(pages_[1]);
  buildListPage(pages_[2], false);
  buildListPage(pages_[3], true);
  buildSettingsPage(pages_[4]);
  buildResultPage(pages_[5]);
  connect(button(this, QStringLiteral("新建"), 2760, 5880), &QPushButton::clicked, this,
          &ExamPlanWindow::Command1_Click);
  connect(button(this, QStringLiteral("打开"), 3960, 5880), &QPushButton::clicked, this,
          &ExamPlanWindow::Command2_Click);
  connect(button(this, QStringLiteral("保存"), 5160, 5880), &QPushButton::clicked, this,
          &ExamPlanWindow::Command3_Click);
  connect(button(this, QStringLiteral("全部导出"), 6360, 5880), &QPushButton::clicked, this,
          &ExamPlanWindow::Command5_Click);
  connect(button(this, QStringLiteral("帮助"), 7560, 5880), &QPushButton::clicked, this,
          &ExamPlanWindow::Command6_Click);
  // Connected only after the pages exist, because adding the first tab already emits
  // currentChanged.
  connect(tabs_, &QTabBar::currentChanged, this, &ExamPlanWindow::showTab);

  SetListItemHeight(classList_, 18);
  SetListItemHeight(poolList_, 18);
  resetPlan();
  // The first tab is already current here, so this emits no signal and showTab has to be called
  // directly.
  tabs_->setCurrentIndex(0);
  showTab(0);
}

ExamPlanWindow::~ExamPlanWindow() = default;

// The cast is needed because a dialog takes a non-const parent while this method is const.
QWidget* ExamPlanWindow::dialogOwner() const {
  return owner_ ? owner_.data() : const_cast<ExamPlanWindow*>(this);
}

// Captions such as 增加 and 删除 occur on several pages, so pass the page to get the right button. A
// negative page searches the whole window, and the first match wins.
QPushButton* ExamPlanWindow::Button(const QString& caption, int page) const {
  const QWidget* in = page < 0 ? static_cast<const QWidget*>(this) : pages_[page];
  for (QPushButton* b : in->findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

// An index outside 0 to 5, such as the -1 of a tab bar without a current tab, leaves no page
// visible.
void ExamPlanWindow::showTab(int index) {
  for (QWidget* p : pages_) p->hide();
  if (index >= 0 && index < 6) pages_[index]->show();
}

// markSaved comes last: filling the settings fields writes back into `plan_` and trims 监考表名, so an
// earlier snapshot could differ from the plan and count as an unsaved change.
void ExamPlanWindow::resetPlan() {
  ResetExamPlan(plan_);
  refreshAll();
  markSaved();
}

// The result page needs no call of its own, since refreshing the rooms and the pool each rebuilds
// its selector.
void ExamPlanWindow::refreshAll() {
  RedrawTimetable();
  RefreshRoomList();
  RefreshClassList();
  RefreshPoolList();
  ShowSettings();
}

void ExamPlanWindow::markSaved() { saved_ = plan_; }

// A changed file path alone is no change, because SameContents leaves it out.
bool ExamPlanWindow::PlanChanged() const { return !plan_.SameContents(saved_); }

bool ExamPlanWindow::ConfirmDiscard() {
  if (!PlanChanged()) return true;
  return UI().MessageBox(QStringLiteral("当前的监考表还没有保存，是否放弃对它的修改？"),
                         MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void ExamPlanWindow::closeEvent(QCloseEvent* e) {
  // `busy_` is tested first so that no question appears during a run. Closing then would delete
  // the window while AssignInvigilatorsClick is still using it.
  if (!busy_ && ConfirmDiscard())
    e->accept();
  else
    e->ignore();
}

// ---- bottom row -------------------------------------------------------------

void ExamPlanWindow::Command1_Click() {
  if (busy_ || !ConfirmDiscard()) return;
  resetPlan();
}

// Tab indexes start at 0, but HelpText counts from 1.
void ExamPlanWindow::Command6_Click() { ShowTip(HelpText(tabs_->currentIndex() + 1), -1); }

QString ExamPlanWindow::HelpText(int tab) {
  // One row per tab with up to five paragraphs. Shorter rows are filled with nullptr, which the
  // loop below skips, and a tab outside 1 to 6 gives an empty text.
  static const char* const texts[6][5] = {
      {"请在此安排本次考试的时间安排。",
       "  修改方式：单击中间的按钮可以改每一堂考试的具体安排，单击左边的日期可以修改考试的日期。",
       "  自动填写：让电脑自动填写此表，但这样一般不合理，请在电脑填好后手工修改。",
       "  冲突检查：可以检查此表中，有冲突的安排。",
       "  请经常单击最下一排的“保存”按钮，保存你对监考表的修改。"},
      {"自动安排：全自动的将所有教室，包括功能教室编成考室。", "删除：　　删除被选中的考室。",
       "增加：　　增加一个新的考室，教室名可以自己输入，也可以选择已有教室。",
       "重置教室名：重新自动编写考室的名字。", "必须指定每个考室的考生来源！"},
      {"全部：全自动的将所有班级加入这次考试。", "删除：删除被选中的班。",
       "增加：增加一个还没有被选中的班。", "清空：清空列表中的所有班。", nullptr},
      {"全部：全自动的将所有教师加入本次监考。", "删除：删除被选中的教师。",
       "增加：增加一个还没有被选中的教师。", "清空：清空列表中的所有教师。", nullptr},
      {"教师尽量在同一教室内监考：指一个教师尽可能在同一教室，除非他监考的学科与自己所教学科相同"
       "。",
       "文件保存位置：单击后面的按钮可以指定监考表保存的位置，但必须要单击下面的“保存”后才真正将"
       "课表文件保存。",
       "监考表文件与课表文件相对独立，需要单独打开与保存。", nullptr, nullptr},
      {"清空重排：清空原有的监考表，并由电脑全自动的编排监考表。",
       "学科／考室／监考教师：用于指定监考表的显示方式。",
       "考室／教室：可以修改你所见课表的班级或者教师。",
       "右击某堂考试，可以修改本次考试的监考老师。",
       "单击最下面的“全部导出按钮”，可以将监考表导成电子表格并打印输出。"}};
  if (tab < 1 || tab > 6) return QString();
  QStringList paragraphs;
  for (const char* p : texts[tab - 1])
    if (p) paragraphs.append(QString::fromUtf8(p));
  return paragraphs.join(QStringLiteral("\n\n"));
}

// ---- timetable page ---------------------------------------------------------

void ExamPlanWindow::buildTimetablePage(QWidget* page) {
  label(page, QStringLiteral("日期"), 360, 120, 900, 255);
  const char* const periods[] = {"第一堂", "第二堂", "第三堂", "第四堂", "第五堂", "第六堂"};
  const int xs[] = {1680, 2880, 3960, 5160, 6360, 7560};
  for (int p = 0; p < kExamPeriods; ++p)
    label(page, QString::fromUtf8(periods[p]), xs[p], 120, 900, 255);
  for (int d = 0; d < kExamDays; ++d) {
    QLabel* l = label(page, QString(), 120, 600 + 600 * d, 1095, 255);
    l->setAlignment(Qt::AlignCenter);
    setBackground(l, kSlotGrey);
    // A QLabel has no click signal, so its mouse releases are caught in eventFilter.
    l->installEventFilter(this);
    dayLabels_[d] = l;
  }
  for (int i = 0; i < kExamSlots; ++i) {
    // Column is the slot modulo 6 and row the slot divided by 6: slot 13 lands in column 1, row 2,
    // at 2640, 1680 twips. The width exceeds the 1200 step by one pixel, so neighbours overlap at
    // their borders.
    QPushButton* b = button(page, QString(), 1440 + 1200 * (i % 6), 480 + 600 * (i / 6), 1215, 495);
    setBackground(b, kSlotGrey);
    connect(b, &QPushButton::clicked, this, [this, i] { SlotClicked(i); });
    slotButtons_[i] = b;
  }
  connect(button(page, QStringLiteral("自动填写"), 240, 4800), &QPushButton::clicked, this, [this] {
    AutoFillTimetable(plan_);
    RedrawTimetable();
  });
  connect(button(page, QStringLiteral("清空重填"), 1440, 4800), &QPushButton::clicked, this,
          [this] {
            ClearTimetable(plan_);
            RedrawTimetable();
          });
  connect(button(page, QStringLiteral("冲突检查"), 2640, 4800), &QPushButton::clicked, this,
          &ExamPlanWindow::ConflictCheck);
}

void ExamPlanWindow::RedrawTimetable() {
  // value() gives an empty text where the plan has no entry, so a short list can't be read past
  // its end.
  for (int d = 0; d < kExamDays; ++d) dayLabels_[d]->setText(plan_.考试日期.value(d));
  for (int i = 0; i < kExamSlots; ++i) {
    slotButtons_[i]->setText(forWidget(SlotCaption(plan_.堂.value(i))));
    // Back to grey: any red left by ConflictCheck belonged to the timetable before this redraw.
    setBackground(slotButtons_[i], kSlotGrey);
  }
}

void ExamPlanWindow::DayLabelClicked(int day) {
  const QString answer = UI().InputBox(
      QStringLiteral("请输入考试的日期（如：2008.1.22），如果这天没有安排考试，请单击取消："),
      dayLabels_[day]->text());
  // The dates are stored "|"-joined.
  if (answer.contains(u'|')) {
    UI().MessageBox(kSeparatorInText, MsgButtons::Ok);
    return;
  }
  // Indexing needs an entry for each of the 7 days, which ResetExamPlan and NormalizeExamPlan
  // provide. An empty answer is stored too and leaves the day without a date.
  plan_.考试日期[day] = answer;
  dayLabels_[day]->setText(answer);
}

// The slot travels to the dialog and back as one "|" text. Whatever `outStr` holds afterwards
// replaces the slot, and an empty text makes it a slot without exams.
void ExamPlanWindow::SlotClicked(int slot) {
  TestTanSet dialog(dialogOwner());
  dialog.ShowInput(ExamSlotText(plan_.堂[slot]));
  plan_.堂[slot] = ExamSlotFromText(dialog.outStr);
  RedrawTimetable();
}

// Only colours change here, not the plan. The marks stay until the next check or RedrawTimetable.
void ExamPlanWindow::ConflictCheck() {
  const QList<bool> red = ConflictSlots(plan_);
  for (int i = 0; i < kExamSlots; ++i)
    setBackground(slotButtons_[i], red.value(i) ? kConflictRed : kSlotGrey);
}

// Serves the result cells and the date labels, which share this one filter. A release on either is
// consumed whatever the button, even when it opens nothing; other events go on to QWidget.
bool ExamPlanWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < kExamSlots; ++i)
      if (watched == cells_[i]) {
        CellMouseUp(i, static_cast<QMouseEvent*>(event)->button());
        return true;
      }
    for (int d = 0; d < kExamDays; ++d)
      if (watched == dayLabels_[d]) {
        // The left button opens the date input.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) DayLabelClicked(d);
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- rooms page -------------------------------------------------------------

void ExamPlanWindow::buildRoomsPage(QWidget* page) {
  roomList_ = new QTreeWidget(page);
  roomList_->setGeometry(0, 0, px(8535), px(4695));
  roomList_->setRootIsDecorated(false);
  roomList_->setHeaderLabels(
      {QStringLiteral("考室"), QStringLiteral("教室"), QStringLiteral("考生来源")});
  for (int c = 0; c < 3; ++c) roomList_->setColumnWidth(c, px(2540));
  connect(roomList_, &QTreeWidget::itemDoubleClicked, this, [this] { editRoom(); });
  connect(button(page, QStringLiteral("自动安排"), 120, 4800), &QPushButton::clicked, this, [this] {
    // These are new rooms with empty slots, so invigilators assigned to the old rooms are gone
    // after this.
    plan_.考室 = DefaultExamRooms();
    if (plan_.考室.isEmpty()) plan_.考室.append(MakeExamRoom(QString(), QString(), QString()));
    RefreshRoomList();
  });
  connect(button(page, QStringLiteral("删除"), 1320, 4800), &QPushButton::clicked, this,
          &ExamPlanWindow::deleteRoom);
  connect(button(page, QStringLiteral("增加"), 2520, 4800), &QPushButton::clicked, this,
          &ExamPlanWindow::addRoom);
  connect(button(page, QStringLiteral("重置考室名"), 3720, 4800), &QPushButton::clicked, this,
          [this] {
            ResetRoomNames(plan_);
            RefreshRoomList();
          });
}

void ExamPlanWindow::RefreshRoomList() {
  // Rows are added in the order of 考室, and editRoom relies on that to find the room by its row
  // number.
  roomList_->clear();
  for (const ExamRoom& r : plan_.考室)
    new QTreeWidgetItem(roomList_, {r.名称, r.教室名, r.考生来源});
  RebuildResultSelector();
}

// The current item may be unselected, in which case nothing is deleted. The room is handed on by
// its name and not by its row.
void ExamPlanWindow::deleteRoom() {
  QTreeWidgetItem* item = roomList_->currentItem();
  if (!item || !item->isSelected()) return;
  const int position = roomList_->indexOfTopLevelItem(item) + 1;
  DeleteExamRoom(plan_, item->text(0));
  RefreshRoomList();
  const int rows = roomList_->topLevelItemCount();
  // `position` counts from 1 and is taken before the deletion. Deleting the second of five rows
  // gives position 2, so row index 1 is selected, which is the room that moved up. A position at
  // or past the new count selects the first row, and an empty list gives null.
  QTreeWidgetItem* select = roomList_->topLevelItem(position >= rows ? 0 : position - 1);
  if (select) roomList_->setCurrentItem(select);
}

void ExamPlanWindow::addRoom() {
  TestKaosSet dialog(dialogOwner());
  dialog.ShowForm(NewRoomProposal(plan_));
  AddExamRoom(plan_, dialog.OutTxt);
  RefreshRoomList();
}

void ExamPlanWindow::editRoom() {
  QTreeWidgetItem* item = roomList_->currentItem();
  if (!item || !item->isSelected()) return;
  TestKaosSet dialog(dialogOwner());
  dialog.ShowForm(item->text(0) + u'|' + item->text(1) + u'|' + item->text(2));
  // Exactly three parts come back, so the columns can be indexed without a check.
  const QStringList parts = ExamRoomParts(dialog.OutTxt);
  for (int c = 0; c < 3; ++c) item->setText(c, parts[c]);
  const int row = roomList_->indexOfTopLevelItem(item);
  if (row >= 0 && row < plan_.考室.size()) {
    // The room is changed in place rather than replaced, which keeps its 监考表 and the invigilators
    // in it.
    ExamRoom& room = plan_.考室[row];
    room.名称 = parts[0];
    room.教室名 = parts[1];
    room.考生来源 = parts[2];
  }
}

// ---- classes and pool pages -------------------------------------------------

void ExamPlanWindow::buildListPage(QWidget* page, bool pool) {
  // Builds both the class page and the teacher page; `pool` picks the list widget, the plan field
  // and the handlers, and is captured by value because the lambdas outlive this call.
  auto* list = new QListWidget(page);
  list->setGeometry(0, 0, px(8535), px(4680));
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  // With 569 pixels of width, the pool gets 569 / 5 - 2 = 111 per column and the classes 569 / 4 -
  // 2 = 140.
  list->setGridSize(QSize(px(8535) / (pool ? 5 : 4) - 2, 18));
  list->setStyleSheet(QStringLiteral("color: blue;"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  list->setFont(font);
  // The pool is sorted by the widget, so its rows need not match the order of 监考老师. Entries must
  // be found by text, not by row.
  list->setSortingEnabled(pool);
  (pool ? poolList_ : classList_) = list;
  connect(button(page, QStringLiteral("全部"), 120, 4800), &QPushButton::clicked, this,
          [this, pool] {
            if (pool) {
              plan_.监考老师 = AllTeacherNames();
              RefreshPoolList();
            } else {
              plan_.参考班级 = AllClassKeys();
              RefreshClassList();
            }
          });
  // Clearing leaves one empty entry instead of no entry; IsEmptyList treats both forms as empty.
  connect(button(page, QStringLiteral("清空"), 1320, 4800), &QPushButton::clicked, this,
          [this, pool] {
            (pool ? plan_.监考老师 : plan_.参考班级) = QStringList{QString()};
            pool ? RefreshPoolList() : RefreshClassList();
          });
  connect(button(page, QStringLiteral("增加"), 2520, 4800), &QPushButton::clicked, this,
          [this, pool] { pool ? addToPool() : addClass(); });
  connect(button(page, QStringLiteral("删除"), 3720, 4800), &QPushButton::clicked, this,
          [this, pool] { deleteFromList(pool); });
}

void ExamPlanWindow::RefreshClassList() {
  classList_->clear();
  classList_->addItems(plan_.参考班级);
}

void ExamPlanWindow::RefreshPoolList() {
  poolList_->clear();
  poolList_->addItems(plan_.监考老师);
  // The teachers are also the selector's entries when results are shown by teacher.
  RebuildResultSelector();
}

void ExamPlanWindow::addClass() {
  // The list is redrawn only when AddClassEntry reports a change.
  if (AddClassEntry(plan_,
                    AskInput(QStringLiteral("请选择一个班"), ClassChoices(plan_), QString())))
    RefreshClassList();
}

void ExamPlanWindow::addToPool() {
  SelectTea2 dialog(dialogOwner());
  dialog.ShowForm(PoolChoices(plan_), QString());
  if (AddPoolEntries(plan_, dialog.OutTxt)) RefreshPoolList();
}

void ExamPlanWindow::deleteFromList(bool pool) {
  QListWidget* box = pool ? poolList_ : classList_;
  QStringList& list = pool ? plan_.监考老师 : plan_.参考班级;
  int last = -1;
  // The widget is left alone during this loop, since refilling it deletes the very items being
  // walked through. Only the plan's list shrinks here.
  for (QListWidgetItem* item : box->selectedItems()) {
    last = box->row(item);
    RemoveListEntries(list, item->text());
  }
  pool ? RefreshPoolList() : RefreshClassList();
  if (box->count() == 0) return;
  // Selects the row that moved into the deleted one's place. The first row is taken when nothing
  // was selected or the deleted row was at the end.
  box->setCurrentRow(last < 0 || last >= box->count() ? 0 : last);
}

// ---- settings page ----------------------------------------------------------

void ExamPlanWindow::buildSettingsPage(QWidget* page) {
  auto caption = [page](const QString& text, int x, int y, int w) {
    QLabel* l = label(page, text, x, y, w, 270);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  caption(QStringLiteral("每间考室的监考老师人数："), 360, 360, 2775);
  countBox_ = new QLineEdit(page);
  countBox_->setGeometry(px(3360), px(360), px(1335), px(270) + 2);
  caption(QStringLiteral("教师不能监考自己所教学科："), 360, 720, 2775);
  ownSubject_ = new QCheckBox(page);
  ownSubject_->setGeometry(px(3360), px(720), px(1335), px(270));
  caption(QStringLiteral("教师尽量在同一考室内监考："), 360, 1080, 2775);
  sameRoom_ = new QCheckBox(page);
  sameRoom_->setGeometry(px(3360), px(1080), px(1335), px(270));
  caption(QStringLiteral("考试名称："), 720, 3240, 2535);
  nameBox_ = new QLineEdit(page);
  nameBox_->setGeometry(px(3360), px(3240), px(3495), px(270) + 2);
  caption(QStringLiteral("文件保存位置："), 720, 3720, 2535);
  pathBox_ = new QLineEdit(page);
  pathBox_->setGeometry(px(3360), px(3720), px(2295), px(270) + 2);
  connect(button(page, QStringLiteral("..."), 5880, 3720, 975, 375), &QPushButton::clicked, this,
          &ExamPlanWindow::browsePlanFile);

  // Text that InvigilatorCountOf does not accept, such as a half-typed entry, leaves the last
  // accepted count in the plan.
  connect(countBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (const auto n = InvigilatorCountOf(text)) plan_.监考教师数 = *n;
  });
  // The box says that teachers may not invigilate their own subject, while the field says that
  // they may, so the value is inverted here and again in ShowSettings.
  connect(ownSubject_, &QCheckBox::toggled, this,
          [this](bool on) { plan_.监考自己所教学科 = conv::Flag(!on); });
  connect(sameRoom_, &QCheckBox::toggled, this,
          [this](bool on) { plan_.同一考试 = conv::Flag(on); });
  // Only the plan's copy is trimmed; the box keeps what was typed, so a space between two words
  // can still be entered.
  connect(nameBox_, &QLineEdit::textChanged, this,
          [this](const QString& text) { plan_.监考表名 = conv::Trim(text); });
  connect(pathBox_, &QLineEdit::textChanged, this,
          [this](const QString& text) { plan_.PlanFilePath = text; });
}

void ExamPlanWindow::ShowSettings() {
  // Copies first: each field writes back as it is filled.
  const ExamPlan p = plan_;
  countBox_->setText(QString::number(p.监考教师数));
  ownSubject_->setChecked(p.监考自己所教学科 == 0);
  sameRoom_->setChecked(p.同一考试 != 0);
  nameBox_->setText(p.监考表名);
  pathBox_->setText(p.PlanFilePath);
  // A box that already shows the same text emits no textChanged, so its handler can't be relied on
  // to trim the name.
  plan_.监考表名 = conv::Trim(p.监考表名);
}

void ExamPlanWindow::browsePlanFile() {
  plan_.PlanFilePath =
      ChoosePlanFile(plan_.PlanFilePath, kSavePlanTitle, kPlanPattern, kPlanDescription);
  // Puts the chosen path into its box, and the other settings along with it.
  ShowSettings();
}

// ---- result page --------------------------------------------------------------

namespace {
const QColor kEmptyCell(192, 192, 192), kCyanCell(204, 255, 255), kYellowCell(255, 255, 204);
}  // namespace

void ExamPlanWindow::buildResultPage(QWidget* page) {
  page->setAutoFillBackground(true);
  QPalette pal = page->palette();
  pal.setColor(QPalette::Window, Qt::white);
  page->setPalette(pal);
  label(page, QStringLiteral("日期"), 360, 120, 495, 255);
  const char* const periods[] = {"第一堂", "第二堂", "第三堂", "第四堂", "第五堂", "第六堂"};
  const int xs[] = {1680, 3000, 4200, 5280, 6480, 7680};
  for (int p = 0; p < kExamPeriods; ++p)
    label(page, QString::fromUtf8(periods[p]), xs[p], 120, 735, 255);
  for (int d = 0; d < kExamDays; ++d) {
    resultDates_[d] = label(page, QString(), 120, 480 + 600 * d, 1095, 255);
    resultDates_[d]->setAlignment(Qt::AlignCenter);
  }
  for (int i = 0; i < kExamSlots; ++i) {
    // Same slot arithmetic as the timetable buttons. Cells are one pixel larger than the 1200 by
    // 600 step in both directions, so they leave no gaps.
    QLabel* c = label(page, QString(), 1320 + 1200 * (i % 6), 360 + 600 * (i / 6), 1215, 615);
    c->setAlignment(Qt::AlignCenter);
    c->setWordWrap(true);
    // Also stores a first colour, which drawResult reads back when its first grid is not coloured.
    setCellBackground(c, Qt::white);
    c->installEventFilter(this);
    cells_[i] = c;
  }
  // A width or height of 0 stands for a line one pixel thick in that direction.
  auto line = [page](int x, int y, int w, int h) {
    auto* f = new QFrame(page);
    f->setGeometry(px(x), px(y), w ? px(w) : 1, h ? px(h) : 1);
    f->setStyleSheet(QStringLiteral("background-color: black;"));
  };
  for (int y : {0, 360, 4560}) line(0, y, 8520, 0);
  for (int x : {0, 1320, 8520}) line(x, 0, 0, 4560);
  connect(button(page, QStringLiteral("清空重排"), 120, 4800, 1215), &QPushButton::clicked, this,
          &ExamPlanWindow::AssignInvigilatorsClick);
  // Radio buttons exclude each other within one parent. The two groups have a frame each so that
  // choosing a content does not undo the choice between room and teacher.
  auto* contentFrame = new QWidget(page);
  contentFrame->setGeometry(px(1440), px(4800), px(2655), px(495));
  const char* const contents[] = {"学科", "考室", "监考教师"};
  for (int i = 0; i < 3; ++i) {
    option2_[i] = new QRadioButton(QString::fromUtf8(contents[i]), contentFrame);
    option2_[i]->setGeometry(px(240 + 720 * i), 0, px(i == 2 ? 1095 : 735), px(375));
    // clicked is not emitted by setChecked. That matters below, where the first option is checked
    // while `combo1_` does not exist yet and ShowSelectedResult would use it.
    connect(option2_[i], &QRadioButton::clicked, this, &ExamPlanWindow::ShowSelectedResult);
  }
  option2_[0]->setChecked(true);
  auto* kindFrame = new QWidget(page);
  kindFrame->setGeometry(px(4320), px(4800), px(1935), px(375));
  const char* const kinds[] = {"考室", "教师"};
  for (int i = 0; i < 2; ++i) {
    option1_[i] = new QRadioButton(QString::fromUtf8(kinds[i]), kindFrame);
    option1_[i]->setGeometry(px(360 + 720 * i), 0, px(735), px(375));
    option1_[i]->setStyleSheet(QStringLiteral("color: blue;"));
    connect(option1_[i], &QRadioButton::clicked, this, &ExamPlanWindow::RebuildResultSelector);
  }
  option1_[0]->setChecked(true);
  combo1_ = new QComboBox(page);
  combo1_->setEditable(true);
  combo1_->setGeometry(px(6360), px(4800), px(2175), px(375) - 2);
  combo1_->setStyleSheet(QStringLiteral("color: blue;"));
  // activated is emitted for a user's choice only, so refilling the selector does not draw the
  // grid once per entry.
  connect(combo1_, &QComboBox::activated, this, &ExamPlanWindow::ShowSelectedResult);

  // The menu is built once and adapted to the cell in CellMouseUp. `delTea_[p]` belongs to place
  // p; the action for place 0 is made here and further ones when a cell needs them.
  menu_ = new QMenu(this);
  addTea_ = menu_->addAction(QStringLiteral("增加监考老师"));
  addTea_->setEnabled(false);
  connect(addTea_, &QAction::triggered, this, &ExamPlanWindow::Menu_R_Addtea_Click);
  menu_->addSeparator();
  QAction* del = menu_->addAction(QStringLiteral("删除.."));
  connect(del, &QAction::triggered, this, [this] { Menu_R_DelTea_Click(0); });
  delTea_.append(del);
}

void ExamPlanWindow::RebuildResultSelector() {
  if (!combo1_) return;
  combo1_->clear();
  if (option1_[0]->isChecked()) {
    for (const ExamRoom& r : plan_.考室) combo1_->addItem(RoomEntryText(r));
  } else {
    for (const QString& t : plan_.监考老师) combo1_->addItem(t);
  }
  if (combo1_->count() == 0) return;
  // After a rebuild the first entry is selected, whatever was selected before, and its result is
  // drawn at once.
  combo1_->setCurrentIndex(0);
  combo1_->setEditText(combo1_->itemText(0));
  ShowSelectedResult();
}

void ExamPlanWindow::ShowSelectedResult() {
  // The entry is matched by its text because the box is editable. Text that matches nothing leaves
  // the grid as it is, and of equal entries the first is shown.
  const QString text = combo1_->currentText();
  if (option1_[0]->isChecked()) {
    for (qsizetype r = 0; r < plan_.考室.size(); ++r)
      if (RoomEntryText(plan_.考室[r]) == text) return ShowRoomResult(qint16(r));
  } else {
    const qsizetype t = plan_.监考老师.indexOf(text);
    if (t >= 0) ShowTeacherResult(qint16(t));
  }
}

// Subject is also the answer when no button is checked.
static ResultContent contentOf(const std::array<QRadioButton*, 3>& options) {
  if (options[1]->isChecked()) return ResultContent::Room;
  if (options[2]->isChecked()) return ResultContent::Invigilators;
  return ResultContent::Subject;
}

void ExamPlanWindow::ShowRoomResult(qint16 index) {
  drawResult(RoomResult(plan_, index, contentOf(option2_)));
}

void ExamPlanWindow::ShowTeacherResult(qint16 index) {
  drawResult(TeacherResult(plan_, index, contentOf(option2_)));
}

void ExamPlanWindow::drawResult(const ResultGrid& grid) {
  for (int d = 0; d < kExamDays; ++d) resultDates_[d]->setText(plan_.考试日期.value(d));
  // Kept for the menu handlers, which must know the room behind a cell after the grid itself is
  // gone.
  cellRoom_ = grid.CellRoom;
  for (int i = 0; i < kExamSlots; ++i) {
    cells_[i]->setText(forWidget(grid.Texts[i]));
    // The old colour goes in again because the new text may need another font size. The cell's
    // "emptyCell" mark is left unchanged here.
    if (!grid.Coloured) {
      setCellBackground(cells_[i], cells_[i]->property("cellColour").value<QColor>());
      continue;
    }
    // Adding the row number makes a chequerboard. Slot 0 gives 0 and is cyan; slot 6, right below
    // it, gives 6 + 1 = 7 and is yellow. The slot number alone would colour whole columns alike,
    // as a row has six cells.
    const QColor c = grid.Texts[i].isEmpty()           ? kEmptyCell
                     : (i + i / kExamPeriods) % 2 == 0 ? kCyanCell
                                                       : kYellowCell;
    setCellBackground(cells_[i], c);
    // CellMouseUp reads this mark and opens no menu on an empty cell.
    cells_[i]->setProperty("emptyCell", grid.Texts[i].isEmpty());
  }
}

// Gives whether the menu was opened. Each delete action is matched to a place of the cell's 教师
// list by index, so the loop walks the places and not just the names.
bool ExamPlanWindow::CellMouseUp(int cell, Qt::MouseButton mouseButton) {
  if (mouseButton != Qt::RightButton) return false;
  // The menu actions run later and take no cell, so they find it here.
  menuCell_ = qint16(cell);
  if (cells_[cell]->property("emptyCell").toBool()) return false;
  const int room = cellRoom_.value(cell, -1);
  // A cell without a known room has -1 or no entry in `cellRoom_`. The menu still opens, but
  // offers nothing to add or delete.
  if (room < 0 || room >= plan_.考室.size()) {
    addTea_->setEnabled(false);
    for (QAction* a : delTea_) a->setVisible(false);
  } else {
    // value() returns a copy; binding the reference to its member keeps that copy alive to the end
    // of the block.
    const QStringList& places = plan_.考室[room].监考表.value(cell).教师;
    int named = 0;
    for (int p = 0; p < places.size(); ++p) {
      if (places[p].isEmpty()) {
        if (p < delTea_.size()) delTea_[p]->setVisible(false);
        continue;
      }
      ++named;
      // Adds actions until place p has one. For the places "" and "B" with one action so far,
      // place 0 is hidden and place 1 gets a new action that deletes place 1.
      while (delTea_.size() <= p) {
        QAction* a = menu_->addAction(QString());
        const int place = int(delTea_.size());
        connect(a, &QAction::triggered, this, [this, place] { Menu_R_DelTea_Click(place); });
        delTea_.append(a);
      }
      delTea_[p]->setText(QStringLiteral("删除") + places[p]);
      delTea_[p]->setVisible(true);
    }
    // Hides actions left over from an earlier cell with more places.
    for (qsizetype p = places.size(); p < delTea_.size(); ++p) delTea_[p]->setVisible(false);
    // Free places do not count: with 监考教师数 at 2 and one name in the cell, another teacher can be
    // added.
    addTea_->setEnabled(named < plan_.监考教师数);
  }
  // popup returns at once, without waiting for a choice.
  menu_->popup(QCursor::pos());
  return true;
}

void ExamPlanWindow::Menu_R_Addtea_Click() {
  const int c = menuCell_, room = cellRoom_.value(c, -1);
  // No room belongs to the cell, or the index no longer fits the room list, so there is nothing to
  // change.
  if (room < 0 || room >= plan_.考室.size()) return;
  SelectTea2 dialog(dialogOwner());
  dialog.ShowForm(AddableInvigilators(plan_, room, c), QString());
  // An empty result means no teacher was picked, and the plan stays as it is.
  if (dialog.OutTxt.isEmpty()) return;
  AddInvigilator(plan_, room, c, dialog.OutTxt);
  ShowSelectedResult();
}

void ExamPlanWindow::Menu_R_DelTea_Click(int place) {
  const int c = menuCell_, room = cellRoom_.value(c, -1);
  if (room < 0 || room >= plan_.考室.size()) return;
  // The place's own name: a caption can not tell a name holding "删除".
  const QString name = plan_.考室[room].监考表.value(c).教师.value(place);
  // value() gives an empty name for a place beyond the list, so a free place and a missing one
  // both end here.
  if (name.isEmpty()) return;
  RemoveInvigilator(plan_, room, c, name);
  ShowSelectedResult();
}

// Assigns the invigilators with the window disabled and a progress window shown, then redraws the
// selected result and reports how many places stayed empty.
void ExamPlanWindow::AssignInvigilatorsClick() {
  if (busy_) return;
  // Set before DoEvents, which lets other events run. Disabling stops input to this window, but
  // ShowTest can still be called from outside and checks this flag.
  busy_ = true;
  setEnabled(false);
  int empty = 0;
  {
    // The block ends the life of the progress window before the closing message is shown.
    ExamProgressForm progress(owner_, QStringLiteral("正在编排监考，请稍侯..."));
    UI().DoEvents();
    empty = AssignInvigilators(plan_, ExamRandomSource(), progress);
    if (combo1_->count() > 0) {
      // An empty box would match no room, so the first entry is put back to give the redraw
      // something to show.
      if (combo1_->currentText().isEmpty()) combo1_->setEditText(combo1_->itemText(0));
      ShowSelectedResult();
    }
  }
  setEnabled(true);
  busy_ = false;
  // Places no teacher could take are named, so that none is found empty on
  // the day of the exam.
  QString done = QStringLiteral("监考编写完毕！");
  if (empty > 0) done += QStringLiteral("还有%1个监考位置空着，请在结果页中补上。").arg(empty);
  UI().MessageBox(done, MsgButtons::Ok);
}

// ---- files and export -------------------------------------------------------

bool ExamPlanWindow::havePlanPath(const QString& title) {
  // The chooser opens only when there is no path yet. Otherwise 保存 and 打开 both use the path from
  // the settings page without asking for one.
  if (plan_.PlanFilePath.isEmpty())
    plan_.PlanFilePath = ChoosePlanFile(plan_.PlanFilePath, title, kPlanPattern, kPlanDescription);
  ShowSettings();
  // The path is still empty when the chooser gave none, and the caller then stops.
  return !plan_.PlanFilePath.isEmpty();
}

void ExamPlanWindow::Command3_Click() {
  if (busy_ || !havePlanPath(kSavePlanTitle)) return;
  // A failed write or a refused replacement leaves the plan counting as unsaved.
  if (WriteExamPlanFile(plan_, plan_.PlanFilePath)) markSaved();
}

void ExamPlanWindow::Command2_Click() {
  if (busy_ || !havePlanPath(kOpenPlanTitle)) return;
  openPlanFile();
}

void ExamPlanWindow::openPlanFile() {
  // The open replaces the plan: unsaved changes are asked about first.
  if (!ConfirmDiscard()) return;
  const QString path = plan_.PlanFilePath;
  // The file is read into a copy, so `plan_` is replaced only after a successful read.
  ExamPlan read = plan_;
  switch (ReadExamPlanFile(path, read)) {
    case PlanReadResult::Ok:
      plan_ = read;
      refreshAll();
      // After refreshAll for the same reason as in resetPlan: the settings fields may still alter
      // the plan.
      markSaved();
      tabs_->setCurrentIndex(0);
      showTab(0);
      return;
    // ReadExamPlanFile shows no message for this outcome. The chooser only sets a new path; the
    // file is opened when 打开 is clicked again.
    case PlanReadResult::NotFound:
      UI().MessageBox(QStringLiteral("没有找到此文件！"), MsgButtons::Ok);
      browsePlanFile();
      return;
    // ReadExamPlanFile has already shown why the document was refused.
    default:
      return;
  }
}

void ExamPlanWindow::Command5_Click() {
  if (busy_) return;
  ExamProgressForm progress(owner_, QStringLiteral("请稍候，正在生成监考表..."));
  // Exports the plan as it stands in the window, including changes not yet saved to its file.
  ExportExamPlanWorkbook(plan_, progress);
}

}  // namespace zu
