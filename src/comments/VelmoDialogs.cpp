/*
 * Answers the program's prompts with real Qt dialogs and the browser, and offers helpers for
 * window geometry and line ends. Boxes and file dialogs take the active window as parent, which
 * may be null. Message passes its text through ToWidgetText, and OpenUrl asks IsWebAddress before
 * anything reaches the desktop.
 */
#include "comments/VelmoDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QScreen>
#include <QUrl>

#include "platform/MessageBoxes.h"
#include "platform/PlatformFacts.h"

namespace velmo {

void WidgetPrompts::Message(const QString& text) {
  platform::ShowMessageBox(QApplication::activeWindow(), ToWidgetText(text),
                           platform::MsgButtons::Ok);
}

QString WidgetPrompts::OpenFileName(const QString& caption, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString WidgetPrompts::SaveFileName(const QString& caption, const QString& folder,
                                    const QString& filter) {
  // The dialog does not ask before an existing file is chosen, so that question is left to the
  // caller.
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter,
                                      nullptr, QFileDialog::DontConfirmOverwrite);
}

void WidgetPrompts::OpenUrl(const QString& url) {
  if (IsWebAddress(url)) QDesktopServices::openUrl(QUrl(url));
}

bool IsWebAddress(const QString& url) {
  const QUrl u(url.trimmed(), QUrl::StrictMode);
  return u.isValid() && !u.host().isEmpty() && (u.scheme() == u"http" || u.scheme() == u"https");
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  using platform::TwipsToPixels;
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

void FixClientTwips(QWidget* w, int width, int height) {
  w->setFixedSize(platform::TwipsToPixels(width), platform::TwipsToPixels(height));
}

void CentreOn(QWidget* w, QWidget* owner) {
  QRect area = owner && owner->isVisible()
                   ? owner->frameGeometry()
                   : (w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1024, 768));
  // Uses the current size, so the window must have its final size before the call. On a free area
  // of 1920 by 1040 at the origin the centre is (959, 519), and a 420 by 240 window goes to (749,
  // 399).
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

QString ToWidgetText(const QString& model) {
  QString s = model;
  return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString FromWidgetText(const QString& widget) {
  QString s = widget;
  // Existing pairs are reduced to LF first, otherwise the next step would turn CR LF into CR CR
  // LF.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

}  // namespace velmo
