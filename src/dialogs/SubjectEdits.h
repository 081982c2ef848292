#pragma once
// The model side of the subject properties dialog: the working copy of a
// class subject (or of a group's template), the values the dialog's boxes
// hold, and the apply step that writes them back.

#include <QList>
#include <QString>
#include <QStringList>

#include "dialogs/HoursCheck.h"
#include "model/Records.h"
#include "model/ShownRecord.h"

namespace zu {

// What the dialog's boxes hold at apply.
struct SubjectEditValues {
  QList<LessonTypeRow> rows;    // one per lesson type
  QString requirements;         // the subject requirement grid's text
  QString teacherRequirements;  // the teacher requirement grid's (groups)
  QString room;
  QString teacher;
  bool isSubject = true;     // "学科"
  bool mainSubject = false;  // "主科"
  QStringList members;       // member list (groups)
};

// The record being edited and what it was when loaded, so that an apply
// can tell whether another window deleted or renumbered it meanwhile.
struct EditedSubject {
  qint16 Ban = -1;  // negative: group km's template
  qint16 km = 0;
  ShownRecord owner;  // the class, or the group, by identity
  QString name;       // the record's 名称 at load (the group's as last found)
  bool loaded = false;
  ClassSubjectRecord EditedRecord;
  SubjectEditValues shown;  // the boxes as loaded
};

// Takes the working copy of the record Ban/km names (an empty one when
// none does).
EditedSubject LoadEditedSubject(qint16 Ban, qint16 km);
// True while Ban/km still name the record that was loaded.
bool StillNamesLoadedRecord(const EditedSubject& e);
// Points Ban/km at the loaded record again when other windows renumbered
// the lists: the class by identity and its subject by name, or the group by
// identity whatever it is called now; false when it is gone.
bool FindLoadedRecord(EditedSubject& e);
// The message of a store refused because the record is gone.
void TellSubjectGone();

// Writes the values back into the loaded record, wherever it stands now; a
// record that is gone takes nothing (false, with a message). Only the boxes
// changed since `e.shown` are written (requirement codes and members one at
// a time); what other windows changed meanwhile stays, and a box changed in
// both places is named in one message. A teacher name that names
// nobody is only created after a Yes. `noHours` is set when a subject's hours add up to 0. The
// requirement codes are stored, and a class timetable made to obey them, only when they changed, so
// that an unchanged apply keeps the undo history.
bool ApplySubjectEdits(EditedSubject& e, const SubjectEditValues& v, bool* noHours = nullptr);

// The teachers of group gp: a subject's teachers from the class subjects of
// its name, a teaching group's from their 所属组; each once, in order found.
QStringList GroupMemberNames(qint16 gp);

// Makes exactly `members` list group gp in their 所属组 (nothing when the
// list is empty); empty entries are dropped. The tree follows.
void SyncGroupMembers(qint16 gp, const QStringList& members);

// The per-slot codes of a requirement text (either form), one per slot;
// false when an entry is no code.
bool CodesOfText(const QString& text, QList<qint16>& codes);

class EditedFields;
// The requirement text to store for a box loaded as `loaded`, `now` in the
// model and `edited` in the box, merged slot by slot; `now` itself when
// nothing is to be stored. A text that is no codes is stored when edited.
QString MergedCodesText(EditedFields& fields, const QString& caption, const QString& loaded,
                        const QString& now, const QString& edited);

}  // namespace zu
