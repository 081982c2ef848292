#pragma once
// Tests that write or remove the print template beside the program take
// turns, also across test processes run side by side.

#include <QLockFile>
#include <memory>

#include "platform/PlatformFacts.h"

namespace zu::test {

// Held until the returned lock is destroyed; null when it could not be taken.
inline std::unique_ptr<QLockFile> LockPrintTemplate() {
  auto lock =
      std::make_unique<QLockFile>(platform::ProgramFolder() + QStringLiteral("/打印模板.lock"));
  lock->setStaleLockTime(0);
  if (!lock->lock()) return nullptr;
  return lock;
}

}  // namespace zu::test
