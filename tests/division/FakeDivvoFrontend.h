#pragma once
// A scripted desktop for the class-division window: records every message
// and web address, and answers the file dialog from a queue.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "division/DivvoFrontend.h"

namespace divvo::test {

class FakeDivvoFrontend : public DivvoFrontend {
 public:
  // Next file dialog answers: a path, "" for cancel, nullopt for a dialog
  // that fails. An unscripted dialog is cancelled.
  std::deque<std::optional<QString>> files;
  QStringList messages;
  QStringList addresses;
  // The last file dialog's caption, folder and filters.
  QString dialogCaption, dialogFolder;
  QStringList dialogFilters;

  void MessageBox(QWidget*, const QString& text) override { messages << text; }
  bool OpenFileName(QWidget*, const QString& caption, const QString& folder,
                    const QStringList& filters, QString* path) override {
    dialogCaption = caption;
    dialogFolder = folder;
    dialogFilters = filters;
    std::optional<QString> next = QString();
    if (!files.empty()) {
      next = files.front();
      files.pop_front();
    }
    if (!next) return false;
    *path = *next;
    return true;
  }
  void OpenWebAddress(const QString& address) override { addresses << address; }
};

}  // namespace divvo::test
