/*
 * Stages the data in a QSaveFile and commits only after every byte is written and flushed, sending
 * each failed step through one exit that cancels the write and returns false.
 */
#include "platform/WholeFile.h"

#include <QSaveFile>

namespace platform {

bool WriteWholeFile(const QString& path, const QByteArray& data, QString* reason) {
  QSaveFile file(path);
  const auto failed = [&](const QString& why) {
    if (reason) *reason = why;
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  if (file.write(data) != data.size() || !file.flush())
    return failed(QStringLiteral("写入不完整，磁盘可能已满（%1）").arg(file.errorString()));
  if (!file.commit()) return failed(file.errorString());
  return true;
}

}  // namespace platform
