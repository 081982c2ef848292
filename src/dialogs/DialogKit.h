#pragma once
// What the dialogs share: places given in twips, the fixed dialog frame,
// the one instance shown modal or modeless, the main window as owner, and
// the few controls they all make alike.

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/PlatformFacts.h"

class QBoxLayout;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace zu::dialogkit {

// A control's place given in twips.
inline QRect Twips(int left, int top, int width, int height) {
  using platform::TwipsToPixels;
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

template <class W>
W* Placed(W* w, int left, int top, int width, int height) {
  w->setGeometry(Twips(left, top, width, height));
  return w;
}

// Fixed single border, no minimise or maximise box, of `w` × `h` twips
// (the size is left alone when `w` is 0).
void FixedDialog(QDialog* d, const QString& caption, int w, int h);

// Shows `w`, raised and active.
void Present(QWidget* w);

// Runs `f` once the showing of `w` (raise and activation included) is done,
// so that a window `f` opens, such as a tip, stands above `w`. Nothing runs
// when `w` is gone by then.
void AfterShown(QWidget* w, std::function<void()> f);

// Shows the one instance in `dialog`, made for `owner` when missing and
// otherwise loaded afresh by `reload` (another window may have changed the
// model meanwhile; unapplied boxes are dropped, as by the close box). A
// modal showing takes over an instance that is open modeless.
template <class D, class Reload>
void ShowSingle(QPointer<D>& dialog, QWidget* owner, bool modal, Reload reload) {
  if (dialog && modal && dialog->isVisible()) dialog->hide();
  if (dialog && dialog->parentWidget() != owner) dialog->setParent(owner, dialog->windowFlags());
  if (!dialog)
    dialog = new D(owner);
  else
    reload(*dialog);
  if (modal) {
    dialog->exec();
    return;
  }
  Present(dialog);
}

// The main window, as the owner of the modeless dialogs: the one the last
// opener named, else the program's main window, else `fallback`.
QWidget* MainWindowOwner(QWidget* fallback = nullptr);
void RememberMainWindow(QWidget* owner);

// A button that Enter in a text box does not press.
QPushButton* Button(const QString& text, QWidget* parent = nullptr);
// The ↑ / ↓ Button()s beside the name box of a laid-out dialog, stacked
// without spacing.
QVBoxLayout* StepArrows(QPushButton*& up, QPushButton*& down);

// Button()s of `texts`, added to `row` in order.
QList<QPushButton*> AddButtons(QBoxLayout* row, const QStringList& texts);
// Ends a laid-out dialog: a sunken line, then Button()s of `texts` at the
// right; the dialog keeps the size its layout asks for.
QList<QPushButton*> EndWithButtons(QBoxLayout* root, const QStringList& texts);

// A read-only report list with grid lines and whole-row selection.
QTableWidget* ReportList(const QStringList& columns, QWidget* parent = nullptr);
// Appends a row; the first cell carries the list's picture.
int AddReportRow(QTableWidget* list, const QStringList& texts);
// The row of the first selected item, -1 when none is selected.
int SelectedRow(QTableWidget* list);

// A list filled top to bottom, then column by column.
QListWidget* ColumnList(QWidget* parent);

// A sunken horizontal line.
QFrame* EtchedLine(QWidget* parent = nullptr);

// `base` made bold at 12 points, as the name boxes show their name.
QFont NameFont(QFont base);
// The name box of a dialog: bold, 12 points, blue.
void NameBox(QLineEdit* box);

}  // namespace zu::dialogkit
