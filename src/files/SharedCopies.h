#pragma once
// Equal values met while a file is read share one copy: texts and lists
// are implicitly shared, so all that are equal cost one heap block. The
// values stay equal as they were; a later change of one copies it first.
// Internal to src/files.

#include <QSet>

#include "model/Records.h"

namespace zu {

// The settings of a lesson type as a key of the copies shared.
inline size_t qHash(const LessonTypeSettings& t, size_t seed = 0) {
  return qHashMulti(seed, t.课时, t.折算, t.连堂, t.日最大课时, t.间隔天数, t.上午最大课时数,
                    t.下午最大课时数, t.分组, t.课时分布, t.尽量排);
}

}  // namespace zu

namespace zu::files {

template <class T>
class SharedCopies {
 public:
  // The copy kept of a value equal to `v`; `v` itself the first time and
  // when empty (a null text stays null, an empty one empty).
  const T& Share(const T& v) { return v.isEmpty() ? v : *set_.insert(v); }

 private:
  QSet<T> set_;
};

}  // namespace zu::files
