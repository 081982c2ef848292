#pragma once
// What one read of a workbook may spend, counted in bytes: every byte it
// unpacks, every structure it keeps and the work of checks whose cost is
// not in their bytes are charged to one allowance, which the largest
// workbooks within the readers' bounds fit: the same for every file up to
// the floor's size, and beyond it grown with the file (ForFile in
// WorkbookFile.h). Each structure has its share of it besides. Once the
// allowance or a share is spent the read stops, and the refusal names the
// structure that reached its limit (for the allowance, the one nearest to
// its share).

#include <QString>
#include <QtGlobal>
#include <algorithm>

#include "platform/WorkbookFile.h"

namespace platform {

class ReadMeter {
 public:
  // The limits are those of the file's size already.
  explicit ReadMeter(const WorkbookReadLimits& limits, qint64 /*fileBytes*/ = 0)
      : limits_(limits), cost_(limits.cost) {}
  ~ReadMeter() {
    if (cost_) *cost_ = {used_, limits_.budget, spent_, reached_};
  }
  ReadMeter(const ReadMeter&) = delete;
  ReadMeter& operator=(const ReadMeter&) = delete;

  // Takes `cost` for `what`; false once the allowance or a share is spent,
  // and from then on.
  bool Charge(ReadLimit what, qint64 cost) {
    cost = std::max<qint64>(cost, 0);
    used_ += cost;
    qint64& spent = spent_[size_t(what)];
    spent += cost;
    if (!reached_) {
      if (spent > limits_.shares[size_t(what)])
        reached_ = what;
      else if (used_ > limits_.budget)
        reached_ = Nearest();
    }
    return !reached_;
  }
  // For the cells of a reader that does not tell what it charges.
  bool Charge(qint64 cost) { return Charge(ReadLimit::Cells, cost); }
  bool Spent() const { return bool(reached_); }
  qint64 Used() const { return used_; }
  qint64 Allowance() const { return limits_.budget; }
  // The message of the refusal once spent.
  QString Refusal() const { return reached_ ? ReadLimitReached(*reached_) : TooLargeToRead(); }
  // What has been charged so far, to go back to when a read is done again
  // from there.
  struct Mark {
    qint64 used;
    std::array<qint64, kReadLimitCount> spent;
    std::optional<ReadLimit> reached;
  };
  Mark Marked() const { return {used_, spent_, reached_}; }
  void Back(const Mark& m) {
    used_ = m.used;
    spent_ = m.spent;
    reached_ = m.reached;
  }

 private:
  // The structure that has spent the most of its share.
  ReadLimit Nearest() const {
    int best = 0;
    for (int k = 1; k < kReadLimitCount; ++k)
      if (double(spent_[size_t(k)]) * double(limits_.shares[size_t(best)]) >
          double(spent_[size_t(best)]) * double(limits_.shares[size_t(k)]))
        best = k;
    return ReadLimit(best);
  }

  const WorkbookReadLimits& limits_;
  qint64 used_ = 0;
  std::array<qint64, kReadLimitCount> spent_{};
  std::optional<ReadLimit> reached_;
  WorkbookReadCost* cost_;
};

// What the structures kept cost, near what they take in memory: a node of
// an ordered map, a character of a text, a tile of the merged areas' index
// (held or looked at), a sheet, a part of a defined name parsed.
constexpr qint64 kMapNodeCost = 48;
constexpr qint64 kCharCost = 2;
constexpr qint64 kTileCost = 24;
constexpr qint64 kSheetCost = 4096;
constexpr qint64 kNamePartCost = 256;

}  // namespace platform
