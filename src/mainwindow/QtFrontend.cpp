/*
 * Carries out the logic's frontend requests with real Qt windows. Tree and timetable calls are
 * forwarded to the main window, which is created on first need, while boxes, prompts and file
 * dialogs open over owner_. Windows that others may destroy are held through QPointer, so a closed
 * one reads as null instead of dangling.
 */
#include "mainwindow/QtFrontend.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "mainwindow/HelpForm.h"
#include "mainwindow/InputForm.h"
#include "mainwindow/KbMain.h"
#include "mainwindow/PopupTimetables.h"
#include "platform/MessageBoxes.h"

namespace zu {

// Defined here, where KbMain is a complete type, because the unique_ptr member cannot delete a
// type that is only forward-declared in the header.
QtFrontend::QtFrontend() = default;
QtFrontend::~QtFrontend() = default;

void QtFrontend::SetOwner(QWidget* owner) {
  owner_ = owner;
  // Any other widget, or null, changes only the parent of the dialogs; tree calls keep going to
  // the earlier main window.
  if (auto* w = qobject_cast<KbMain*>(owner)) main_ = w;
}

// Const callers such as TreeNodeKeys may also be the first to need the window, which is why the
// members set here are mutable. A window built here belongs to ownMain_, one given to SetOwner
// does not, and an owner already set is kept as the dialogs' parent.
KbMain* QtFrontend::MainWindow() const {
  if (!main_) {
    ownMain_ = std::make_unique<KbMain>();
    main_ = ownMain_.get();
    if (!owner_) owner_ = main_.data();
  }
  return main_;
}

QString QtFrontend::Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                                 const QString& thisKey) {
  return MainWindow()->Treeview1Add(InTxt, Act, FatherKey, thisKey);
}
qint16 QtFrontend::TreeView1Rename(const QString& InTxt, const QString& Act,
                                   const QString& NewName) {
  return MainWindow()->TreeView1Rename(InTxt, Act, NewName);
}
qint16 QtFrontend::TreeView1Remove(const QString& InTxt, const QString& Act) {
  return MainWindow()->TreeView1Remove(InTxt, Act);
}
void QtFrontend::Treeview1GpChange(qint16 t) { MainWindow()->Treeview1GpChange(t); }
void QtFrontend::WriteTreeview1() { MainWindow()->WriteTreeview1(); }
void QtFrontend::TreeAddNode(const QString& parentKey, const QString& key, const QString& text,
                             int image) {
  MainWindow()->TreeAddNode(parentKey, key, text, image);
}
QStringList QtFrontend::TreeNodeKeys() const { return MainWindow()->TreeNodeKeys(); }
QString QtFrontend::TreeNodeText(const QString& key) const {
  return MainWindow()->TreeNodeText(key);
}
void QtFrontend::TreeSetNode(const QString& key, const QString& newKey, const QString& newText) {
  MainWindow()->TreeSetNode(key, newKey, newText);
}
void QtFrontend::reWriteKB() { MainWindow()->reWriteKB(); }
// Reaches the pop-up windows only, and does not cause a main window to be created.
void QtFrontend::RefreshTimetableViews() { RefreshPopupTimetables(); }

MsgAnswer QtFrontend::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  return platform::ShowMessageBox(owner_, text, buttons, icon);
}

void QtFrontend::Notice(const QString& text) {
  // No event loop of its own: a run that let this event through goes on.
  if (!notice_) {
    notice_ = new QMessageBox(owner_ ? owner_.data() : QApplication::activeWindow());
    // Closing the box deletes it and so clears notice_, and the next notice builds a new one.
    // While it is still open, a further notice replaces its text.
    notice_->setAttribute(Qt::WA_DeleteOnClose);
    notice_->setWindowModality(Qt::NonModal);
    notice_->setWindowTitle(QApplication::applicationDisplayName());
    notice_->setTextFormat(Qt::PlainText);
    notice_->setStandardButtons(QMessageBox::Ok);
  }
  notice_->setText(text);
  notice_->show();
  notice_->raise();
  notice_->activateWindow();
}

namespace {

class HelpBubble final : public TipBubble {
 public:
  explicit HelpBubble(HelpForm* form) : form_(form) {}
  void Close() override {
    if (form_) form_->close();
  }

 private:
  // Turns null when the form is destroyed, so a tip closed after that does nothing.
  QPointer<HelpForm> form_;
};

}  // namespace

Tip QtFrontend::OpenTip(const QString& text, int seconds) {
  return std::make_shared<HelpBubble>(HelpForm::Open(owner_, text, qint16(seconds)));
}

QString QtFrontend::AskInput(const QString& caption, const QString& choices, const QString& def) {
  InputForm::ShowForm(owner_, caption, choices, def);
  // The answer comes back through a static member, so it must be read before another InputForm is
  // shown.
  return InputForm::outStr;
}

QString QtFrontend::InputBox(const QString& prompt, const QString& def, const QString& title) {
  bool ok = false;
  const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
  const QString s = QInputDialog::getText(owner_, caption, prompt, QLineEdit::Normal, def, &ok);
  // Cancelling gives a null string, which isEmpty cannot tell from an empty entry confirmed with
  // OK.
  return ok ? s : QString();
}

// Appends a second pair of parentheses in Qt's syntax and leaves the original text in front for
// the user to see. "Data (*.xml;*.txt)" becomes "Data (*.xml;*.txt) (*.xml *.txt)", and "All
// (*.*)" becomes "All (*.*) (*)". An entry that does not end in parentheses passes through
// unchanged.
QString QtDialogFilter(const QString& filter) {
  // Qt matches by the last parentheses and hides them: "*.*" stands for
  // every file, names without a dot included, and ";" parts are patterns.
  QStringList out;
  for (const QString& f : filter.split(QStringLiteral(";;"))) {
    const qsizetype open = f.lastIndexOf(u'(');
    if (open < 0 || !f.endsWith(u')')) {
      out.append(f);
      continue;
    }
    QStringList patterns = f.mid(open + 1, f.size() - open - 2).split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == u"*.*") p = QStringLiteral("*");
    out.append(f + QStringLiteral(" (") + patterns.join(u' ') + u')');
  }
  return out.join(QStringLiteral(";;"));
}

QString QtFrontend::OpenFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  return QFileDialog::getOpenFileName(owner_, caption, folder, QtDialogFilter(filter), nullptr,
                                      QFileDialog::HideNameFilterDetails);
}

QString QtFrontend::SaveFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  // The dialog returns the name of an existing file without asking, so a question about
  // overwriting is left to the caller.
  return QFileDialog::getSaveFileName(
      owner_, caption, folder, QtDialogFilter(filter), nullptr,
      QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
}

// Pending input and timers are handled inside this call, so state may have changed when the caller
// resumes.
void QtFrontend::DoEvents() { QCoreApplication::processEvents(); }

void QtFrontend::ShowMainWindow() { MainWindow()->ShowAndRepaint(); }

void QtFrontend::OpenXmlFile(const QString& kbFile) { MainWindow()->OpenXmlFile(kbFile); }

}  // namespace zu
