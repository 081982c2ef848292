#pragma once
// Saves a workbook as Office Open XML (.xlsx) content.

#include <QString>

#include "platform/WorkbookFile.h"

namespace platform {

class Workbook;

// Writes the whole workbook under `path` (any extension is kept: the
// readers go by content). The file replaces the old one only when complete,
// so a failed save leaves the old file whole; the old file's permissions are
// kept, and a link has its target replaced. Draft and black-and-white
// printing are not kept; error values are saved as their code text.
// Nor is a workbook of more cells than the readers take, under `limits`,
// from a file of the size it makes.
bool SaveXlsx(const Workbook& book, const QString& path, QString* error = nullptr,
              const WorkbookReadLimits& limits = {});

}  // namespace platform
