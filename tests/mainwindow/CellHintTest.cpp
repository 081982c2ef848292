// The status hint over a timetable, without a window.
#include "mainwindow/CellHint.h"

#include <gtest/gtest.h>

#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/FakeFrontend.h"
#include "support/TinySchool.h"

namespace zu {
namespace {

// Every test starts from an empty school of 5 days with 4 lessons a day and one week, which makes
// 20 slots.
class CellHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetSchool(5, 4, 1);
    InstallLessonOperations();
  }
  test::FakeFrontend fe;
};

TEST_F(CellHintTest, HintIsEmptyForNoClassOrNoPressedCell) {
  const qint16 ban = test::AddTinyClass("2006级", "1班");
  // No class is -1, and 5 lies beyond the only class, whose index is 0.
  EXPECT_TRUE(CellHintText(-1, 0, 0, -1).isEmpty());
  EXPECT_TRUE(CellHintText(5, 0, 0, -1).isEmpty());
  M.SelectedSlot = -1;
  EXPECT_TRUE(CellHintText(ban, 0, 0, -1).isEmpty());
  EXPECT_TRUE(CellHintText(ban, 999, 0, -1).isEmpty());
}

// 语文 in slot 0 cannot go to slot 1 because 张三 teaches class b there. The hint still names both
// moves of the exchange, not just the first.
TEST_F(CellHintTest, ExchangeHintListsBothDirections) {
  const qint16 a = test::AddTinyClass("2006级", "1班");
  const qint16 b = test::AddTinyClass("2006级", "2班");
  test::AddTinyTeacher("张三");
  test::AddTinyTeacher("李四");
  test::AddTinySubject(a, "语文", "张三", 4);
  test::AddTinySubject(a, "数学", "李四", 4);
  test::AddTinySubject(b, "语文", "张三", 4);
  test::PutLesson(a, 0, "语文");
  test::PutLesson(a, 1, "数学");
  test::PutLesson(b, 1, "语文");  // 张三 is busy in slot 1
  // The pressed cell is taken from M, not passed in. The last argument is -1 for an exchange with
  // that cell, or the index of a subject to be placed.
  M.SelectedSlot = 0;
  const QString hint = CellHintText(a, 1, 0, -1);
  EXPECT_TRUE(hint.startsWith(u"不能换课，原因是 语文→数学:")) << hint.toStdString();
  EXPECT_TRUE(hint.contains(u"  数学→语文:")) << hint.toStdString();
  // The grid's placement hint of a dragged course.
  const QString drag = CellHintText(a, 1, 0, 0);
  EXPECT_TRUE(drag.startsWith(u"不能排课，原因是 ")) << drag.toStdString();
  // Subject 1 is 数学, and both its teacher 李四 and slot 3 are free.
  EXPECT_EQ(CellHintText(a, 3, 0, 1), u"可以换课。");
}

}  // namespace
}  // namespace zu
