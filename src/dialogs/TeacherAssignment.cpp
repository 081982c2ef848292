/*
 * Converts between the assignment text and a list of entries, and builds such a text from the
 * model. StrtoSZ and SZtoStr are the two directions; BuildTeacherAssignment skips the list and
 * joins the same six fields directly.
 */
#include "dialogs/TeacherAssignment.h"

#include <QStringList>

#include "model/School.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

// A whole number with its sign ("-1" stays -1), else its leading digits.
qint16 number(const QString& field) {
  return conv::ToInt16(field).value_or(conv::Int16OfText(field));
}

}  // namespace

QList<AssignmentEntry> StrtoSZ(const QString& inChr) {
  QList<AssignmentEntry> out;
  for (const QString& piece : inChr.split(u',')) {
    if (piece.isEmpty()) continue;
    // A short piece is padded with empty fields, since f[0] to f[5] are read below; fields after
    // the sixth are dropped.
    QStringList f = piece.split(u'|');
    while (f.size() < 6) f.append(QString());
    AssignmentEntry e;
    e.Number = number(f[0]);
    e.ClassIndex = number(f[1]);
    e.CourseIndex = number(f[2]);
    e.GradeName = f[3];
    // A flag that cannot be read counts as not selected.
    e.Ticked = conv::Flag(conv::ToBool(f[4]).value_or(false));
    e.CurrentTeacher = f[5];
    out.append(e);
  }
  return out;
}

// ListRow is not part of the text, so it is back at -1 after a round trip.
QString SZtoStr(const QList<AssignmentEntry>& entries) {
  QStringList out;
  for (const AssignmentEntry& e : entries)
    out.append(QStringList{
        QString::number(e.Number), QString::number(e.ClassIndex), QString::number(e.CourseIndex),
        e.GradeName, e.Ticked ? QStringLiteral("True") : QStringLiteral("False"), e.CurrentTeacher}
                   .join(u'|'));
  return out.join(u',');
}

QString BuildTeacherAssignment(const std::function<bool(qint16 ban, qint16 km)>& selected) {
  QStringList out;
  QStringList seen;  // a name held by two groups offers its courses once
  for (const GroupRecord& g : M.Groups) {
    if (g.名称.isEmpty() || seen.contains(g.名称)) continue;
    seen.append(g.名称);
    for (qsizetype b = 0; b < M.Classes.size(); ++b) {
      const ClassRecord& c = M.Classes[b];
      for (qsizetype k = 0; k < c.科目.size(); ++k) {
        const ClassSubjectRecord& s = c.科目[k];
        if (s.名称.isEmpty() || s.名称 != g.名称) continue;
        // An empty `selected` function leaves each course unselected. Both indexes are positions
        // in the model's lists, so the text fits only while classes and courses keep their order.
        const bool on = selected && selected(qint16(b), qint16(k));
        out.append(QStringList{QStringLiteral("-1"), QString::number(b), QString::number(k),
                               c.年级名, on ? QStringLiteral("true") : QStringLiteral("false"),
                               s.教师}
                       .join(u'|'));
      }
    }
  }
  return out.join(u',');
}

}  // namespace zu
