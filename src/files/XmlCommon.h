#pragma once
// Element access and text forms shared by the reader and the writer of the
// XML timetable file. Internal to src/files.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace zu::xmlfile {

// ---- reading --------------------------------------------------------------

// Text of the first child element `name`; nullopt when there is none.
std::optional<QString> ChildText(pugi::xml_node n, const char* name);
QString NodeText(pugi::xml_node n);

// Whole-text numbers: blanks around allowed, fractions half to even;
// nullopt for empty, non-numeric or out-of-range texts.
std::optional<qint16> Int16Of(const char* s);
std::optional<qint16> Int16Of(const QString& s);
std::optional<qint32> Int32Of(const char* s);
// "0" false, other numbers true, "True"/"False" in any case.
std::optional<bool> FlagOf(const char* s);

// Field setters: missing element or unconvertible text leaves the field.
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

// ---- writing --------------------------------------------------------------

// UTF-8 of a text without the characters XML 1.0 cannot hold (controls other
// than tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
std::string XmlSafeUtf8(const QString& text);

// Appends element `name` with the text (no text node for an empty text).
pugi::xml_node AddText(pugi::xml_node parent, const char* name, const QString& text);
pugi::xml_node AddUtf8(pugi::xml_node parent, const char* name, const char* text);
pugi::xml_node AddNumber(pugi::xml_node parent, const char* name, qint32 value);

// Decimal text of a number list joined by `sep`.
std::string JoinNumbers(const QList<qint16>& values, char sep);

}  // namespace zu::xmlfile
