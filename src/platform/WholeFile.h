#pragma once
// Writing a file whole or not at all.

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `data` to a temporary beside `path` and renames it over the old
// file, which keeps its mode (and, for a link, the link). False, with the
// reason, when any step fails; the old file then stays as it was. A write
// cut short (a full disk) counts as a failure, which QSaveFile alone lets
// through when it happens in its final flush.
bool WriteWholeFile(const QString& path, const QByteArray& data, QString* reason = nullptr);

}  // namespace platform
