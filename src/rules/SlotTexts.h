#pragma once
// Per-slot special-arrangement texts ("|"-joined, one entry per slot) read
// once per distinct text. The placement test asks them on every call, so the
// split is kept: a text is recognised by its character buffer, which the
// kept copy pins, so any change to the stored text gives a new buffer and a
// fresh reading.

#include <QString>
#include <QStringView>
#include <vector>

namespace zu::rules {

enum class SlotEntry : quint8 {
  Empty,    // "" (or beyond the end of the text): allowed
  Forbids,  // numeric value 1
  Other,    // any other text, for a teacher the name of an excluded partner
};

class SlotText {
 public:
  explicit SlotText(const QString& text);
  SlotEntry Kind(qsizetype slot) const {
    return slot >= 0 && slot < qsizetype(kinds_.size()) ? kinds_[slot] : SlotEntry::Empty;
  }
  // The entry's text ("" beyond the end).
  QStringView Entry(qsizetype slot) const;
  const QString& Text() const { return text_; }

 private:
  QString text_;  // pins the buffer the key points to
  std::vector<SlotEntry> kinds_;
  std::vector<std::pair<qsizetype, qsizetype>> spans_;  // start, length
};

// The reading of `text`; an empty text reads as all entries empty.
const SlotText& ReadSlotText(const QString& text);

// True when the text's entry at `slot` forbids.
inline bool SlotForbids(const QString& text, qsizetype slot) {
  return !text.isEmpty() && ReadSlotText(text).Kind(slot) == SlotEntry::Forbids;
}

// Drops every kept reading (tests; memory).
void ForgetSlotTexts();

}  // namespace zu::rules
