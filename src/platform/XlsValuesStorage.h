#pragma once
// The workbook stream of an old binary workbook: the compound file (OLE2)
// that holds it is read here, trusting none of its sizes, counts or chains.

#include <QByteArray>
#include <QString>

namespace platform {

// The stream "Workbook" (else "Book") of the root storage of the compound
// file `file`; false with a message when there is none or the file is
// damaged. What it returns is never more than the file holds.
bool XlsWorkbookStream(const QByteArray& file, QByteArray* stream, QString* error);

}  // namespace platform
