#include "comments/VelmoState.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <sstream>
#include <vector>

#include "platform/PlatformFacts.h"
#include "platform/WholeFile.h"

namespace velmo {

const char* const kStudentFileName = "student.xml";
const char* const kLibraryFileName = "评语库.xml";

QString ApplicationTitle() { return QStringLiteral("LumoVelmo管理系统"); }

namespace {

class SilentPrompts : public Prompts {
 public:
  void Message(const QString&) override {}
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  void OpenUrl(const QString&) override {}
};

SilentPrompts silent;
Prompts* current = &silent;

VelmoState& stateSlot() {
  static VelmoState s;
  return s;
}

}  // namespace

VelmoState& State() { return stateSlot(); }

void ResetState() {
  VelmoState& s = stateSlot();
  s.StudentDoc.reset();
  s.PyLibDoc.reset();
  s.UserID = 0;
  s.UserName.clear();
  s.LibraryWhole = false;
  s.StudentFileHeld = false;
  s.PendingEdit = 0;
  s.SaveFailureShown = false;
  s.Settings = VelmoSettings();
  s.FileFolder.clear();
}

Prompts& CurrentPrompts() { return *current; }

Prompts* SetPrompts(Prompts* prompts) {
  Prompts* old = current;
  current = prompts ? prompts : &silent;
  return old;
}

QString SettingsFilePath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumo"),
                   QStringLiteral("Velmo"))
      .fileName();
}

VelmoSettings LoadSettings() {
  QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lumo"),
                QStringLiteral("Velmo"));
  VelmoSettings s;
  s.ServerBaseUrl = ini.value(QStringLiteral("server/baseUrl"), s.ServerBaseUrl).toString();
  s.TimeoutMs = ini.value(QStringLiteral("server/timeoutMs"), s.TimeoutMs).toInt();
  s.DownloadTimeoutMs =
      ini.value(QStringLiteral("server/downloadTimeoutMs"), s.DownloadTimeoutMs).toInt();
  s.HomePageUrl = ini.value(QStringLiteral("links/homePage"), s.HomePageUrl).toString();
  s.ContactUrl = ini.value(QStringLiteral("links/contact"), s.ContactUrl).toString();
  s.ContactText = ini.value(QStringLiteral("links/contactText"), s.ContactText).toString();
  if (s.TimeoutMs <= 0) s.TimeoutMs = VelmoSettings().TimeoutMs;
  if (s.DownloadTimeoutMs <= 0) s.DownloadTimeoutMs = VelmoSettings().DownloadTimeoutMs;
  // Absent keys are written out, so the file shows what can be set.
  const std::pair<const char*, QVariant> keys[] = {
      {"server/baseUrl", s.ServerBaseUrl},
      {"server/timeoutMs", s.TimeoutMs},
      {"server/downloadTimeoutMs", s.DownloadTimeoutMs},
      {"links/homePage", s.HomePageUrl},
      {"links/contact", s.ContactUrl},
      {"links/contactText", s.ContactText}};
  for (const auto& [key, value] : keys)
    if (!ini.contains(QString::fromLatin1(key))) ini.setValue(QString::fromLatin1(key), value);
  return s;
}

QString ReadPathOf(const QString& name) {
  const QString folder = State().FileFolder;
  if (!folder.isEmpty()) return QDir(folder).filePath(name);
  return platform::BesideProgramReadPath(name);
}

QString WritePathOf(const QString& name) {
  const QString folder = State().FileFolder;
  if (!folder.isEmpty()) return QDir(folder).filePath(name);
  // A copy in the user's data folder is read first, so it is the one kept
  // up to date; otherwise later starts would read a stale copy.
  const QString read = platform::BesideProgramReadPath(name);
  if (read != platform::ProgramFolder() + u'/' + name) return read;
  return platform::BesideProgramWritePath(name);
}

QString TextOf(const pugi::xml_node& node) { return QString::fromUtf8(node.text().get()); }

void SetText(pugi::xml_node node, const QString& text) {
  if (!node) return;
  // Text only: drop whatever the element held before.
  while (node.first_child()) node.remove_child(node.first_child());
  if (!text.isEmpty()) node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
  if (!parent) return {};
  pugi::xml_node c = parent.child(name);
  return c ? c : parent.append_child(name);
}

namespace {

bool blanksOnly(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Blanks are a text only where they are all an element holds; beside other
// children the reader drops them as layout. They are left out of the file
// too, so that what is written reads back as itself.
struct LayoutText : pugi::xml_tree_walker {
  std::vector<pugi::xml_node> found;
  bool for_each(pugi::xml_node& n) override {
    if (n.type() == pugi::node_pcdata && blanksOnly(n.value()) &&
        (n.previous_sibling() || n.next_sibling()))
      found.push_back(n);
    return true;
  }
};

}  // namespace

QByteArray DocumentBytes(const pugi::xml_node& doc) {
  pugi::xml_document copy;
  if (doc.type() == pugi::node_document) {
    for (pugi::xml_node c : doc.children()) copy.append_copy(c);
  } else {
    copy.append_copy(doc);
  }
  LayoutText layout;
  copy.traverse(layout);
  for (pugi::xml_node n : layout.found) n.parent().remove_child(n);
  std::ostringstream out;
  copy.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

bool SaveDocument(const pugi::xml_node& doc, const QString& path, QString* error) {
  const QByteArray data = DocumentBytes(doc);
  QFileInfo(path).absoluteDir().mkpath(QStringLiteral("."));
  return platform::WriteWholeFile(path, data, error);
}

bool ParseDocument(const QByteArray& data, pugi::xml_document& doc, QString* error) {
  // Texts are kept as they stand: a lone carriage return stays one, and a
  // text of blanks only is no layout to drop.
  constexpr unsigned flags =
      (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result r =
      doc.load_buffer(data.constData(), size_t(data.size()), flags, pugi::encoding_auto);
  if (r) return true;
  if (error)
    *error = QStringLiteral("%1（位置 %2）").arg(QString::fromUtf8(r.description())).arg(r.offset);
  doc.reset();
  return false;
}

}  // namespace velmo
