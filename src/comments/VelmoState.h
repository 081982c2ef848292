#pragma once
// What the windows of the comment program share: the two documents, the
// server account, the settings, the place of the files and the seam through
// which logic shows messages and asks for files.

#include <QString>
#include <pugixml.hpp>

namespace velmo {

QString ApplicationTitle();

// Settings the user can change (kept in the program's settings file).
struct VelmoSettings {
  QString ServerBaseUrl;  // ends in "pingyu/system/"; empty: no server
  QString HomePageUrl;
  QString ContactUrl;
  QString ContactText = QStringLiteral("联系我们");
  int TimeoutMs = 10000;           // one server request
  int DownloadTimeoutMs = 120000;  // the whole library download
  qint64 MaxReplyBytes = 4 << 20;  // one reply
};

// Messages, file dialogs and web pages, answered by the windows (or a
// scripted double in tests).
class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual void Message(const QString& text) = 0;
  // "" when cancelled.
  virtual QString OpenFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  virtual QString SaveFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  virtual void OpenUrl(const QString& url) = 0;
};

struct VelmoState {
  pugi::xml_document StudentDoc;
  pugi::xml_document PyLibDoc;
  qint16 UserID = 0;
  QString UserName;
  // PyLibDoc came whole from the file or from a complete download; an
  // empty or partial library is never written over the file.
  bool LibraryWhole = false;
  // An unreadable student.xml that could not be moved aside: kept as it is.
  bool StudentFileHeld = false;
  // An edit of the student file waiting to be written (its number; 0 none),
  // and whether a failed write was reported since the last good one.
  int PendingEdit = 0;
  bool SaveFailureShown = false;
  VelmoSettings Settings;
  // Where the program's files are read and written; empty: beside the
  // program (see StudentFilePath).
  QString FileFolder;
};

VelmoState& State();
// A fresh state (tests); the prompts stay.
void ResetState();

Prompts& CurrentPrompts();
// Installs the prompts; returns the previous ones (never null).
Prompts* SetPrompts(Prompts* prompts);
inline void Message(const QString& text) { CurrentPrompts().Message(text); }

// Loads and stores the settings.
VelmoSettings LoadSettings();
// The file that holds them.
QString SettingsFilePath();

// A file of the program: read from the user's data folder first, then the
// program folder; written to the program folder when writable.
QString ReadPathOf(const QString& name);
QString WritePathOf(const QString& name);
extern const char* const kStudentFileName;  // student.xml
extern const char* const kLibraryFileName;  // 评语库.xml

// Element text helpers (pugixml holds UTF-8).
QString TextOf(const pugi::xml_node& node);
void SetText(pugi::xml_node node, const QString& text);
// The first child element with this name, appended when missing.
pugi::xml_node Child(pugi::xml_node parent, const char* name);

// The document as UTF-8 without a declaration.
QByteArray DocumentBytes(const pugi::xml_node& doc);
// Writes through a temporary file; false with a reason on failure.
bool SaveDocument(const pugi::xml_node& doc, const QString& path, QString* error);
// Parses text-only documents; false with a reason when not well-formed.
bool ParseDocument(const QByteArray& data, pugi::xml_document& doc, QString* error);

}  // namespace velmo
