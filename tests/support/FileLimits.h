#pragma once
// Writing that fails as on a full disk, and folders this process cannot
// write into, for the tests of saves that must fail cleanly.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <utility>
#include <vector>

namespace zu::test {

// Writing beyond `bytes` into any file fails while the limit holds.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit r = saved_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t old_;
};

// While it lives, `folder` has no write bits, and a process running as root
// (which writes anywhere) runs as the user nobody, with every folder above
// `folder` open to it. Folders the test still wants written into must be
// open to everyone (mode 0777).
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder) : folder_(folder) {
    mode_ = QFileInfo(folder).permissions();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (geteuid() != 0) return;
    for (QDir up(QFileInfo(folder).absolutePath()); !up.isRoot(); up.cdUp()) {
      const QFile::Permissions p = QFileInfo(up.path()).permissions();
      // nobody keeps root's group: both count.
      const QFile::Permissions open =
          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
      if ((p & open) != open) {
        opened_.emplace_back(up.path(), p);
        QFile::setPermissions(up.path(), p | open);
      }
    }
    // The saved user id stays root, so the destructor can come back. A
    // change of user makes /proc/self root's; it is made ours again, as
    // for any process of that user.
    dropped_ = setresuid(kNobody, kNobody, 0) == 0;
    if (dropped_) prctl(PR_SET_DUMPABLE, 1);
  }
  ~ReadOnlyFolder() {
    if (dropped_) (void)!setresuid(0, 0, 0);
    for (const auto& [path, p] : opened_) QFile::setPermissions(path, p);
    QFile::setPermissions(folder_, mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Whether the folder really refuses this process.
  bool Holds() const { return !QFileInfo(folder_).isWritable(); }

  static void OpenToAll(const QString& folder) {
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
  }

 private:
  static constexpr uid_t kNobody = 65534;
  QString folder_;
  QFile::Permissions mode_;
  std::vector<std::pair<QString, QFile::Permissions>> opened_;
  bool dropped_ = false;
};

}  // namespace zu::test
