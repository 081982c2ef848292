#pragma once
// What the class-division window asks of the desktop: message boxes, the
// open-file dialog and the browser. Tests put a scripted double in its place.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace divvo {

class DivvoFrontend {
 public:
  virtual ~DivvoFrontend() = default;
  // A box with an OK button and the program's title as caption.
  virtual void MessageBox(QWidget* parent, const QString& text) = 0;
  // Asks for an existing file; `path` is left empty when the user cancels.
  // False when the dialog could not be shown.
  virtual bool OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QStringList& filters, QString* path) = 0;
  // Opens a web address in the browser (http:// and https:// only).
  virtual void OpenWebAddress(const QString& address) = 0;
};

// The real desktop.
std::unique_ptr<DivvoFrontend> MakeDesktopFrontend();

}  // namespace divvo
