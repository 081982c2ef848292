/*
 * Checks the access point UI() in both its states. With no frontend set, questions return at once
 * with the answer that closing the box would give. While a FakeFrontend exists, calls go to it: it
 * answers from lists filled by the test, writes down what it was asked and keeps tree nodes.
 */
#include "model/Frontend.h"

#include <gtest/gtest.h>

#include "support/FakeFrontend.h"

namespace zu {
namespace {

TEST(Frontend, SilentFrontendAnswersWithTheCloseAnswer) {
  SetFrontend(nullptr);
  EXPECT_EQ(UI().MessageBox(QStringLiteral("x"), MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(UI().MessageBox(QStringLiteral("x"), MsgButtons::YesNoCancel), MsgAnswer::Cancel);
  EXPECT_EQ(UI().MessageBox(QStringLiteral("x"), MsgButtons::Ok), MsgAnswer::Ok);
  // The offered default "a" is not taken; an unanswered input gives empty text.
  EXPECT_EQ(UI().AskInput(QStringLiteral("c"), QStringLiteral("a|b"), QStringLiteral("a")), QString());
}

TEST(Frontend, FakeAnswersFromItsQueuesAndRecordsCalls) {
  test::FakeFrontend fake;
  fake.answers = {MsgAnswer::Yes};
  fake.inputs = {QStringLiteral("语文")};
  EXPECT_EQ(UI().MessageBox(QStringLiteral("是否继续？"), MsgButtons::YesNo), MsgAnswer::Yes);
  EXPECT_EQ(UI().AskInput(QStringLiteral("科目"), QStringLiteral("语文|数学"), QString()),
            QStringLiteral("语文"));
  UI().Treeview1Add(QStringLiteral("张三"), QStringLiteral("Ste"), QStringLiteral("Mte"));
  EXPECT_EQ(fake.Messages(), QStringList{QStringLiteral("YesNo|是否继续？")});
  // Arguments are joined with bars; the last bar is followed by a fourth argument the call left
  // out.
  EXPECT_EQ(fake.CallsOf(QStringLiteral("Treeview1Add")),
            QStringList{QStringLiteral("张三|Ste|Mte|")});
}

TEST(Frontend, FakeKeepsTreeNodes) {
  test::FakeFrontend fake;
  UI().TreeAddNode(QString(), QStringLiteral("Mlj初一级"), QStringLiteral("初一级"), 6);
  UI().TreeAddNode(QStringLiteral("Mlj初一级"), QStringLiteral("Sba初一级1班"),
                   QStringLiteral("1班"), 1);
  // Changes key and text of the node in place: the old key is gone from the list and the new one
  // stands where it was.
  UI().TreeSetNode(QStringLiteral("Sba初一级1班"), QStringLiteral("Sba初一级2班"),
                   QStringLiteral("2班"));
  EXPECT_EQ(UI().TreeNodeKeys(),
            (QStringList{QStringLiteral("Mlj初一级"), QStringLiteral("Sba初一级2班")}));
  EXPECT_EQ(UI().TreeNodeText(QStringLiteral("Sba初一级2班")), QStringLiteral("2班"));
}

}  // namespace
}  // namespace zu
