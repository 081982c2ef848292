#pragma once
// What the new-timetable wizard does to the school, apart from its window:
// the list splitting, the class counts, the prefill of its first page, the
// build, its help texts and its save link.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace zu {

// The texts of the wizard's first page. Line breaks are CR LF.
struct NewSystemTexts {
  QString Text1;                 // timetable name
  QString Text5;                 // subjects
  QString Text4;                 // teachers
  QString Text12;                // shared rooms
  std::array<QString, 7> Text2;  // grade names
  std::array<QString, 7> Text3;  // class counts
};

// The design-time texts of the first page.
NewSystemTexts NewSystemDesignTexts();

// The first page as loading fills it from the model and today's date (in
// the system's short date form).
NewSystemTexts NewSystemPrefill(const QDate& today = QDate::currentDate());

// The names of a list box: full-width and ASCII commas, line breaks of any
// kind and tabs separate; blanks are removed; empty names are skipped.
QStringList SplitNameList(const QString& text);

// The number of classes of a count box ("" counts 0); nullopt when the text
// is no whole number of 16 bits.
std::optional<qint16> ClassCountOf(const QString& text);

// Throws the school away and builds a new one from the texts.
void BuildNewSystem(const NewSystemTexts& texts);

// The help text of page 1 or 2; "" for any other page.
QString NewSystemHelpText(int page);

// The save link: asks for a file while there is no current file (with the
// overwrite question) and saves through `save` (default SaveSystem). True
// when saved.
bool NewSystemSave(const std::function<bool(const QString&)>& save = {});

}  // namespace zu
