/*
 * Keeps a set of cell ranges and finds those that hold a cell or meet a range without scanning all
 * of them. Each range is in list_ and also either in every grid tile it covers or, when it covers
 * too many, in large_. Add and RemoveTouching must keep these copies in step, since the lookups
 * choose between them.
 */
#include <algorithm>
#include <tuple>

#include "platform/Workbook.h"

namespace platform {

// The pointer leads into the set's own storage, so use it before the set is next changed.
const CellRange* MergedAreaSet::At(int row, int column) const {
  if (list_.empty()) return nullptr;
  if (const auto it = tiles_.find(Tile(row, column)); it != tiles_.end())
    for (const CellRange& m : it->second)
      if (m.Contains(row, column)) return &m;
  for (const CellRange& m : large_)
    if (m.Contains(row, column)) return &m;
  return nullptr;
}

template <class Each>
void MergedAreaSet::ForTouching(const CellRange& r, Each each) const {
  if (list_.empty()) return;
  // When r covers more tiles than there are ranges, a plain scan of list_ is cheaper.
  if (Tiles(r) > qint64(list_.size())) {
    work_ += qint64(list_.size());
    for (const CellRange& m : list_)
      if (m.Intersects(r)) each(m);
    return;
  }
  work_ += Tiles(r) + qint64(large_.size());
  for (int tr = r.row1 >> kShift; tr <= r.row2 >> kShift; ++tr)
    for (int tc = r.col1 >> kShift; tc <= r.col2 >> kShift; ++tc) {
      const auto it = tiles_.find(TileKey(tr, tc));
      if (it == tiles_.end()) continue;
      work_ += qint64(it->second.size());
      for (const CellRange& m : it->second) {
        // Once: in the tile where it first meets r.
        if (!m.Intersects(r) || std::max(m.row1, r.row1) >> kShift != tr ||
            std::max(m.col1, r.col1) >> kShift != tc)
          continue;
        each(m);
      }
    }
  for (const CellRange& m : large_)
    if (m.Intersects(r)) each(m);
}

std::vector<CellRange> MergedAreaSet::Touching(const CellRange& r) const {
  std::vector<CellRange> out;
  ForTouching(r, [&](const CellRange& m) { out.push_back(m); });
  return out;
}

bool MergedAreaSet::AnyTouching(const CellRange& r) const {
  bool any = false;
  ForTouching(r, [&](const CellRange&) { any = true; });
  return any;
}

void MergedAreaSet::Add(const CellRange& r) {
  list_.push_back(r);
  if (Tiles(r) > kMaxTiles) {
    large_.push_back(r);
    return;
  }
  for (int tr = r.row1 >> kShift; tr <= r.row2 >> kShift; ++tr)
    for (int tc = r.col1 >> kShift; tc <= r.col2 >> kShift; ++tc)
      tiles_[TileKey(tr, tc)].push_back(r);
}

void MergedAreaSet::RemoveTouching(const CellRange& r) {
  // A copy, because the containers are changed below.
  std::vector<CellRange> gone = Touching(r);
  if (gone.empty()) return;
  // Compares all four coordinates, so the binary search matches only identical ranges.
  const auto before = [](const CellRange& x, const CellRange& y) {
    return std::tie(x.row1, x.col1, x.row2, x.col2) < std::tie(y.row1, y.col1, y.row2, y.col2);
  };
  std::sort(gone.begin(), gone.end(), before);
  const auto isGone = [&](const CellRange& m) {
    return std::binary_search(gone.begin(), gone.end(), m, before);
  };
  for (const CellRange& m : gone) {
    // The same test as in Add: such ranges were never put in tiles.
    if (Tiles(m) > kMaxTiles) continue;
    for (int tr = m.row1 >> kShift; tr <= m.row2 >> kShift; ++tr)
      for (int tc = m.col1 >> kShift; tc <= m.col2 >> kShift; ++tc) {
        const auto it = tiles_.find(TileKey(tr, tc));
        // A duplicate range finds its tile already emptied and dropped by its twin.
        if (it == tiles_.end()) continue;
        auto& in = it->second;
        in.erase(std::remove(in.begin(), in.end(), m), in.end());
        if (in.empty()) tiles_.erase(it);
      }
  }
  large_.erase(std::remove_if(large_.begin(), large_.end(), isGone), large_.end());
  list_.erase(std::remove_if(list_.begin(), list_.end(), isGone), list_.end());
}

void MergedAreaSet::Assign(const std::vector<CellRange>& list) {
  list_.clear();
  tiles_.clear();
  large_.clear();
  for (const CellRange& m : list) Add(m);
}

}  // namespace platform
