#pragma once
// Element access and text forms of the XML timetable file, for its reader
// and the occupancy text. Internal to src/files.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zu::xmlfile {

// ---- reading --------------------------------------------------------------

// Element names are short: compared in place, without a library call.
inline bool SameName(const char* a, const char* b) {
  for (; *a == *b; ++a, ++b)
    if (!*a) return true;
  return false;
}

// Text of the first child element `name`; nullopt when there is none.
std::optional<QString> ChildText(pugi::xml_node n, const char* name);
QString NodeText(pugi::xml_node n);

// Whole-text numbers: blanks around allowed, fractions half to even;
// nullopt for empty, non-numeric or out-of-range texts.
std::optional<qint16> Int16Of(const char* s);
std::optional<qint16> Int16Of(QStringView s);
// The same on a piece of a longer text.
std::optional<qint16> Int16OfPiece(std::string_view s);
std::optional<qint32> Int32Of(const char* s);
// "0" false, other numbers true, "True"/"False" in any case.
std::optional<bool> FlagOf(const char* s);

// The child elements of one element, looked up by name one after the
// other. Asked for in the order the writer puts them, each is the next
// child, found without a search; otherwise the children are searched. The
// first child of a name counts, as with pugi::xml_node::child. Each name is
// to be asked for once.
class ChildIndex {
 public:
  explicit ChildIndex(pugi::xml_node e);
  pugi::xml_node operator()(const char* name);

 private:
  pugi::xml_node e_, next_;
  bool inOrder_ = true;  // every child before next_ was asked for
};

// Field setters on a child that may be missing (null): a missing element or
// an unconvertible text leaves the field.
void SetText(pugi::xml_node c, QString& field);
void SetInt16(pugi::xml_node c, qint16& field);
void SetInt32(pugi::xml_node c, qint32& field);
void SetFlag(pugi::xml_node c, qint16& field);

// The same, on the first child `name` of `n`.
void ReadText(pugi::xml_node n, const char* name, QString& field);
void ReadInt16(pugi::xml_node n, const char* name, qint16& field);
void ReadInt32(pugi::xml_node n, const char* name, qint32& field);
void ReadFlag(pugi::xml_node n, const char* name, qint16& field);

// Number of child elements named `name`.
qsizetype CountChildren(pugi::xml_node n, const char* name);

// A teacher's occupancy text into `cells` entries: pieces at ",", parsing
// stops at the first piece that is no 16-bit number, the rest are 0.
QList<qint16> OccupancyOf(const char* text, qsizetype cells);

// Requirement text into `slotCount` codes: pieces at "|", each "0" & trimmed
// piece a whole 16-bit number; nullopt when a piece does not convert.
std::optional<QList<qint16>> RequirementCodes(const char* text, qsizetype slotCount);

// ---- writing documents (the exam plan file and other small XML files) ----

// UTF-8 of a text without the characters XML 1.0 cannot hold (controls other
// than tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
std::string XmlSafeUtf8(const QString& text);

// Appends element `name` with the text (no text node for an empty text).
pugi::xml_node AddText(pugi::xml_node parent, const char* name, const QString& text);

}  // namespace zu::xmlfile
