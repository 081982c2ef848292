// The exam plan file: its layout, the round trip and the refused files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <sstream>

#include "ExamFixture.h"
#include "exams/ExamAssign.h"
#include "exams/ExamPlanFile.h"

namespace zu::test {
namespace {

// Checks the exam plan's XML in memory and on disk: what the writer puts out, what the reader
// restores and which files it refuses. SetUp names the school because that name goes into the file
// and is compared on reading. Tests build a plan, turn it into bytes or a file in a temporary
// directory, read it back and compare contents. WithSystem makes a faulty document out of a valid
// one by changing a single text. The fake front end records the messages and supplies the answers
// to questions.
class ExamFileTest : public ExamFixture {
 protected:
  // The base call comes first because it resets the school; the names are set after that.
  void SetUp() override {
    ExamFixture::SetUp();
    M.学校名 = QStringLiteral("实验中学");
    M.课表名 = QStringLiteral("秋季课表");
  }
  QString Path(const QString& name) { return dir.filePath(name); }
  // The QFile closes when the function returns, so the bytes are on disk before a test reads them.
  // A failed ASSERT here leaves this helper only, not the calling test.
  void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A plan document with one system text replaced.
  static QByteArray WithSystem(const ExamPlan& p, const char* name, const char* text) {
    // The plan goes through the real writer first, so the result differs from a good file in the
    // one text. Raw format adds no indentation, which keeps the other texts as they were.
    pugi::xml_document doc;
    const QByteArray bytes = ExamPlanDocument(p);
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    doc.child("监考表信息").child("系统").child(name).text().set(text);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return QByteArray::fromStdString(out.str());
  }
  QTemporaryDir dir;
};

TEST_F(ExamFileTest, WritesTheElementsInTheirOrder) {
  // Two classes give two rooms, the number counted further down.
  AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  AddTinyClass(QStringLiteral("高一级"), QStringLiteral("2班"));
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  // Seven empty dates are joined by six separators, hence the "||||||" expected below.
  p.考试日期 = QStringList(kExamDays, QString());
  const QByteArray bytes = ExamPlanDocument(p);
  EXPECT_FALSE(bytes.startsWith("<?xml"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
  const pugi::xml_node root = doc.first_child();
  EXPECT_STREQ(root.name(), "监考表信息");
  QStringList names;
  for (pugi::xml_node c : root.children()) names.append(QString::fromUtf8(c.name()));
  EXPECT_EQ(names, (QStringList{"系统", "参考班级", "监考老师", "考试日期", "考室", "堂"}));
  names.clear();
  for (pugi::xml_node c : root.child("系统").children())
    names.append(QString::fromUtf8(c.name()) + u'=' + QString::fromUtf8(c.child_value()));
  EXPECT_EQ(names,
            (QStringList{"版本=V3.0", "类型=监考表", "学校名=实验中学", "课表名=秋季课表",
                         "监考表名=2026-3-9监考表", "同一考试=False", "监考自己所教学科=False",
                         "监考教师数=2", "考试堂数=6", "考试天数=7"}));
  EXPECT_STREQ(root.child("考试日期").child_value(), "||||||");
  // The list element and its items share one name, so the first room is the 考室 inside 考室. The
  // slots under 堂 are nested the same way.
  const pugi::xml_node room = root.child("考室").child("考室");
  names.clear();
  for (pugi::xml_node c : room.children()) names.append(QString::fromUtf8(c.name()));
  EXPECT_EQ(names.mid(0, 4), (QStringList{"名称", "考生来源", "教室名", "监考表"}));
  // Six periods on seven days make 42 tables, written even for slots without an exam or a teacher.
  EXPECT_EQ(names.count(QStringLiteral("监考表")), 42);
  EXPECT_EQ(std::distance(root.child("考室").children("考室").begin(),
                          root.child("考室").children("考室").end()),
            2);
  // One free place is written as an empty text, which on reading cannot be told from no place at
  // all.
  EXPECT_STREQ(room.child("监考表").child("教师").child_value(), "");
  int slotCount = 0;
  for (pugi::xml_node s : root.child("堂").children("堂")) {
    ++slotCount;
    EXPECT_TRUE(s.child("具体安排"));
  }
  EXPECT_EQ(slotCount, 42);
  names.clear();
  for (pugi::xml_node c : root.child("堂").child("堂").child("具体安排").children())
    names.append(QString::fromUtf8(c.name()));
  // The file puts the subject before the grade, while ExamArrangement is initialised with the
  // grade first.
  EXPECT_EQ(names, (QStringList{"科目", "年级", "时间"}));
}

TEST_F(ExamFileTest, RoundTripRestoresEveryText) {
  AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  for (const char* t : {"甲", "乙", "丙"}) AddTinyTeacher(QString::fromUtf8(t));
  M.Groups = {SubjectGroup("语文"), SubjectGroup("数学")};
  ExamPlan p;
  ResetExamPlan(p, QDate(2026, 3, 4));
  // -1 is the value a true flag has after reading, so the round trip has to start from it to
  // compare equal.
  p.同一考试 = -1;
  p.监考教师数 = 3;
  // The slot already has one arrangement, so this becomes its second and tests that a slot's list
  // survives with its own times.
  p.堂[5].具体安排.append(ExamArrangement{"高一级", "化学", "19:00"});
  p.考室.append(MakeExamRoom("2考室", "礼堂", "高一级"));
  // A fixed seed makes the assignment the same in each run.
  ExamRandom random(1);
  NoExamProgress none;
  AssignInvigilators(p, random, none);
  // Set after the assignment, which would otherwise overwrite it. The free first place has to
  // survive, so that 乙 comes back in the second place and does not move up.
  p.考室[0].监考表[0].教师 = {QString(), QStringLiteral("乙")};
  const QString path = Path("plan.xml");
  ASSERT_TRUE(WriteExamPlanFile(p, path));
  ExamPlan back;
  // The old path is there to show that a successful read replaces it.
  back.PlanFilePath = QStringLiteral("旧路径");
  ASSERT_EQ(ReadExamPlanFile(path, back), PlanReadResult::Ok);
  EXPECT_EQ(back.PlanFilePath, path);
  // A list of one free place comes back as no place at all.
  for (ExamRoom& r : p.考室)
    for (RoomSlot& x : r.监考表)
      if (x.教师 == QStringList{QString()}) x.教师.clear();
  EXPECT_TRUE(back.SameContents(p));
  EXPECT_EQ(back.考室[0].监考表[0].教师, (QStringList{"", "乙"}));
  EXPECT_EQ(ui.Messages(), (QStringList{"Ok|成功保存监考文件。", "Ok|成功打开监考文件。"}));

  // Saving again asks first; No writes nothing.
  ui.answers.push_back(MsgAnswer::No);
  // The refused save must leave the first file alone; the count of 3 read back below shows that it
  // did.
  EXPECT_FALSE(WriteExamPlanFile(ExamPlan{}, path));
  EXPECT_EQ(ui.Messages().last(), "YesNo|文件" + path + "已经存在，是否替换？");
  ASSERT_EQ(ReadExamPlanFile(path, back), PlanReadResult::Ok);
  EXPECT_EQ(back.监考教师数, 3);
}

TEST_F(ExamFileTest, HandWrittenFileIsReadAndBroughtToShape) {
  ExamPlan p;
  ASSERT_EQ(ReadExamPlanFile(QStringLiteral(ZU_TEST_DATA "/exams/plan_v3.xml"), p),
            PlanReadResult::Ok);
  // The leading space belongs to the name and is not trimmed on reading.
  EXPECT_EQ(p.监考表名, QStringLiteral(" 期中考试监考表"));
  EXPECT_EQ(p.同一考试, -1);
  EXPECT_EQ(p.监考自己所教学科, 0);
  EXPECT_EQ(p.监考教师数, 3);
  EXPECT_EQ(p.参考班级, (QStringList{"高一级1班", "高一级2班"}));
  EXPECT_EQ(p.监考老师, (QStringList{"张老师", "李老师", "王老师"}));
  EXPECT_EQ(p.考试日期, (QStringList{"2026.11.2", "2026.11.3", "", "", "", "", ""}));
  ASSERT_EQ(p.考室.size(), 2);
  EXPECT_EQ(ExamRoomText(p.考室[0]), QStringLiteral("1考室|高一级1班|本班"));
  EXPECT_EQ(ExamRoomText(p.考室[1]), QStringLiteral("2考室|实验室|高一级"));
  // A free place between two names keeps its position, so 李老师 stays third.
  EXPECT_EQ(p.考室[0].监考表[0], (RoomSlot{"语文", "8:00-10:00", {"张老师", "", "李老师"}}));
  EXPECT_EQ(p.考室[0].监考表[1], (RoomSlot{"数学", "14:00-16:00", {}}));
  // Tables shorter than 42 slots are filled up with empty ones, so that code can index any slot of
  // the week.
  EXPECT_EQ(p.考室[0].监考表.size(), 42);
  EXPECT_EQ(p.考室[1].监考表.size(), 42);
  EXPECT_EQ(p.考室[0].监考表[41], RoomSlot{});
  ASSERT_EQ(p.堂.size(), 42);
  EXPECT_EQ(ExamSlotText(p.堂[0]), QStringLiteral("8:00-10:00|所有年级|语文|"));
  // A slot's text is its time followed by grade, subject and time for each arrangement. Here 数学
  // has its own time 14:30-16:00, and 物理 ends with an empty one.
  EXPECT_EQ(ExamSlotText(p.堂[1]),
            QStringLiteral("14:00-16:00|高一级|数学|14:30-16:00|高二级|物理|"));
  // A slot with a time but no exam still gets one empty arrangement, which accounts for the three
  // bars.
  EXPECT_EQ(ExamSlotText(p.堂[2]), QStringLiteral("9:00|||"));
  EXPECT_EQ(ExamSlotText(p.堂[41]), QStringLiteral("|||"));
}

// Names holding the list separators, as the school may have them, come back
// whole: in the file a separator inside a name has a backslash before it.
TEST_F(ExamFileTest, NamesWithSeparatorsComeBackWhole) {
  ExamPlan p;
  ASSERT_EQ(ReadExamPlanFile(QStringLiteral(ZU_TEST_DATA "/exams/plan_separator_names.xml"), p),
            PlanReadResult::Ok);
  EXPECT_EQ(p.参考班级, (QStringList{"高一级1班", "高一|2班"}));
  // A backslash counts as an escape only before a separator or another backslash, so C:\x is read
  // as it stands.
  EXPECT_EQ(p.监考老师, (QStringList{"张/王", "乙", "赵|钱", "C:\\x", "末\\"}));
  EXPECT_EQ(p.考室[0].监考表[0].教师, (QStringList{"张/王", "乙"}));
  EXPECT_EQ(p.考室[0].监考表[1].教师, (QStringList{"赵|钱", "末\\"}));

  pugi::xml_document doc;
  const QByteArray bytes = ExamPlanDocument(p);
  ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
  const pugi::xml_node root = doc.child("监考表信息");
  EXPECT_STREQ(root.child_value("监考老师"), "张/王|乙|赵\\|钱|C:\\x|末\\\\");
  EXPECT_STREQ(root.child_value("参考班级"), "高一级1班|高一\\|2班");
  EXPECT_STREQ(root.child("考室").child("考室").child("监考表").child_value("教师"), "张\\/王/乙");

  const QString path = Path("again.xml");
  ASSERT_TRUE(WriteExamPlanFile(p, path));
  ExamPlan back;
  ASSERT_EQ(ReadExamPlanFile(path, back), PlanReadResult::Ok);
  EXPECT_TRUE(back.SameContents(p));
}

// A carriage return given as a character reference stays one: the writer
// writes it as a reference again, so open, save, open gives the same plan.
// One standing raw in the file is a line end, read as a line feed.
TEST_F(ExamFileTest, CarriageReturnsComeBackAsRead) {
  ExamPlan p;
  ASSERT_EQ(ReadExamPlanFile(QStringLiteral(ZU_TEST_DATA "/exams/plan_cr.xml"), p),
            PlanReadResult::Ok);
  EXPECT_EQ(p.监考表名, QStringLiteral("期中\n考试"));
  EXPECT_EQ(p.监考老师, (QStringList{"张老师\r\n李老师", "王老师\r"}));
  EXPECT_EQ(p.考室[0].监考表[0], (RoomSlot{"语文", "8:00\r", {"张老师\r", "李老师"}}));
  // The return stands between digits and a "#", and both neighbours must come through unchanged
  // when it is written as a reference.
  EXPECT_EQ(p.堂[0].时间, QStringLiteral("130\r#"));
  EXPECT_EQ(p.堂[0].具体安排[0].时间, QStringLiteral("\r"));

  const QByteArray bytes = ExamPlanDocument(p);
  // An XML parser turns a raw carriage return into a line feed, so a single one in the output
  // would change the plan on the next read.
  EXPECT_FALSE(bytes.contains('\r'));
  EXPECT_TRUE(bytes.contains("<时间>130&#13;#</时间>")) << bytes.toStdString();
  const QString path = Path("again.xml");
  ASSERT_TRUE(WriteExamPlanFile(p, path));
  ExamPlan back;
  ASSERT_EQ(ReadExamPlanFile(path, back), PlanReadResult::Ok);
  EXPECT_TRUE(back.SameContents(p));
  // Equal bytes show that a second save changes nothing in the file either.
  EXPECT_EQ(ExamPlanDocument(back), bytes);
}

TEST_F(ExamFileTest, RefusedFilesLeaveThePlanAsItWas) {
  ExamPlan good;
  ResetExamPlan(good, QDate(2026, 3, 4));
  // The school's message shows the name trimmed. The reference &#2; is put in after the document
  // is written, since pugixml would turn its ampersand into &amp;. In the last case C3 opens a
  // two-byte UTF-8 character, but 28 cannot continue it.
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"not xml", QByteArray("这不是XML"), "这不是一个有效的监考表文件！"},
      {"type", WithSystem(good, "类型", "课表"), "这不是一个有效的监考表文件！"},
      {"version", WithSystem(good, "版本", "V3.1"), "监考表版本不对！"},
      {"school", WithSystem(good, "学校名", " 第二中学  "),
       "这是第二中学的监考表，不是实验中学的监考表。"},
      // What the writer could not write back: open, save, open would differ.
      {"control character", WithSystem(good, "监考表名", "期\x01末"),
       "这不是一个有效的监考表文件！"},
      {"control character reference", WithSystem(good, "监考表名", "x").replace("x", "&#2;"),
       "这不是一个有效的监考表文件！"},
      {"invalid UTF-8", WithSystem(good, "监考表名", "\xC3\x28"), "这不是一个有效的监考表文件！"},
  };
  for (const Case& c : cases) {
    const QString path = Path(QString::fromUtf8(c.name) + ".xml");
    Write(path, c.bytes);
    ExamPlan p;
    // The other date gives this plan a different name from the file's, so a reader that filled in
    // some fields before refusing would be noticed.
    ResetExamPlan(p, QDate(2026, 5, 5));
    p.PlanFilePath = QStringLiteral("/keep.xml");
    const ExamPlan before = p;
    EXPECT_NE(ReadExamPlanFile(path, p), PlanReadResult::Ok) << c.name;
    EXPECT_TRUE(p.SameContents(before)) << c.name;
    EXPECT_EQ(p.PlanFilePath, before.PlanFilePath);
    EXPECT_EQ(ui.Messages().last(), "Ok|" + QString::fromUtf8(c.message)) << c.name;
  }
  ExamPlan fixture;
  EXPECT_EQ(ReadExamPlanFile(QStringLiteral(ZU_TEST_DATA "/exams/plan_control_chars.xml"), fixture),
            PlanReadResult::NotPlanFile);
  ExamPlan p;
  EXPECT_EQ(ReadExamPlanFile(Path("missing.xml"), p), PlanReadResult::NotFound);
  // A text that cannot name a file on Windows is reported like a missing file.
  EXPECT_EQ(ReadExamPlanFile(QStringLiteral("\n:<>"), p), PlanReadResult::NotFound);
}

TEST_F(ExamFileTest, FileWithoutRoomsGivesTheEmptyRoomList) {
  ExamPlan p;
  // The file has no rooms, classes, dates or slots, a teacher count that is no number and a period
  // count other than 6.
  const QByteArray bytes =
      "<监考表信息><系统><版本>V3.0</版本><类型>监考表</类型><学校名>实验中学</学校名>"
      "<监考教师数>abc</监考教师数><考试堂数>5</考试堂数></系统></监考表信息>";
  // The class is added before the reset so that the plan has a room and a class for the reader to
  // replace; neither may be left over afterwards.
  AddTinyClass(QStringLiteral("高一级"), QStringLiteral("1班"));
  ResetExamPlan(p, QDate(2026, 3, 4));
  ASSERT_EQ(ReadExamPlanDocument(bytes, p), PlanReadResult::Ok);
  ASSERT_EQ(p.考室.size(), 1);
  EXPECT_EQ(ExamRoomText(p.考室[0]), QStringLiteral("||"));
  EXPECT_EQ(p.考室[0].监考表.size(), 42);
  // The unreadable count becomes 2. The file's 5 periods are overruled by 6, because the slot
  // index relies on six periods a day.
  EXPECT_EQ(p.监考教师数, 2);
  EXPECT_EQ(p.考试堂数, 6);
  EXPECT_TRUE(p.参考班级.isEmpty());
  EXPECT_EQ(p.考试日期, QStringList(kExamDays, QString()));
  EXPECT_EQ(p.堂.size(), 42);
}

TEST_F(ExamFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  // The directory does not exist and saving does not create it. As there is no file to replace, no
  // question is asked and the failure is the one message.
  const QString path = Path("sub/none/plan.xml");
  EXPECT_FALSE(WriteExamPlanFile(ExamPlan{}, path));
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(ui.Messages().size(), 1);
  EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("Ok|保存监考文件失败！")));
  EXPECT_FALSE(WriteExamPlanFile(ExamPlan{}, QString()));
}

}  // namespace
}  // namespace zu::test
