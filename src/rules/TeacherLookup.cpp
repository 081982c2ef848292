#include "rules/TeacherLookup.h"

#include <unordered_map>
#include <vector>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/BufferKey.h"

namespace zu::rules {
namespace {

struct Found {
  QString name;  // pins the buffer of the key
  qint16 index;
};

constexpr size_t kMaxKept = 8192;

struct State {
  std::vector<QString> pinned;  // every teacher's name at the last pinning
  std::unordered_map<BufferKey, Found, BufferKeyHash> found;
};

State& state() {
  static State s;
  return s;
}

bool samePinned(const QString& now, const QString& pinned) {
  return now.constData() == pinned.constData() && now.size() == pinned.size();
}

void repin(State& s) {
  s.found.clear();
  s.pinned.clear();
  s.pinned.reserve(M.Teachers.size());
  for (const TeacherRecord& t : M.Teachers) s.pinned.push_back(t.姓名);
}

}  // namespace

qint16 TeacherIndexOf(const QString& name) {
  State& s = state();
  const qsizetype n = M.Teachers.size();
  if (qsizetype(s.pinned.size()) != n) repin(s);
  const BufferKey key(name);
  auto it = s.found.find(key);
  if (it != s.found.end()) {
    // The first match stands while no name up to it changed; a miss while
    // no name at all changed.
    const qint16 index = it->second.index;
    const qsizetype upTo = index >= 0 ? index : n - 1;
    bool unchanged = true;
    for (qsizetype j = 0; j <= upTo && unchanged; ++j)
      unchanged = samePinned(M.Teachers[j].姓名, s.pinned[j]);
    if (unchanged) return index;
    repin(s);
  }
  const qint16 index = FindTeacher(name);
  if (s.found.size() >= kMaxKept) repin(s);
  Found f{name, index};
  const BufferKey pinnedKey(f.name);
  s.found.emplace(pinnedKey, std::move(f));
  return index;
}

void ForgetTeacherIndex() {
  state().found.clear();
  state().pinned.clear();
}

}  // namespace zu::rules
