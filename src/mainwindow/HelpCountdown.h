#pragma once
// The countdown of a help bubble: it runs while the bubble lacks the focus,
// once a second, and closes the bubble at 0; -1 never closes.

#include <QString>
#include <functional>
#include <memory>

namespace zu {

// A once-a-second tick source; the bubble takes a real timer, tests a fake.
class HelpTicker {
 public:
  virtual ~HelpTicker() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  // Called at every tick.
  std::function<void()> OnTick;
};
using HelpTickerFactory = std::function<std::unique_ptr<HelpTicker>()>;

class HelpCountdown {
 public:
  enum class Step { None, Show, Close };

  // The seconds the bubble stays after it lost the focus (-1: for ever).
  void SetTotal(qint16 seconds) { total_ = seconds; }
  qint16 Total() const { return total_; }
  qint16 Remaining() const { return remaining_; }

  // Focus gained: the count is cleared and reset; the ticks stop.
  void FocusGained() {
    remaining_ = total_;
    label_.clear();
  }
  // One tick: Close at 0, else Show the new count; None (and the ticks stop)
  // for a bubble that never closes.
  Step Tick() {
    if (remaining_ == -1) return Step::None;
    --remaining_;
    if (remaining_ <= 0) return Step::Close;
    label_ = QString::number(remaining_);
    return Step::Show;
  }
  // The text of the corner label.
  QString Label() const { return label_; }

 private:
  qint16 total_ = -1;
  qint16 remaining_ = -1;
  QString label_;
};

}  // namespace zu
