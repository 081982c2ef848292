#pragma once
// The real prompts of the comment program: message boxes with the program's
// title, the platform's file dialogs and web pages in the browser.

#include <QWidget>

#include "comments/VelmoState.h"

namespace velmo {

class WidgetPrompts : public Prompts {
 public:
  void Message(const QString& text) override;
  QString OpenFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  // Only http and https addresses are opened.
  void OpenUrl(const QString& url) override;
};

// True for an http or https address with a host.
bool IsWebAddress(const QString& url);

// Places a control by twips (left, top, width, height).
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// A fixed-size window of a client area given in twips.
void FixClientTwips(QWidget* w, int width, int height);
// Centres a window on its owner (or the screen).
void CentreOn(QWidget* w, QWidget* owner);

// CR LF in the model, LF in the widgets.
QString ToWidgetText(const QString& model);
QString FromWidgetText(const QString& widget);

}  // namespace velmo
