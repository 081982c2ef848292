/*
 * Works on the comment library as an XML tree in which categories and their comments are two
 * parallel lists: position i in one must mean position i in the other. Functions that take a
 * category position reach its comments through CategoryComments, whose null node makes a loop over
 * it run zero times. LibraryWhole in the shared state decides whether PyLibDoc may be written
 * back. Comments the server has not accepted are told by a negative id or an unsent child, and
 * KeepUnsent joins lookup, update and append to carry them into another library.
 */
#include "comments/CommentLibrary.h"

#include <QFile>
#include <cmath>
#include <limits>

#include "comments/VelmoState.h"
#include "platform/TextConv.h"

namespace velmo {
namespace {

// Only elements of that name count, so other nodes between them do not shift the index. `i--`
// compares before it decrements: with i = 2, two matches are passed and the third is returned.
pugi::xml_node nthElement(pugi::xml_node parent, const char* name, int i) {
  if (i < 0) return {};
  for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name))
    if (i-- == 0) return n;
  return {};
}

// Skips text and comment nodes and ignores element names. Position alone picks the child, which is
// how the id (0) and the name (1) of a type are found.
pugi::xml_node nthChildElement(pugi::xml_node parent, int i) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && i-- == 0) return n;
  return {};
}

}  // namespace

bool ReadCommentLibrary(const QByteArray& data, pugi::xml_document& doc, QString* error) {
  if (!ParseDocument(data, doc, error)) return false;
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "allpy" || !root.child("pyku") || !root.child("alltypes")) {
    if (error) *error = QStringLiteral("不是评语库文件");
    // Drops the parsed tree, so a well-formed file of another kind leaves nothing behind in `doc`.
    doc.reset();
    return false;
  }
  return true;
}

bool LoadLibraryFile(QString* error) {
  QFile file(ReadPathOf(QString::fromUtf8(kLibraryFileName)));
  // A missing file leaves `error` untouched, which sets it apart from one that cannot be opened.
  if (!file.exists()) return false;
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  // Parsed into a local document first, so a file that fails the checks leaves PyLibDoc and
  // LibraryWhole as they were.
  pugi::xml_document doc;
  if (!ReadCommentLibrary(file.readAll(), doc, error)) return false;
  State().PyLibDoc.reset(doc);
  State().LibraryWhole = true;
  return true;
}

bool SaveLibraryFile(QString* error) {
  if (!State().LibraryWhole) return true;
  return SaveDocument(State().PyLibDoc, WritePathOf(QString::fromUtf8(kLibraryFileName)), error);
}

bool KeepLibraryLocally() {
  VelmoState& s = State();
  if (s.LibraryWhole) return true;
  // A file exists although no whole library is loaded; writing at the close would overwrite its
  // contents.
  if (QFile::exists(ReadPathOf(QString::fromUtf8(kLibraryFileName)))) return false;
  if (!s.PyLibDoc.child("allpy")) {
    s.PyLibDoc.reset();
    s.PyLibDoc.load_string("<allpy><pyku/><alltypes/></allpy>");
  }
  s.LibraryWhole = true;
  return true;
}

QStringList CategoryNames(const pugi::xml_document& lib) {
  QStringList names;
  for (pugi::xml_node t : lib.child("allpy").child("alltypes").children("type"))
    names << TextOf(nthChildElement(t, 1));
  return names;
}

QString CategoryId(const pugi::xml_document& lib, int i) {
  return TextOf(nthChildElement(nthElement(lib.child("allpy").child("alltypes"), "type", i), 0));
}

int CategoryIndex(const pugi::xml_document& lib, const QString& name) {
  return int(CategoryNames(lib).indexOf(name));
}

int CategoryForComment(pugi::xml_document& lib, const QString& name) {
  const int found = CategoryIndex(lib, name);
  if (found >= 0) return found;
  pugi::xml_node allpy = lib.child("allpy");
  if (!allpy) return -1;
  pugi::xml_node types = Child(allpy, "alltypes");
  // Counted before the new type is added, so it is the new type's index. With 3 categories it is
  // 3, and the loop below appends pys until index 3 exists, even when earlier ones were lacking.
  const int at = int(CategoryNames(lib).size());
  pugi::xml_node type = types.append_child("type");
  // The id stays empty but must be there, because CategoryNames takes the second child as the
  // name.
  type.append_child("id");
  SetText(type.append_child("name"), name);
  // The comments of the n-th category are the n-th pys.
  pugi::xml_node pyku = Child(allpy, "pyku");
  while (!CategoryComments(lib, at)) pyku.append_child("pys");
  return at;
}

pugi::xml_node CategoryComments(const pugi::xml_document& lib, int i) {
  return nthElement(lib.child("allpy").child("pyku"), "pys", i);
}

qint16 CommentId(const QString& text) {
  const auto n = conv::ToInt16(text);
  return n ? *n : qint16(0);
}

namespace {

LibraryComment commentOf(const pugi::xml_node& py) {
  return {CommentId(TextOf(py.child("id"))), TextOf(py.child("content")), TextOf(py.child("hh")),
          TextOf(py.child("xx"))};
}

}  // namespace

std::vector<LibraryComment> CommentsOf(const pugi::xml_document& lib, int i) {
  std::vector<LibraryComment> out;
  for (pugi::xml_node py : CategoryComments(lib, i).children("py")) out.push_back(commentOf(py));
  return out;
}

bool AppendComment(pugi::xml_document& lib, int category, const LibraryComment& c) {
  pugi::xml_node pys = CategoryComments(lib, category);
  if (!pys) return false;
  pugi::xml_node py = pys.append_child("py");
  SetText(py.append_child("id"), QString::number(c.id));
  SetText(py.append_child("content"), c.content);
  SetText(py.append_child("hh"), c.hh);
  SetText(py.append_child("xx"), c.xx);
  return true;
}

int UpdateComment(pugi::xml_document& lib, int category, qint16 id, const QString& content,
                  const QString& hh, const QString& xx) {
  int changed = 0;
  for (pugi::xml_node py : CategoryComments(lib, category).children("py")) {
    if (conv::Val(TextOf(py.child("id"))) != id) continue;
    SetText(Child(py, "content"), content);
    SetText(Child(py, "hh"), hh);
    SetText(Child(py, "xx"), xx);
    ++changed;
  }
  return changed;
}

qint16 NextLocalCommentId(const pugi::xml_document& lib) {
  // Starting at 0 gives -1 for a library without negative ids; with a lowest id of -4 the result
  // is -5.
  qint16 lowest = 0;
  for (int i = 0; CategoryComments(lib, i); ++i)
    for (const LibraryComment& c : CommentsOf(lib, i)) lowest = qMin(lowest, c.id);
  return lowest > std::numeric_limits<qint16>::min() ? qint16(lowest - 1) : lowest;
}

void RenumberComment(pugi::xml_document& lib, int category, qint16 from, qint16 to) {
  for (pugi::xml_node py : CategoryComments(lib, category).children("py"))
    if (CommentId(TextOf(py.child("id"))) == from) SetText(Child(py, "id"), QString::number(to));
}

bool IsUnsent(const pugi::xml_node& py) {
  return CommentId(TextOf(py.child("id"))) < 0 || py.child("unsent");
}

// Old marks are removed before one is added, so marking twice still leaves a single unsent child.
void SetUnsent(pugi::xml_document& lib, int category, qint16 id, bool unsent) {
  for (pugi::xml_node py : CategoryComments(lib, category).children("py")) {
    if (CommentId(TextOf(py.child("id"))) != id) continue;
    while (pugi::xml_node mark = py.child("unsent")) py.remove_child(mark);
    if (unsent) py.append_child("unsent");
  }
}

std::vector<UnsentComment> UnsentComments(const pugi::xml_document& lib) {
  std::vector<UnsentComment> out;
  // `names.value(i)` gives an empty name instead of failing when there are more pys than types.
  const QStringList names = CategoryNames(lib);
  for (int i = 0; CategoryComments(lib, i); ++i)
    for (pugi::xml_node py : CategoryComments(lib, i).children("py"))
      if (IsUnsent(py)) out.push_back({i, names.value(i), commentOf(py)});
  return out;
}

int KeepUnsent(pugi::xml_document& lib, const QString& category, const LibraryComment& c) {
  const int at = CategoryForComment(lib, category);
  if (at < 0) return at;
  // Zero changed means that no py here has this id, and only then is the comment appended.
  if (UpdateComment(lib, at, c.id, c.content, c.hh, c.xx) == 0) AppendComment(lib, at, c);
  // A negative id already counts as unsent in IsUnsent, so only other ids need the mark.
  if (c.id >= 0) SetUnsent(lib, at, c.id, true);
  return at;
}

}  // namespace velmo
