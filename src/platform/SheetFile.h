#pragma once
// A workbook file held open, whose sheets are read whole (values, formats,
// merged areas, sizes, page set-up) one at a time when asked for: a reader
// that needs one sheet of a book holds that sheet alone.

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/WorkbookFile.h"
#include "platform/WorkbookTypes.h"

namespace platform {

class SheetValues;
class Workbook;

class SheetFile {
 public:
  // The values of each sheet as the opening read has them, before they
  // go; by position.
  using SheetSeen = std::function<void(int index, const SheetValues& sheet)>;
  // Reads every sheet once, as a load of the file would, one at a time,
  // showing its values to `seen` and letting them go: a file a load
  // refuses is refused with the same message (null, `error` saying why).
  static std::unique_ptr<SheetFile> Open(const QString& path, QString* error = nullptr,
                                         const WorkbookReadLimits& limits = {},
                                         const SheetSeen& seen = {});
  // As a loaded workbook names them.
  const QStringList& SheetNames() const { return names_; }
  // The position of the sheet named (letter case ignored); -1 for none.
  qsizetype IndexOf(const QString& name) const;
  // Whether the block of the named sheet's values is one a reader may take
  // whole (BlockFits), as the opening read found it: a sheet too large is
  // refused before it is read.
  bool BlockFits(const QString& name, QString* error) const;
  // A workbook holding the sheet named (letter case ignored), read now from
  // the file as it was when opened, within the bounds of a load; null when
  // there is none (error left empty) or it cannot be read (error says why).
  std::shared_ptr<Workbook> Sheet(const QString& name, QString* error);

 private:
  SheetFile() = default;
  QFile file_;
  qint64 bytes_ = 0;
  WorkbookReadLimits limits_;
  QStringList names_;
  std::vector<CellRange> areas_;  // of the sheets' values
  // An old binary workbook, read whole for its values.
  std::shared_ptr<Workbook> whole_;
};

}  // namespace platform
