#pragma once
// The help bubble: a frameless hint window over the main window that counts
// down while it lacks the focus and closes at 0, on a click or on a
// double-click; it can be dragged. One bubble per tip.

#include <QPoint>
#include <QWidget>
#include <memory>

#include "mainwindow/HelpCountdown.h"

class QLabel;

namespace zu {

class KBLable;

class HelpForm : public QWidget {
  Q_OBJECT
 public:
  // A new bubble owned by `owner` (the main window); it deletes itself when
  // it closes.
  explicit HelpForm(QWidget* owner);
  ~HelpForm() override;

  // Shows the text; `ShowSec` seconds after the focus left it the bubble
  // closes (-1: never). Modeless; modal when a modal window is up, and then
  // this returns only after the bubble closed.
  void ShowHelp(const QString& txtStr, qint16 ShowSec = -1);

  // A new bubble with the text, over `owner`.
  static HelpForm* Open(QWidget* owner, const QString& txtStr, qint16 ShowSec);

  // Tick source of the bubbles made from now on (nullptr: a real timer).
  static void SetTickerFactory(HelpTickerFactory factory);

  // Parts and state, for the views and tests.
  KBLable* KBLable1() const { return box_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  HelpTicker& Timer2() const { return *timer2_; }
  const HelpCountdown& Countdown() const { return countdown_; }

  // Handlers.
  void FocusGained();
  void FocusLost();
  void Timer2_Timer();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  KBLable* box_;
  QLabel* label1_;
  QLabel* label2_;
  std::unique_ptr<HelpTicker> timer2_;
  HelpCountdown countdown_;
  QPoint grab_;
  bool moved_ = false;
};

}  // namespace zu
