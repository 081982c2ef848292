#pragma once
// The model side of the subjects and groups dialog: what it lists for a
// group, and the apply step of its boxes.

#include <QString>
#include <QStringList>

namespace zu {

class ShownRecord;

// The class subjects of group gp ("2008级1班 语文") and its teachers: for a
// subject the classes teaching it and their teachers; for a teaching group
// its members and the class subjects whose GroupList names it.
struct GroupListing {
  QStringList courses;
  QStringList teachers;
};
GroupListing ListGroup(qint16 gp);

// The boxes of the dialog for one group.
struct GroupValues {
  QString name;          // a change goes through RenameGroup
  QString pinyin;        // 拼音码
  QString teacherTs;     // 特殊情况
  QString subjectCodes;  // the template's requirement text
  bool isSubject = true;
};
GroupValues LoadGroupValues(qint16 gp);

// Writes the boxes, filled as `loaded`, to the group `shown`, found again (gp
// set to it) when other windows renumbered or renamed the groups; false
// (with a message) when it is gone. Only the boxes changed since are written
// (requirement codes a slot at a time); what other windows changed meanwhile
// stays, and a box changed in both places is named in one message. The
// template's codes are stored only when they changed, so an apply that
// changes the kind alone keeps the undo history.
bool ApplyGroupValues(qint16& gp, ShownRecord& shown, const GroupValues& loaded,
                      const GroupValues& v);

// "新建": every name of the "|" list trimmed, blanks skipped, made a
// subject; returns the last one's index, or `gp` when none was given.
qint16 AddGroupsFromList(const QString& names, qint16 gp, qint16 isSubject);

}  // namespace zu
