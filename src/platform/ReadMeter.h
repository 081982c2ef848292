#pragma once
// What one read of a workbook may spend, counted in bytes: every byte it
// unpacks, every structure it keeps and the work of checks whose cost is
// not in their bytes are charged to one allowance, which grows with the
// size of the file. Once it is spent the read stops, so what a small file
// names or repeats cannot cost more than what it holds.

#include <QString>
#include <QtGlobal>
#include <algorithm>

#include "platform/WorkbookFile.h"

namespace platform {

class ReadMeter {
 public:
  ReadMeter(const WorkbookReadLimits& limits, qint64 fileBytes)
      : allowance_(std::min(
            limits.maxBudget,
            limits.budgetBase + limits.budgetPerFileByte * std::max<qint64>(fileBytes, 0))),
        cost_(limits.cost) {}
  ~ReadMeter() {
    if (cost_) *cost_ = {used_, allowance_};
  }
  ReadMeter(const ReadMeter&) = delete;
  ReadMeter& operator=(const ReadMeter&) = delete;

  // Takes `cost`; false once the allowance is spent, and from then on.
  bool Charge(qint64 cost) {
    used_ += std::max<qint64>(cost, 0);
    return used_ <= allowance_;
  }
  bool Spent() const { return used_ > allowance_; }
  qint64 Used() const { return used_; }
  qint64 Allowance() const { return allowance_; }

 private:
  qint64 allowance_;
  qint64 used_ = 0;
  WorkbookReadCost* cost_;
};

// What the structures kept cost, near what they take in memory: a node of
// an ordered map, a character of a text, a tile of the merged areas' index
// (held or looked at).
constexpr qint64 kMapNodeCost = 48;
constexpr qint64 kCharCost = 2;
constexpr qint64 kTileCost = 24;
constexpr qint64 kSheetCost = 4096;

}  // namespace platform
