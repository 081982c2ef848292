#include "dialogs/InstallClassDialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "dialogs/NewBan.h"
#include "dialogs/SetBan.h"
#include "dialogs/SetClassRom.h"
#include "dialogs/SetLj.h"
#include "mainwindow/Registry.h"

namespace zu {
namespace {

QPointer<QWidget> g_mainWindow;
ClassPaneLookup g_panes;

}  // namespace

void InstallClassDialogs() {
  InstallWindow(LinkedWindow::SetLj, [](const WindowArgs& a) {
    classdlg::RememberMainWindow(a.owner);
    ShowSetLj(a.owner, a.index);
  });
  InstallWindow(LinkedWindow::NewBan, [](const WindowArgs& a) {
    classdlg::RememberMainWindow(a.owner);
    ShowNewBan(a.owner, a.text.value_or(NewBanGrade()));
  });
  InstallWindow(LinkedWindow::SetClassRom, [](const WindowArgs& a) {
    classdlg::RememberMainWindow(a.owner);
    ShowSetClassRom(a.owner, a.index);
  });
  InstallWindow(LinkedWindow::SetBan, [](const WindowArgs& a) {
    classdlg::RememberMainWindow(a.owner);
    ShowSetBan(a.owner, a.index);
  });
}

void OpenClassDialogFromWizard() { ShowSetBan(classdlg::MainWindowOwner()); }

void SetClassPaneLookup(ClassPaneLookup lookup) { g_panes = std::move(lookup); }

TimetablePane* ClassPane(PaneSlot slot) { return g_panes ? g_panes(slot) : nullptr; }

namespace classdlg {

void RememberMainWindow(QWidget* owner) {
  if (owner) g_mainWindow = owner;
}

QWidget* MainWindowOwner(QWidget* fallback) {
  if (g_mainWindow) return g_mainWindow;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return fallback;
}

QPushButton* Button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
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
  int row = -1;
  for (const QTableWidgetItem* it : items)
    if (row < 0 || it->row() < row) row = it->row();
  return row;
}

}  // namespace classdlg
}  // namespace zu
