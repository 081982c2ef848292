// A process saving a large school to the XML timetable file is killed at
// random moments; the file it was replacing must be whole every time.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <functional>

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

class SaveKillTest : public FilesTest {
 protected:
  // Starts the saving child `kills` times over a fresh copy of `old` at
  // `path` and kills it, every other time once the file is open for
  // writing, else at any moment within three saves; `check` looks at what
  // is left (the file, the child's whole copy, the round). Gives how many
  // kills came while the child was writing.
  int KillSaves(const QString& path, const QByteArray& old, const QStringList& args,
                const QString& copy, int kills,
                const std::function<void(const QByteArray&, const QByteArray&, int)>& check) {
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int midway = 0;
    for (int i = 0; i < kills; ++i) {
      {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(old), old.size());
      }
      QProcess child;
      child.start(QStringLiteral(ZU_SAVE_KILL_CHILD), args);
      EXPECT_TRUE(child.waitForStarted());
      EXPECT_TRUE(child.waitForReadyRead(60000));
      const QByteArray said = child.readLine().trimmed();
      if (!said.startsWith("saving ")) {
        ADD_FAILURE() << said.constData();
        return midway;
      }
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
      EXPECT_TRUE(child.waitForFinished(60000));
      SCOPED_TRACE(testing::Message() << "kill " << i << " after " << delay << " ms");
      const QByteArray large = ReadAll(copy);
      EXPECT_NE(old, large);
      check(ReadAll(path), large, i);
      // A named temporary, if the save used one, is left over.
      const QString prefix = QFileInfo(path).fileName() + u'.';
      for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(prefix)) QFile::remove(dir.filePath(name));
    }
    std::printf("%d of %d kills came while the file was open for writing\n", midway, kills);
    return midway;
  }
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileWhole) {
  BuildTwoWeekSchool();
  const QString path = Path(QStringLiteral("课表.ykb"));
  ASSERT_TRUE(CloseXML(path));
  const QByteArray old = ReadAll(path);
  const QString copy = Path(QStringLiteral("whole.xml"));
  const int midway =
      KillSaves(path, old, {path, Path(QStringLiteral("child-userset.xml")), copy}, copy, 12,
                [&](const QByteArray& now, const QByteArray& large, int i) {
                  EXPECT_TRUE(now == old || now == large);
                  EXPECT_EQ(OpenXML(path), XmlOpenResult::Opened) << "kill " << i;
                  EXPECT_EQ(M.Classes.size(), now == old ? 2 : 60) << "kill " << i;
                  BuildTwoWeekSchool();
                });
  EXPECT_GT(midway, 0);
}

TEST_F(SaveKillTest, AKilledPdfSaveLeavesTheOldFileWhole) {
  const QString path = Path(QStringLiteral("课表.pdf"));
  const QByteArray old = "%PDF-1.4 an older print-out\n%%EOF\n";
  const QString copy = Path(QStringLiteral("whole.pdf"));
  const int midway =
      KillSaves(path, old, {QStringLiteral("--pdf"), path, copy}, copy, 8,
                [&](const QByteArray& now, const QByteArray& large, int) {
                  // A new PDF differs from the copy only in its time stamps.
                  const bool whole = now.size() == large.size() && now.startsWith("%PDF-") &&
                                     now.trimmed().endsWith("%%EOF");
                  EXPECT_TRUE(now == old || whole) << now.size() << " of " << large.size();
                });
  EXPECT_GT(midway, 0);
}
}  // namespace
}  // namespace zu::test
