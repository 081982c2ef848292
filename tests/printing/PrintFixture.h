#pragma once
// A small school for the print tests: one grade 初一 with classes 1班 and
// 2班 (short names 一1, 一2), teachers 张 and 李, subjects 语文 and 数学.

#include <gtest/gtest.h>

#include <QLockFile>
#include <memory>

#include "platform/WorkbookHandOver.h"
#include "printing/PrintProgress.h"
#include "support/FakeFrontend.h"
#include "support/TemplateLock.h"
#include "support/TinySchool.h"

namespace zu::test {

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The school with `days` × `periods`, periods 0..3 in the morning.
  void Build(int days, int periods, int weeks);
  // Writes a lesson for week `week` of the slot, with teacher and room.
  void Put(qint16 ban, int slot, int week, const QString& subject, const QString& teacher,
           const QString& room = QString());

  // Taken by the tests that write or remove the print template.
  void LockTemplate();

  FakeFrontend ui;
  platform::WorkbookHandOverRecorder handed;
  QStringList progress;  // opening texts and step texts of every window
  PrintProgressFactory previous;
  std::unique_ptr<QLockFile> templateLock;
};

}  // namespace zu::test
