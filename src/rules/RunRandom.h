#pragma once
// The random source of one scheduling run. A run draws all its numbers from
// one generator, so a seeded run is repeated exactly.

#include <QtGlobal>
#include <random>

namespace zu {

class RunRandom {
 public:
  explicit RunRandom(quint32 seed) : gen_(seed) {}
  // Seeded from the clock, for runs the user starts.
  static RunRandom FromClock();
  // Uniform in [0, 1).
  double Draw();

 private:
  std::mt19937 gen_;
};

}  // namespace zu
