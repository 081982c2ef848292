/*
 * Gives the dialogs their common frame, controls and window handling. Dialogs placed by twips can
 * pass FixedDialog a size, while laid-out ones build rows with Button and AddButtons and finish
 * with EndWithButtons, which lets the layout fix the size. The one piece of shared state is the
 * remembered main window: openers store it through RememberMainWindow, and MainWindowOwner later
 * hands it to dialogs opened without an owner.
 */
#include "dialogs/DialogKit.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zu::dialogkit {
namespace {

QPointer<QWidget> g_mainWindow;

}  // namespace

void FixedDialog(QDialog* d, const QString& caption, int w, int h) {
  d->setWindowTitle(caption);
  // This replaces the whole set of flags, so the title bar and close box have to be named again
  // along with the fixed frame. Qt hides a widget whose flags change, so it belongs before the
  // first show.
  d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint);
  if (w > 0) d->setFixedSize(Twips(0, 0, w, h).size());
}

void Present(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

void AfterShown(QWidget* w, std::function<void()> f) { QTimer::singleShot(0, w, std::move(f)); }

void RememberMainWindow(QWidget* owner) {
  if (owner) g_mainWindow = owner;
}

QWidget* MainWindowOwner(QWidget* fallback) {
  // The guarded pointer reads null once the window is destroyed, and the search through the
  // top-level windows takes over.
  if (g_mainWindow) return g_mainWindow;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return fallback;
}

QPushButton* Button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter would then
  // press one.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QVBoxLayout* StepArrows(QPushButton*& up, QPushButton*& down) {
  up = Button(QStringLiteral("↑"));
  down = Button(QStringLiteral("↓"));
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (QPushButton* b : {up, down}) {
    // 375 by 220 twips at 15 twips a pixel, plus a few pixels: 25 + 4 = 29 wide and 14 + 2 = 16
    // high.
    b->setFixedSize(375 / 15 + 4, 220 / 15 + 2);
    arrows->addWidget(b);
  }
  return arrows;
}

QList<QPushButton*> AddButtons(QBoxLayout* row, const QStringList& texts) {
  QList<QPushButton*> made;
  for (const QString& text : texts) made.append(Button(text));
  for (QPushButton* b : made) row->addWidget(b);
  return made;
}

QList<QPushButton*> EndWithButtons(QBoxLayout* root, const QStringList& texts) {
  root->addWidget(EtchedLine());
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  const QList<QPushButton*> made = AddButtons(bottom, texts);
  root->addLayout(bottom);
  // The dialog follows the layout's size hint and cannot be resized by the user.
  root->setSizeConstraint(QLayout::SetFixedSize);
  return made;
}

QTableWidget* ReportList(const QStringList& columns, QWidget* parent) {
  auto* list = new QTableWidget(0, int(columns.size()), parent);
  list->setObjectName(QStringLiteral("ListView1"));
  list->setHorizontalHeaderLabels(columns);
  list->verticalHeader()->setVisible(false);
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setShowGrid(true);
  list->setWordWrap(false);
  list->horizontalHeader()->setHighlightSections(false);
  list->horizontalHeader()->setStretchLastSection(true);
  return list;
}

int AddReportRow(QTableWidget* list, const QStringList& texts) {
  const int row = list->rowCount();
  list->insertRow(row);
  for (int c = 0; c < texts.size() && c < list->columnCount(); ++c) {
    auto* item = new QTableWidgetItem(texts[c]);
    if (c == 0) item->setIcon(list->style()->standardIcon(QStyle::SP_FileIcon));
    list->setItem(row, c, item);
  }
  return row;
}

int SelectedRow(QTableWidget* list) {
  const QList<QTableWidgetItem*> items = list->selectedItems();
  // The order of selectedItems is not relied on: the smallest row number wins.
  int row = -1;
  for (const QTableWidgetItem* it : items)
    if (row < 0 || it->row() < row) row = it->row();
  return row;
}

QListWidget* ColumnList(QWidget* parent) {
  auto* l = new QListWidget(parent);
  l->setFlow(QListView::TopToBottom);
  l->setWrapping(true);
  l->setResizeMode(QListView::Adjust);
  return l;
}

QFrame* EtchedLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QFont NameFont(QFont base) {
  base.setBold(true);
  base.setPointSize(12);
  return base;
}

void NameBox(QLineEdit* box) {
  box->setFont(NameFont(box->font()));
  box->setStyleSheet(QStringLiteral("color: blue"));
}

}  // namespace zu::dialogkit
