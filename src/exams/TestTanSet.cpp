/*
 * Edits a slot text of the form time|grade|subject|time|… as one time box and a column of widget
 * rows, one row for each triple. Load splits the text and hands the triples to addRow, the buttons
 * add and remove rows, and accept joins what they hold into outStr. Row 0 is made once and then
 * kept: when no row is wanted it is hidden with an empty grade, and that state tells addRow to
 * take it before creating another. A row's place follows from its index, so fitHeight has to run
 * after the number of rows changes.
 */
#include "exams/TestTanSet.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "exams/ExamPlan.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/School.h"

namespace zu {
namespace {

// Twips to pixels at 96 dpi (1440 / 96 = 15). The division drops the remainder: 1000 twips give 66
// pixels.
int tanPx(int twips) { return twips / 15; }

// With w left at 0 the label is only moved and keeps its size; h counts only together with a
// width.
QLabel* tanLabel(QWidget* parent, const QString& text, int x, int y, int w = 0, int h = 0) {
  auto* l = new QLabel(text, parent);
  if (w)
    l->setGeometry(tanPx(x), tanPx(y), tanPx(w), tanPx(h));
  else
    l->move(tanPx(x), tanPx(y));
  return l;
}

// The casts give the list one element type, since the four pointers differ in class.
void setRowVisible(const TestTanSet::Row& r, bool on) {
  for (QWidget* w : {static_cast<QWidget*>(r.grade), static_cast<QWidget*>(r.subject),
                     static_cast<QWidget*>(r.time), static_cast<QWidget*>(r.remove)})
    w->setVisible(on);
}

}  // namespace

TestTanSet::TestTanSet(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("设置一堂考试"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  tanLabel(this, QStringLiteral("考试默认时间:"), 480, 120);
  time_ = new QLineEdit(this);
  time_->setGeometry(tanPx(1920), tanPx(120), tanPx(3135), tanPx(270) + 2);
  help_ = new QPushButton(QStringLiteral("帮助"), this);
  help_->setGeometry(tanPx(1920), tanPx(600), tanPx(975), tanPx(255) + 4);
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(tanPx(3000), tanPx(600), tanPx(975), tanPx(255) + 4);
  add_ = new QPushButton(QStringLiteral("增加"), this);
  add_->setGeometry(tanPx(4080), tanPx(600), tanPx(975), tanPx(255) + 4);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(tanPx(120), tanPx(1080), tanPx(5040), 2);
  const QString captions[3] = {QStringLiteral("年级"), QStringLiteral("学科"),
                               QStringLiteral("自定义时间")};
  // The captions start at 120, 1440 and 2880 twips; the third is pushed 120 further right than the
  // even step of 1320.
  for (int i = 0; i < 3; ++i)
    tanLabel(this, captions[i], 120 + 1320 * i + (i == 2 ? 120 : 0), 1200, 1095, 255)
        ->setAlignment(Qt::AlignCenter);
  connect(help_, &QPushButton::clicked, this, [] {
    ShowTip(QStringLiteral("由于每一堂课考试，各年级的考试内容可能不同，请在这里设置各年级考试学"
                           "科，并且可以自定义考试的时间，如果自定义时间为空，则会使用考试默认时"
                           "间。"),
            -1);
  });
  connect(ok_, &QPushButton::clicked, this, &TestTanSet::accept);
  connect(add_, &QPushButton::clicked, this, [this] { addRow(QString(), QString(), QString()); });
  // Creates row 0 and sets the first height, so addRow can rely on rows_[0] from here on.
  Load(QString());
}

// Appends a row without position or entries; addRow fills and places it. The click handler keeps
// the button's pointer, not an index, because a row's index can't be known when the click comes.
void TestTanSet::newRow() {
  Row r{new QComboBox(this), new QComboBox(this), new QLineEdit(this), nullptr};
  r.remove = new QPushButton(QStringLiteral("删除"), this);
  r.grade->setEditable(true);
  r.subject->setEditable(true);
  connect(r.remove, &QPushButton::clicked, this, [this, b = r.remove] { removeRow(b); });
  rows_.push_back(r);
}

void TestTanSet::Load(const QString& theText) {
  // Set before anything is edited, so closing the dialog without accept leaves the given text as
  // the result.
  outStr = theText;
  while (rows_.size() > 1) {
    const Row r = rows_.back();
    delete r.grade;
    delete r.subject;
    delete r.time;
    delete r.remove;
    rows_.pop_back();
  }
  if (rows_.empty()) newRow();
  // This reference must not be used once addRow has run: newRow may reallocate rows_.
  Row& r0 = rows_[0];
  setRowVisible(r0, false);
  // An empty grade on a hidden row is the mark addRow tests, so the first triple lands in row 0
  // and not in a second row.
  r0.grade->clear();
  r0.grade->setEditText(QString());
  const QStringList parts = theText.isEmpty() ? QStringList() : theText.split(u'|');
  time_->setText(parts.value(0));
  // Part 0 is the time and triples start at 1. "8:00|高一|语文|" splits into 4 parts, so i = 1 passes
  // (3 < 4) and gives one row with an empty custom time. A tail of fewer than three parts is
  // dropped, and so is a triple whose three fields are empty.
  for (qsizetype i = 1; i + 2 < parts.size(); i += 3)
    if (!(parts[i] + parts[i + 1] + parts[i + 2]).isEmpty())
      addRow(parts[i], parts[i + 1], parts[i + 2]);
  fitHeight();
}

void TestTanSet::ShowInput(const QString& theText) {
  Load(theText);
  exec();
}

// isVisibleTo asks whether the row would show once the dialog does, so the count is also right
// before exec, when isVisible would be false for all rows.
int TestTanSet::VisibleRows() const {
  int n = 0;
  for (const Row& r : rows_) n += r.grade->isVisibleTo(this) ? 1 : 0;
  return n;
}

void TestTanSet::addRow(const QString& grade, const QString& subject, const QString& time) {
  // Both conditions are needed: a visible row with an empty grade is one the user has yet to fill
  // in and must not be taken over.
  const bool reuseFirst =
      rows_[0].grade->currentText().isEmpty() && !rows_[0].grade->isVisibleTo(this);
  if (!reuseFirst) {
    newRow();
  }
  const int index = reuseFirst ? 0 : int(rows_.size()) - 1;
  // Taken only after newRow, whose push_back can move the rows.
  Row& r = rows_[index];
  r.grade->clear();
  r.subject->clear();
  r.time->clear();
  r.grade->addItem(k所有年级);
  for (const GradeRecord& g : M.Grades) r.grade->addItem(g.名称);
  for (const GroupRecord& g : M.Groups)
    if (g.是否科目 != 0) r.subject->addItem(g.名称);
  // Must follow the addItem calls: the first item added to an empty combo box becomes its current
  // text, so a blank row would otherwise read as k所有年级. Names that are not in the list are kept,
  // as both boxes are editable.
  r.grade->setEditText(grade);
  r.subject->setEditText(subject);
  r.time->setText(time);
  const int y = 1440 + 330 * index;
  r.grade->setGeometry(tanPx(120), tanPx(y), tanPx(1335), tanPx(300));
  r.subject->setGeometry(tanPx(1440), tanPx(y), tanPx(1215), tanPx(300));
  r.time->setGeometry(tanPx(2640), tanPx(y), tanPx(1455), tanPx(270) + 2);
  r.remove->setGeometry(tanPx(4200), tanPx(y), tanPx(855), tanPx(255) + 4);
  // A child made while its dialog is already on screen stays hidden until it is shown explicitly.
  setRowVisible(r, true);
  fitHeight();
}

// Moves the texts up by one row and drops the last row's widgets, so the remaining rows need no
// new geometry. Removing row 0 of three copies row 1 into 0 and row 2 into 1, then discards row 2.
// A button that belongs to no row changes nothing.
void TestTanSet::removeRow(QPushButton* sender) {
  size_t at = 0;
  while (at < rows_.size() && rows_[at].remove != sender) ++at;
  if (at == rows_.size()) return;
  for (size_t j = at; j + 1 < rows_.size(); ++j) {
    rows_[j].grade->setEditText(rows_[j + 1].grade->currentText());
    rows_[j].subject->setEditText(rows_[j + 1].subject->currentText());
    rows_[j].time->setText(rows_[j + 1].time->text());
  }
  Row& last = rows_.back();
  last.grade->setEditText(QString());
  last.subject->setEditText(QString());
  last.time->clear();
  // The only row is hidden and not deleted; with its grade now empty, the next addRow takes it
  // again.
  if (rows_.size() == 1) {
    setRowVisible(last, false);
  } else {
    // Its button may be the one being clicked: delete after the click.
    setRowVisible(last, false);
    for (QWidget* w : {static_cast<QWidget*>(last.grade), static_cast<QWidget*>(last.subject),
                       static_cast<QWidget*>(last.time), static_cast<QWidget*>(last.remove)})
      w->deleteLater();
    rows_.pop_back();
  }
  fitHeight();
}

// One visible row gives 1440 + 1000 = 2440 twips or 162 pixels, three give 3100 or 206; with row 0
// hidden it is 1980 or 132.
void TestTanSet::fitHeight() {
  const int lastY = 1440 + 330 * (int(rows_.size()) - 1);
  // Before any row shows, the dialog keeps its design height.
  const int twips = VisibleRows() == 0 && rows_.size() == 1 ? 1980 : lastY + 1000;
  setFixedSize(tanPx(5205), tanPx(twips));
}

// Writes the form that Load reads: time "8:00" and a row 高一, 语文 without custom time give
// "8:00|高一|语文|". Rows with three empty fields are left out. If a field contains "|", the message
// appears, outStr stays as it was and the dialog remains open for correction.
void TestTanSet::accept() {
  QString text = time_->text();
  bool separator = text.contains(u'|');
  for (const Row& r : rows_) {
    const QString g = r.grade->currentText(), s = r.subject->currentText(), t = r.time->text();
    if ((g + s + t).isEmpty()) continue;
    separator = separator || g.contains(u'|') || s.contains(u'|') || t.contains(u'|');
    text += u'|' + g + u'|' + s + u'|' + t;
  }
  // A "|" would split its field when the slot text is read back.
  if (separator) {
    UI().MessageBox(kSeparatorInText, MsgButtons::Ok);
    return;
  }
  outStr = text;
  QDialog::accept();
}

}  // namespace zu
