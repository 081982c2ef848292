#include "mainwindow/QtFrontend.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/MessageBoxes.h"
#include "platform/TextConv.h"

namespace zu {

// The object tree arrives with the main window's tree; until then the tree
// calls have nothing to keep in step.
QString QtFrontend::Treeview1Add(const QString&, const QString&,
                                 const QString&, const QString&) {
  return QString();
}
qint16 QtFrontend::TreeView1Rename(const QString&, const QString&,
                                   const QString&) {
  return 0;
}
qint16 QtFrontend::TreeView1Remove(const QString&, const QString&) { return 0; }
void QtFrontend::Treeview1GpChange(qint16) {}
void QtFrontend::WriteTreeview1() {}
void QtFrontend::TreeAddNode(const QString&, const QString&, const QString&,
                             int) {}
QStringList QtFrontend::TreeNodeKeys() const { return {}; }
QString QtFrontend::TreeNodeText(const QString&) const { return QString(); }
void QtFrontend::TreeSetNode(const QString&, const QString&, const QString&) {}
void QtFrontend::reWriteKB() {}
void QtFrontend::RefreshTimetableViews() {}

MsgAnswer QtFrontend::MessageBox(const QString& text, MsgButtons buttons,
                                 MsgIcon icon) {
  return platform::ShowMessageBox(owner_, text, buttons, icon);
}

void QtFrontend::ShowTip(const QString& text, int seconds) {
  auto* box = new QMessageBox(QMessageBox::Information,
                              QApplication::applicationDisplayName(), text,
                              QMessageBox::Ok, owner_);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  if (seconds > 0) QTimer::singleShot(seconds * 1000, box, &QWidget::close);
  box->show();
}

QString QtFrontend::AskInput(const QString& caption, const QString& choices,
                             const QString& def) {
  QStringList items;
  for (const QString& s : conv::Split(choices, QStringLiteral("|")))
    if (!s.isEmpty()) items.append(s);
  bool ok = false;
  QInputDialog dlg(owner_);
  dlg.setWindowTitle(caption);
  dlg.setLabelText(caption);
  dlg.setComboBoxItems(items);
  dlg.setComboBoxEditable(true);
  dlg.setTextValue(def);
  ok = dlg.exec() == QDialog::Accepted;
  return ok ? dlg.textValue() : QString();
}

QString QtFrontend::InputBox(const QString& prompt, const QString& def) {
  bool ok = false;
  const QString s =
      QInputDialog::getText(owner_, QApplication::applicationDisplayName(),
                            prompt, QLineEdit::Normal, def, &ok);
  return ok ? s : QString();
}

QString QtFrontend::OpenFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  return QFileDialog::getOpenFileName(owner_, caption, folder, filter);
}

QString QtFrontend::SaveFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  return QFileDialog::getSaveFileName(owner_, caption, folder, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void QtFrontend::DoEvents() { QCoreApplication::processEvents(); }

void QtFrontend::ShowMainWindow() {
  if (!owner_) return;
  owner_->showMaximized();
  owner_->repaint();
}

// Opening files arrives with the file window.
void QtFrontend::OpenXmlFile(const QString&) {}

}  // namespace zu
