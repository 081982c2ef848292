#pragma once
// A string's buffer as a hash key: equal only for the very same text buffer
// (a copy that pins it keeps it alive), so lookups compare no characters.

#include <QString>
#include <functional>

namespace zu::rules {

struct BufferKey {
  const QChar* data;
  qsizetype size;
  explicit BufferKey(const QString& s) : data(s.constData()), size(s.size()) {}
  bool operator==(const BufferKey& o) const { return data == o.data && size == o.size; }
};

struct BufferKeyHash {
  size_t operator()(const BufferKey& k) const noexcept {
    return std::hash<const void*>()(k.data) ^ (size_t(k.size) * 0x9E3779B97F4A7C15ull);
  }
};

}  // namespace zu::rules
