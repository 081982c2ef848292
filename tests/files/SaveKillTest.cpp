// A process saving a large school to the XML timetable file is killed at
// random moments; the file it was replacing must be whole every time.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "FilesFixture.h"
#include "files/XmlTimetable.h"
#include "model/School.h"

namespace zu::test {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether process `pid` holds a file of folder `dir` open (the save's
// temporary file, named or not).
bool WritesInto(qint64 pid, const QString& dir) {
  const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
  for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
    if (QFile::symLinkTarget(fds + u'/' + fd).startsWith(dir + u'/')) return true;
  return false;
}

class SaveKillTest : public FilesTest {};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileWhole) {
  BuildTwoWeekSchool();
  const QString path = Path(QStringLiteral("课表.ykb"));
  ASSERT_TRUE(CloseXML(path));
  const QByteArray old = ReadAll(path);
  const QString copy = Path(QStringLiteral("whole.xml"));

  const quint32 seed = QRandomGenerator::global()->generate();
  QRandomGenerator random(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  int midway = 0;
  constexpr int kKills = 12;
  for (int i = 0; i < kKills; ++i) {
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(old), old.size());
    }
    QProcess child;
    child.start(QStringLiteral(ZU_SAVE_KILL_CHILD),
                {path, Path(QStringLiteral("child-userset.xml")), copy});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(60000));
    const QByteArray said = child.readLine().trimmed();
    ASSERT_TRUE(said.startsWith("saving ")) << said.constData();
    // Every other kill waits for the file to be written, the others come
    // any time within three saves.
    const qint64 saveMs = qMax(said.mid(7).toLongLong(), qint64(1));
    qint64 delay = 0;
    if (i % 2) {
      // A loaded machine may take long to reach the write: a minute at most.
      for (QDeadlineTimer limit(60000);
           !limit.hasExpired() && !WritesInto(child.processId(), dir.path());)
        QThread::usleep(200);
      if (WritesInto(child.processId(), dir.path())) ++midway;
    } else {
      delay = qint64(random.bounded(quint32(3 * saveMs + 60)));
      QThread::msleep(quint64(delay));
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));

    const QByteArray now = ReadAll(path);
    const QByteArray large = ReadAll(copy);
    ASSERT_NE(old, large);
    EXPECT_TRUE(now == old || now == large) << "kill " << i << " after " << delay << " ms";
    // A named temporary, if the save used one, is left over.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
      if (name.startsWith(QStringLiteral("课表.ykb."))) QFile::remove(dir.filePath(name));
    EXPECT_EQ(OpenXML(path), XmlOpenResult::Opened) << "kill " << i;
    EXPECT_EQ(M.Classes.size(), now == old ? 2 : 60) << "kill " << i;
    BuildTwoWeekSchool();
  }
  std::printf("%d of %d kills came while the file was open for writing\n", midway, kKills);
  EXPECT_GT(midway, 0);
}

}  // namespace
}  // namespace zu::test
