/*
 * Reads and builds the string keys of the tree's nodes. The first three characters give the kind
 * and the rest the name, except in link keys, which read BTE_, then b or g with an index, then _
 * and the teacher's name. The readers answer -1, an empty string or an invalid LinkKey when the
 * key is of another kind.
 */
#include "mainwindow/PaneHost.h"
#include "model/Lookups.h"

namespace zu {

KeyKind KindOfKey(const QString& key) {
  static const struct {
    const char* prefix;
    KeyKind kind;
  } kKinds[] = {
      {"Mlj", KeyKind::Grade},   {"Sba", KeyKind::Class},      {"Mte", KeyKind::TeachersRoot},
      {"Ste", KeyKind::Teacher}, {"BTE", KeyKind::Link},       {"Mjs", KeyKind::RoomsRoot},
      {"Sjs", KeyKind::Room},    {"Mgp", KeyKind::GroupsRoot}, {"Sgp", KeyKind::Group},
  };
  const QStringView kind = QStringView(key).left(3);
  for (const auto& k : kKinds)
    if (kind == QLatin1String(k.prefix)) return k.kind;
  return KeyKind::Other;
}

QString NameOfKey(const QString& key) { return key.mid(3); }

qint16 ClassOfKey(const QString& key) {
  return KindOfKey(key) == KeyKind::Class ? FindClass(NameOfKey(key)) : qint16(-1);
}

qint16 GradeOfKey(const QString& key) {
  return KindOfKey(key) == KeyKind::Grade ? FindGrade(NameOfKey(key)) : qint16(-1);
}

QString TeacherOfKey(const QString& key) {
  switch (KindOfKey(key)) {
    case KeyKind::Teacher:
      return NameOfKey(key);
    // Only the first two underscores separate, so a name may hold more: in "BTE_b12_A_B" they
    // stand at 3 and 7, and the name is "A_B".
    case KeyKind::Link: {
      const qsizetype first = key.indexOf(u'_');
      const qsizetype second = first < 0 ? -1 : key.indexOf(u'_', first + 1);
      return second < 0 ? QString() : key.mid(second + 1);
    }
    default:
      return QString();
  }
}

qint16 TeacherIndexOfKey(const QString& key) {
  const QString name = TeacherOfKey(key);
  return name.isEmpty() ? qint16(-1) : FindTeacher(name);
}

LinkKey ParseLinkKey(const QString& key) {
  LinkKey k;
  if (!key.startsWith(QLatin1String("BTE_"))) return k;
  const qsizetype second = key.indexOf(u'_', 4);
  // Position 4 would mean an empty field and -1 no second underscore; from 5 on, field.at(0)
  // exists.
  if (second < 5) return k;
  const QString field = key.mid(4, second - 4);
  bool ok = false;
  k.kind = field.at(0);
  k.index = field.mid(1).toInt(&ok);
  k.name = key.mid(second + 1);
  // The other fields are filled even when this comes out false, so test valid before using them.
  k.valid = ok && k.index >= 0 && (k.kind == u'b' || k.kind == u'g');
  return k;
}

QString ClassLinkKey(int ban, const QString& name) {
  return QStringLiteral("BTE_b") + QString::number(ban) + u'_' + name;
}

QString GroupLinkKey(int gp, const QString& name) {
  return QStringLiteral("BTE_g") + QString::number(gp) + u'_' + name;
}

}  // namespace zu
