/*
 * Carries out the window's desktop requests with the platform message box, Qt's file dialog and
 * the browser; DesktopFrontend stays private here and is reached through MakeDesktopFrontend.
 */
#include "division/DivvoFrontend.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "platform/MessageBoxes.h"

namespace divvo {

namespace {

class DesktopFrontend : public DivvoFrontend {
 public:
  void MessageBox(QWidget* parent, const QString& text) override {
    platform::ShowMessageBox(parent, text, platform::MsgButtons::Ok);
  }

  bool OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                    const QStringList& filters, QString* path) override {
    QFileDialog dlg(parent, caption, folder);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(filters);
    if (!filters.isEmpty()) dlg.selectNameFilter(filters.first());
    // Cleared before the dialog runs, so a cancel cannot leave the caller's old text behind. A
    // cancel still returns true.
    path->clear();
    if (dlg.exec() == QDialog::Accepted) *path = dlg.selectedFiles().value(0);
    return true;
  }

  void OpenWebAddress(const QString& address) override {
    // The comparison minds letter case, and an address with another scheme or none is ignored
    // without a message.
    if (address.startsWith(QLatin1String("http://")) ||
        address.startsWith(QLatin1String("https://")))
      QDesktopServices::openUrl(QUrl(address));
  }
};

}  // namespace

std::unique_ptr<DivvoFrontend> MakeDesktopFrontend() { return std::make_unique<DesktopFrontend>(); }

}  // namespace divvo
