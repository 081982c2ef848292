#include "rules/RunRandom.h"

#include <chrono>

namespace zu {

RunRandom RunRandom::FromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return RunRandom(quint32(ticks ^ (ticks >> 32)));
}

double RunRandom::Draw() {
  // 53 random bits; never 1.0 whatever the library's canonical draw does.
  const quint32 high = gen_() >> 5;
  const quint32 low = gen_() >> 6;
  return (double(high) * 67108864.0 + double(low)) / 9007199254740992.0;
}

}  // namespace zu
