/*
 * Lets the user compose one batch command in eight editable boxes, run it, or keep it in a list
 * stored with the school. The boxes depend on each other from left to right: the first fills the
 * second, the second the third. A command travels as the box texts joined by "|", and is split by
 * BatchFields on the way back. Runs go through RunBatchCommands with a FormReporter, which pumps
 * events, so handlers can be entered while a run is still on the stack. The window remembers which
 * command list and file it loaded, and reloads when the school no longer matches them.
 */
#include "scheduling/SkedoForm3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "model/Frontend.h"
#include "model/School.h"
#include "platform/PlatformFacts.h"
#include "scheduling/BatchCommands.h"
#include "scheduling/RunGuard.h"
#include "scheduling/SkedoForm2.h"

namespace zu {

using platform::TwipsToPixels;

namespace {

// The caption is also the state of Command4: its handler compares the text with this constant to
// tell a start from a stop.
const QString kRun = QStringLiteral("执行");
const QString kStop = QStringLiteral("停止");

std::function<void(QWidget*, const QPoint&)>& fullAutoOpener() {
  static std::function<void(QWidget*, const QPoint&)> open;
  return open;
}

void placeOn3(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// Emptying a box empties its text too.
void empty(QComboBox* box) {
  box->clear();
  box->setEditText(QString());
}

// Adding entries keeps the text the box shows.
void add(QComboBox* box, const QStringList& entries) {
  // Qt makes the first entry current when entries go into an empty box, which would overwrite the
  // edit text; it is saved here and put back below.
  const QString text = box->currentText();
  box->addItems(entries);
  box->setEditText(text);
}

// Entries read "1:" and the period's name, counted from 1. Combo4_Click finds the chosen period by
// comparing these whole strings, so both boxes must be filled from here.
QStringList periodEntries() {
  QStringList entries;
  for (int p = 0; p < M.Periods.size(); ++p)
    entries.append(QString::number(p + 1) + QStringLiteral(":") + M.Periods[p].名称);
  return entries;
}

// Reports a pass to the window while it still exists.
class FormReporter : public RunReporter {
 public:
  explicit FormReporter(SkedoForm3* f) : form_(f) {}
  void Status(const QString& text) override {
    if (!form_) return;
    form_->Label2->setText(text);
    form_->Label2->repaint();
  }
  void Log(const QString& line) override { lines_ << line; }
  // The result lines of the run, shown once it is over.
  void ShowResult() {
    // The lines are kept in the reporter and not in the window, so the result can still be shown
    // after the window is gone.
    if (!lines_.isEmpty()) ShowTip(lines_.join(QStringLiteral("\r\n")), -1);
    lines_.clear();
  }
  void ShowProgress(bool visible) override {
    if (!form_) return;
    form_->ProgressBar1->setVisible(visible);
    form_->Label2->setVisible(visible);
  }
  void Progress(int maximum, int value) override {
    if (!form_) return;
    form_->ProgressBar1->setMaximum(maximum);
    form_->ProgressBar1->setValue(value);
  }
  void Pump() override { QCoreApplication::processEvents(); }
  // StopRun is -1 once a stop was asked for and 0 otherwise; a window that no longer exists asks
  // for nothing.
  bool StopRequested() override { return form_ && form_->StopRun == -1; }

 private:
  QPointer<SkedoForm3> form_;
  QStringList lines_;
};

}  // namespace

SkedoForm3::SkedoForm3(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("SkedoForm3"));
  setWindowTitle(QStringLiteral("zu(交互模式)"));
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(TwipsToPixels(7365), TwipsToPixels(3855));

  Label1 = new QLabel(QStringLiteral("命令列表"), this);
  placeOn3(Label1, 120, 120, 2175, 255);
  List1 = new QListWidget(this);
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  placeOn3(List1, 120, 360, 2895, 2760);
  Label2 = new QLabel(this);
  placeOn3(Label2, 3240, 480, 3855, 255);
  Label2->hide();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  placeOn3(ProgressBar1, 3240, 960, 3975, 255);
  ProgressBar1->hide();
  Command1 = new QPushButton(QStringLiteral("全自动模式"), this);
  placeOn3(Command1, 3120, 1440, 1215, 375);

  // Each row names the member that receives the box, so creation and layout share one loop and the
  // members are set before load() uses them.
  const struct {
    QComboBox** box;
    const char* name;
    int left, top, width;
  } boxes[] = {{&Combo1, "Combo1", 3120, 1920, 1335}, {&Combo2, "Combo2", 4560, 1920, 1455},
               {&Combo3, "Combo3", 6000, 1920, 1215}, {&Combo8, "Combo8", 3120, 2400, 1215},
               {&Combo4, "Combo4", 4320, 2400, 1215}, {&Combo5, "Combo5", 5880, 2400, 1335},
               {&Combo6, "Combo6", 4320, 2760, 1215}, {&Combo7, "Combo7", 5880, 2760, 1335}};
  for (const auto& b : boxes) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(b.name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    placeOn3(box, b.left, b.top, b.width, 300);
    *b.box = box;
  }
  Combo2->hide();
  Combo3->hide();
  auto* to = new QLabel(QStringLiteral("到"), this);
  placeOn3(to, 5640, 2520, 375, 255);
  auto* ask = new QLabel(QStringLiteral("要求："), this);
  placeOn3(ask, 3720, 2880, 735, 255);
  CommandHelp = new QPushButton(QStringLiteral("帮助"), this);
  placeOn3(CommandHelp, 120, 3240, 1095, 375);
  Label5 = new QLabel(this);
  Label5->setAlignment(Qt::AlignCenter);
  placeOn3(Label5, 1200, 3360, 735, 255);
  CommandDoAll = new QPushButton(QStringLiteral("全部执行"), this);
  placeOn3(CommandDoAll, 1920, 3240, 1095, 375);
  SaveComm = new QPushButton(QStringLiteral("增加"), this);
  placeOn3(SaveComm, 3240, 3240, 1095, 375);
  Command3 = new QPushButton(QStringLiteral("删除"), this);
  placeOn3(Command3, 4440, 3240, 1095, 375);
  Command4 = new QPushButton(kRun, this);
  placeOn3(Command4, 5760, 3240, 1095, 375);

  // activated comes from the user's choice and not from setEditText or addItems. Filling boxes in
  // code thus triggers no handler, and setFields has to call the steps itself.
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
  connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  connect(SaveComm, &QPushButton::clicked, this, [this] { SaveComm_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(CommandDoAll, &QPushButton::clicked, this, [this] { CommandDoAll_Click(); });
  connect(CommandHelp, &QPushButton::clicked, this, [this] { CommandHelp_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  load();
}

QList<QComboBox*> SkedoForm3::Boxes() const {
  return {Combo1, Combo2, Combo3, Combo8, Combo4, Combo5, Combo6, Combo7};
}

// Eight texts give seven separators even when boxes are blank or hidden: 教师 alone becomes
// "教师|||||||". The position of a text is what tells its field, so the order of Boxes() must not
// change.
QString SkedoForm3::CommandText() const {
  QStringList texts;
  for (const QComboBox* box : Boxes()) texts.append(box->currentText());
  return texts.join(QStringLiteral("|"));
}

void SkedoForm3::load() {
  empty(Combo1);
  add(Combo1, {QStringLiteral("教师"), QStringLiteral("班级")});
  for (QComboBox* box : {Combo4, Combo5}) {
    empty(box);
    add(box, QStringList{QString()} + periodEntries());
  }
  empty(Combo6);
  add(Combo6, {QStringLiteral("必须排"), QStringLiteral("尽量排"), QStringLiteral("尽量不排"),
               QStringLiteral("不准排"), QString(), QStringLiteral("集中排"),
               QStringLiteral("分散排"), QStringLiteral("锁定"), QStringLiteral("解锁")});
  empty(Combo8);
  add(Combo8, QStringList{QString()} + M.日期名称);
  empty(Combo7);
  QStringList subjects{QStringLiteral("主科"), QStringLiteral("副科"), QString()};
  for (const GroupRecord& g : M.Groups)
    if (g.是否科目 != 0) subjects.append(g.名称);
  add(Combo7, subjects);
  // An empty stored list leaves List1 as it is; followSchool clears the box itself for that
  // reason.
  if (!M.批量命令.isEmpty()) {
    List1->clear();
    List1->addItems(CommandListOf(M.批量命令));
  }
  // The state that followSchool compares against to notice another timetable.
  keptList_ = M.批量命令;
  keptFile_ = M.CurrentFile;
}

// Another timetable was opened or made: its lists and its command list
// replace the old ones, so the old list is never kept over it.
void SkedoForm3::followSchool() {
  // A run keeps its lists until it is over; the next activation or edit catches up.
  if (SchedulingRunInProgress()) return;
  if (M.批量命令 == keptList_ && M.CurrentFile == keptFile_) return;
  // The texts are saved first because load() empties the boxes; they come back below with the
  // click steps, which fill the dependent lists from the new school.
  QStringList texts;
  for (const QComboBox* box : Boxes()) texts.append(box->currentText());
  load();
  List1->clear();
  List1->addItems(CommandListOf(M.批量命令));
  setFields(texts, true);
}

// Fields missing from a short list come back as empty strings, so an empty list blanks all the
// boxes.
void SkedoForm3::setFields(const QStringList& fields, bool clickSteps) {
  const QList<QComboBox*> boxes = Boxes();
  for (int i = 0; i < boxes.size(); ++i) {
    boxes[i]->setEditText(fields.value(i));
    // Each step runs right after its own field is set and before the next one: Combo1_Click
    // empties the second and third box, Combo2_Click the third, and would wipe texts written
    // earlier.
    if (clickSteps && i == 0) Combo1_Click();
    if (clickSteps && i == 1) Combo2_Click();
  }
}

void SkedoForm3::DoCommand(const QString& theCommand) {
  if (OnlySeparators(theCommand, true)) return;
  // Lists of the current school must be in place before the click steps pick from them.
  followSchool();
  setFields(BatchFields(theCommand), true);
}

void SkedoForm3::KeepCommandList() {
  QStringList entries;
  for (int i = 0; i < List1->count(); ++i) entries.append(List1->item(i)->text());
  M.批量命令 = CommandListText(entries);
  // Noted as our own change; otherwise followSchool would take it for another timetable and reload
  // everything.
  keptList_ = M.批量命令;
}

void SkedoForm3::Combo1_Click() {
  const QString kind = Combo1->currentText();
  // A blank kind leaves the dependent boxes as they are. Any text other than the two kinds still
  // resets them, but offers only the blank entry.
  if (kind.isEmpty()) return;
  empty(Combo2);
  Combo2->show();
  empty(Combo3);
  Combo3->hide();
  add(Combo2, {QString()});
  Combo3->setEditText(QString());
  if (kind == QStringLiteral("教师")) {
    QStringList names;
    for (const TeacherRecord& t : M.Teachers) names.append(t.姓名);
    add(Combo2, names);
    // The text is emptied before the box is hidden, since CommandText reads hidden boxes too.
    Combo7->setEditText(QString());
    Combo7->hide();
  } else if (kind == QStringLiteral("班级")) {
    QStringList names;
    for (const GradeRecord& g : M.Grades) names.append(g.名称);
    add(Combo2, names);
    Combo7->show();
  }
}

void SkedoForm3::Combo2_Click() {
  const QString grade = Combo2->currentText();
  if (grade.isEmpty()) return;
  empty(Combo3);
  add(Combo3, {QString()});
  if (Combo1->currentText() != QStringLiteral("教师")) Combo3->show();
  QStringList names;
  for (const ClassRecord& c : M.Classes)
    if (c.年级名 == grade) names.append(c.班名);
  add(Combo3, names);
}

// Offers as the end only periods from the chosen start on: with four periods and the third chosen,
// the entries are blank, 3 and 4. A start that matches no entry leaves only the blank one.
void SkedoForm3::Combo4_Click() {
  const QString first = Combo4->currentText();
  empty(Combo5);
  QStringList entries{QString()};
  bool from = false;
  for (const QString& e : periodEntries()) {
    from = from || e == first;
    if (from) entries.append(e);
  }
  add(Combo5, entries);
}

void SkedoForm3::List1_Click() {
  const QListWidgetItem* item = List1->currentItem();
  if (!item || !item->isSelected()) return;
  // Without the click steps only the eight texts change; entries and visibility of the boxes stay.
  setFields(BatchFields(item->text()), false);
}

void SkedoForm3::SaveComm_Click() {
  if (RefuseEditDuringRun()) return;
  followSchool();
  const QString command = CommandText();
  if (OnlySeparators(command, false)) return;
  // A "," would split the stored command, a "|" in a box shift its fields.
  bool carried = !command.contains(QLatin1Char(','));
  for (const QComboBox* box : Boxes()) carried = carried && !box->currentText().contains(u'|');
  if (!carried) {
    ShowTip(QStringLiteral("命令中的名称不能含有“|”或“,”。"), -1);
    return;
  }
  List1->addItem(command);
  KeepCommandList();
}

void SkedoForm3::Command3_Click() {
  if (RefuseEditDuringRun()) return;
  followSchool();
  const int row = List1->currentRow();
  const QListWidgetItem* item = List1->currentItem();
  if (item && item->isSelected()) {
    // takeItem hands the item over to the caller, who has to delete it.
    delete List1->takeItem(row);
    // Qt may make a neighbour current after the removal. Dropping the selection means that another
    // click on the button deletes nothing until a row is chosen again.
    List1->setCurrentRow(-1);
    List1->clearSelection();
    setFields({}, false);
  }
  KeepCommandList();
}

void SkedoForm3::Command4_Click() {
  // A visible bar means a pass is under way, perhaps one started by CommandDoAll_Click, which
  // leaves this caption alone. Setting the stop caption sends the click into the branch below.
  if (!ProgressBar1->isHidden()) Command4->setText(kStop);
  if (Command4->text() != kRun) {
    Command4->setText(kRun);
    // Only a request: the run reads it through StopRequested. This branch has to stand before
    // RefuseEditDuringRun, which would otherwise turn the stop click away.
    StopRun = -1;
    return;
  }
  if (RefuseEditDuringRun()) return;
  for (const QComboBox* box : Boxes())
    if (box->currentText().contains(u'|')) {
      ShowTip(QStringLiteral("命令中的名称不能含有“|”或“,”。"), -1);
      return;
    }
  Command4->setText(kStop);
  Command4->repaint();
  // Clears a stop left from an earlier run, which would end this one too.
  StopRun = 0;
  // Events are handled during the run, so the window may be destroyed, for instance together with
  // its owner; members are touched afterwards only if this pointer is still set.
  QPointer<SkedoForm3> self(this);
  FormReporter reporter(this);
  RunBatchCommands({CommandText()}, reporter);
  if (self) Command4->setText(kRun);
  reporter.ShowResult();
}

void SkedoForm3::CommandDoAll_Click() {
  if (RefuseEditDuringRun()) return;
  followSchool();
  StopRun = 0;
  QStringList entries;
  for (int i = 0; i < List1->count(); ++i) entries.append(List1->item(i)->text());
  QPointer<SkedoForm3> self(this);
  FormReporter reporter(this);
  // The index counts from 0, so the first of three commands shows "1/3". The copied pointer guards
  // the use of `this` inside the callback.
  RunBatchCommands(entries, reporter, [this, self](qsizetype i) {
    if (self) Label5->setText(QStringLiteral("%1/%2").arg(i + 1).arg(List1->count()));
  });
  if (self) Label5->setText(QString());
  reporter.ShowResult();
}

void SkedoForm3::CommandHelp_Click() {
  const QString crLf = QStringLiteral("\r\n");
  ShowTip(QStringLiteral("批量调课的操作方法：") + crLf +
              QStringLiteral("  1.选择准备调课的对象。2.选择相应的操作。3.单击\"执行\"按钮。") +
              crLf + crLf +
              QStringLiteral("  空白表示全部选中，如果要反复执行的，请单击\"增加\"按钮将命令加"
                             "入左边列表中。") +
              crLf +
              QStringLiteral("  此窗口中，可以成批的调整课表，如果发现调的时候效果不理想，可按F1"
                             "键参照帮助文件中的说明对课表进行设置。"),
          -1);
}

void SkedoForm3::Command1_Click() {
  if (!fullAutoOpener() || RefuseEditDuringRun()) return;
  // Both values are taken while the window is certain to exist; close() hands it over for
  // deletion.
  const QPoint at = pos();
  QWidget* owner = parentWidget();
  close();
  fullAutoOpener()(owner, at);
}

void SkedoForm3::closeEvent(QCloseEvent* event) {
  if (RefuseEditDuringRun()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void SkedoForm3::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Coming back to the window is the moment when another file may have been opened elsewhere, so
  // the check is made on activation and not on its loss.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) followSchool();
}

SkedoForm3* ShowSkedoForm3(QWidget* owner) {
  static QPointer<SkedoForm3> window;
  const bool fresh = !window;
  if (fresh) window = new SkedoForm3(owner);
  window->show();
  if (fresh) {
    // Without an owner the primary screen is used, and without a screen an empty rectangle, so the
    // window is placed in each case.
    const QRect around = owner ? owner->frameGeometry()
                         : QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect();
    window->move(around.center() - window->rect().center());
  }
  window->raise();
  window->activateWindow();
  return window;
}

void SkedoForm3DoCommand(QWidget* owner, const QString& theCommand) {
  // Tested before the window is shown, because DoCommand makes the same test only once it is open.
  if (OnlySeparators(theCommand, true)) return;
  ShowSkedoForm3(owner)->DoCommand(theCommand);
}

void SetFullAutoWindowOpener(std::function<void(QWidget*, const QPoint&)> open) {
  fullAutoOpener() = std::move(open);
}

// Until this has been called, the mode buttons of both windows do nothing. The move comes after
// the show function, so the old window's corner wins over the centring; a window that was already
// open is moved too.
void LinkSchedulingWindows() {
  SetInteractiveWindowOpener([](QWidget* owner, const QPoint& at) {
    if (SkedoForm3* w = ShowSkedoForm3(owner)) w->move(at);
  });
  SetFullAutoWindowOpener([](QWidget* owner, const QPoint& at) {
    if (SkedoForm2* w = ShowSkedoForm2(owner)) w->move(at);
  });
}

}  // namespace zu
