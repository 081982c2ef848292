#include "rules/SlotTexts.h"

#include <memory>
#include <unordered_map>

#include "platform/TextConv.h"
#include "rules/BufferKey.h"

namespace zu::rules {
namespace {

// Bounded: stale readings (of texts since changed) pile up otherwise.
constexpr size_t kMaxKept = 4096;

std::unordered_map<BufferKey, std::unique_ptr<SlotText>, BufferKeyHash>& kept() {
  static std::unordered_map<BufferKey, std::unique_ptr<SlotText>, BufferKeyHash> map;
  return map;
}

}  // namespace

SlotText::SlotText(const QString& text) : text_(text) {
  qsizetype start = 0;
  for (;;) {
    qsizetype bar = text_.indexOf(u'|', start);
    const qsizetype end = bar < 0 ? text_.size() : bar;
    const QString entry = text_.mid(start, end - start);
    SlotEntry kind = SlotEntry::Empty;
    if (!entry.isEmpty()) kind = conv::Val(entry) == 1 ? SlotEntry::Forbids : SlotEntry::Other;
    kinds_.push_back(kind);
    spans_.emplace_back(start, end - start);
    if (bar < 0) break;
    start = bar + 1;
  }
}

QStringView SlotText::Entry(qsizetype slot) const {
  if (slot < 0 || slot >= qsizetype(spans_.size())) return {};
  return QStringView(text_).mid(spans_[slot].first, spans_[slot].second);
}

const SlotText& ReadSlotText(const QString& text) {
  static const SlotText empty{QString()};
  if (text.isEmpty()) return empty;
  auto& map = kept();
  const BufferKey key(text);
  auto it = map.find(key);
  if (it != map.end()) return *it->second;
  if (map.size() >= kMaxKept) map.clear();
  auto reading = std::make_unique<SlotText>(text);
  // The reading's own copy shares the buffer, so the key stays valid (and
  // names the pinned buffer even if a copy ever got one of its own).
  const BufferKey pinned(reading->Text());
  return *map.emplace(pinned, std::move(reading)).first->second;
}

void ForgetSlotTexts() { kept().clear(); }

}  // namespace zu::rules
