#pragma once
// Equal values met while a file is read share one copy: texts and lists
// are implicitly shared, so all that are equal cost one heap block. The
// values stay equal as they were; a later change of one copies it first.
// Internal to src/files.

#include <QSet>

namespace zu::files {

template <class T>
class SharedCopies {
 public:
  // The copy kept of a value equal to `v`; `v` itself the first time and
  // when empty (a null text stays null, an empty one empty).
  const T& Share(const T& v) { return v.isEmpty() ? v : *set_.insert(v); }
  qsizetype Count() const { return set_.size(); }

 private:
  QSet<T> set_;
};

}  // namespace zu::files
