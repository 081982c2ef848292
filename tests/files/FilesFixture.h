#pragma once
// Fixtures of the timetable file tests: a small two-week school with every
// kind of record, temporary files, and a test base that installs the
// scripted frontend and keeps userset.xml in a temporary folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "support/FakeFrontend.h"

namespace zu::test {

// A school of 5 days, 4 periods and 2 weeks with two lesson types, two
// classes, three teachers, subject groups and a teaching group, a combined
// course, locked lessons, school-wide and own presets, a grade short name
// with a full-width stop and multi-line headers; in repaired state.
void BuildTwoWeekSchool();

// The model as the writer sees it (password left out), for comparisons.
QByteArray Fingerprint();

// A V6.0 document: `sys` inside 系统 after 版本, `rest` after 系统.
QByteArray Doc(const QString& sys, const QString& rest = QString(),
               const QString& version = QStringLiteral("V6.0"));

// The golden file of BuildTwoWeekSchool.
QString GoldenPath();

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `bytes` to a file of that name in the temporary folder.
  QString Write(const QString& name, const QByteArray& bytes);
  QString Path(const QString& name) const { return dir.filePath(name); }
  QByteArray UserSet() const;

  QTemporaryDir dir;
  std::unique_ptr<FakeFrontend> ui;
};

}  // namespace zu::test
