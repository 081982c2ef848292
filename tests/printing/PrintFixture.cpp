#include "PrintFixture.h"

#include "model/School.h"
#include "platform/PlatformFacts.h"

namespace zu::test {
namespace {

class RecordingProgress final : public PrintProgress {
 public:
  explicit RecordingProgress(QStringList* log) : log_(log) {}
  ~RecordingProgress() override { *log_ << QStringLiteral("closed"); }
  void SetText(const QString& text) override { *log_ << text; }

 private:
  QStringList* log_;
};

}  // namespace

void PrintFixture::Build(int days, int periods, int weeks) {
  ResetSchool(days, periods, weeks);
  for (int p = 0; p < M.Periods.size(); ++p) M.Periods[p].类型 = p < 4 ? 0 : 1;
  M.学校名 = QStringLiteral("实验中学");
  M.课表名 = QStringLiteral("秋季课表");
  M.打印选项 = QStringLiteral("111111111000000");
  M.每排课表 = 1;
  for (const char* name : {"1班", "2班"}) {
    const qint16 c = AddTinyClass(QStringLiteral("初一"), QString::fromUtf8(name));
    M.Classes[c].年级名简 = QStringLiteral("一");
    M.Classes[c].班名简 = QString::number(c + 1);
  }
  AddTinySubject(0, QStringLiteral("语文"), QStringLiteral("张"), 5);
  AddTinySubject(0, QStringLiteral("数学"), QStringLiteral("李"), 5);
  AddTinySubject(1, QStringLiteral("语文"), QStringLiteral("李"), 5);
}

void PrintFixture::SetUp() {
  previous =
      SetPrintProgressFactory([this](const QString& ShowTxt) -> std::unique_ptr<PrintProgress> {
        progress << ShowTxt;
        return std::make_unique<RecordingProgress>(&progress);
      });
  Build(5, 8, 1);
}

void PrintFixture::TearDown() {
  SetPrintProgressFactory(previous);
  templateLock.reset();
}

void PrintFixture::LockTemplate() {
  templateLock = LockPrintTemplate();
  ASSERT_NE(templateLock, nullptr);
}

void PrintFixture::Put(qint16 ban, int slot, int week, const QString& subject,
                       const QString& teacher, const QString& room) {
  const int cell = slot * M.周数 + week;
  CellRecord& k = M.Classes[ban].课表[cell];
  k.课程 = subject;
  k.教师 = teacher;
  k.教室 = room;
  for (const QString& name : teacher.split(u' ', Qt::SkipEmptyParts))
    for (TeacherRecord& t : M.Teachers)
      if (t.姓名 == name) t.课表[cell] = ban;
}

}  // namespace zu::test
