#pragma once
// The full-automatic scheduling window "zu(全自动模式)": one button starts
// the phased run over the whole school (or the all-doubles run under
// scheduling option 6) and the window shows its phases, progress, problem
// lessons and unfinished courses.

#include <QWidget>
#include <functional>

#include "scheduling/FullAutoRun.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zu {

class SkedoForm2 : public QWidget, private FullAutoReporter {
  Q_OBJECT
 public:
  explicit SkedoForm2(QWidget* owner = nullptr);

  QLabel* Label1;  // status of the phase
  QLabel* Label2;  // summary
  QListWidget* List1;
  QPushButton* Command1;  // 开始排课
  QPushButton* Command2;  // 详细结果
  QPushButton* Command3;  // 交互模式
  QProgressBar* ProgressBar1;
  QPlainTextEdit* Text1;  // 还没有排完的课
  QPlainTextEdit* Text2;  // 存在轻微问题的课

  int HeightTwips() const { return heightTwips_; }
  // The seed of the next runs (none: from the clock).
  void SetSeed(std::optional<quint32> seed) { seed_ = seed; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void setHeight(int twips);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  void Clear() override;
  void Phase(const QString& text) override;
  void Status(const QString& text) override;
  void Summary(const QString& text) override;
  void Problems(const QString& text) override;
  void Unfinished(const QString& text) override;
  void Progress(int maximum, int value) override;
  void Pump() override;

  int heightTwips_ = 2750;
  std::optional<quint32> seed_;
};

// Shows the window modeless, owned by `owner` and centred on it, loading it
// when it is not open; the one instance.
SkedoForm2* ShowSkedoForm2(QWidget* owner = nullptr);

// What "交互模式" opens in this window's place (its top-left corner, in
// global pixels), with this window's owner; unset, the button does nothing.
void SetInteractiveWindowOpener(std::function<void(QWidget* owner, const QPoint& topLeft)> open);

}  // namespace zu
