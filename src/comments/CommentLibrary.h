#pragma once
// The comment library 评语库.xml: allpy/pyku holds one pys per category, in
// the order of the type elements of allpy/alltypes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace velmo {

struct LibraryComment {
  qint16 id = 0;
  QString content, hh, xx;
};

// Parses a library file; false with a reason when it is not one.
bool ReadCommentLibrary(const QByteArray& data, pugi::xml_document& doc, QString* error);

// Reads 评语库.xml into PyLibDoc; false when there is none or it is unusable.
bool LoadLibraryFile(QString* error);
// Writes PyLibDoc to 评语库.xml, unless it is not a whole library (then
// true, and nothing written).
bool SaveLibraryFile(QString* error);

// Makes PyLibDoc the library written back at the close, for a comment kept
// on this computer; false when that would replace a library file that could
// not be read.
bool KeepLibraryLocally();

// Category names (second child of each type), in order.
QStringList CategoryNames(const pugi::xml_document& lib);
// The id text (first child) of category i, or "".
QString CategoryId(const pugi::xml_document& lib, int i);
// Position of the first category of that name, -1 when none.
int CategoryIndex(const pugi::xml_document& lib, const QString& name);
// Position of the category of that name; when the library has none, a
// category of this computer only (no server id, no comments) is added.
int CategoryForComment(pugi::xml_document& lib, const QString& name);
// The i-th pys under allpy/pyku (null when none).
pugi::xml_node CategoryComments(const pugi::xml_document& lib, int i);
std::vector<LibraryComment> CommentsOf(const pugi::xml_document& lib, int i);

// The 16-bit id of a comment's id text (0 when it is no such number).
qint16 CommentId(const QString& text);

// Appends a py (id, content, hh, xx) to the category's pys.
bool AppendComment(pugi::xml_document& lib, int category, const LibraryComment& c);
// Every py of the category with that id gets the new content, hh and xx;
// gives how many changed.
int UpdateComment(pugi::xml_document& lib, int category, qint16 id, const QString& content,
                  const QString& hh, const QString& xx);

// The id for a comment written while not signed in: below 0 and below every
// id of the library, so that it is edited as itself until the server gives
// it one.
qint16 NextLocalCommentId(const pugi::xml_document& lib);
// The py of the category with id `from` takes id `to`.
void RenumberComment(pugi::xml_document& lib, int category, qint16 from, qint16 to);

// A comment the server has not taken: written while not signed in (an id
// below 0), or changed without the server taking the change (marked).
bool IsUnsent(const pugi::xml_node& py);
// Marks or unmarks every py of the category with that id.
void SetUnsent(pugi::xml_document& lib, int category, qint16 id, bool unsent);

struct UnsentComment {
  int position = -1;  // of its category
  QString category;
  LibraryComment comment;
};
// Every unsent comment, in library order.
std::vector<UnsentComment> UnsentComments(const pugi::xml_document& lib);
// Puts the comment into its category (added when missing) as unsent: over
// the comment of that id, or at the end. Gives the category's position.
int KeepUnsent(pugi::xml_document& lib, const QString& category, const LibraryComment& c);

}  // namespace velmo
