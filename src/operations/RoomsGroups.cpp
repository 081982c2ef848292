/*
 * Adds, renames and deletes rooms and groups, and copies a group's lesson-type settings to the
 * class subjects of its name. Classes, cells, teachers and presets refer to a room or group by its
 * text, not by its index, so a rename or delete has to walk those holders as well as the list in
 * M. The tree view is told of each add, rename and delete, and views are notified after a rename,
 * swap or delete because names or indexes have changed.
 */
#include "operations/RoomsGroups.h"

#include <algorithm>

#include "model/ChangeRecord.h"
#include "model/Frontend.h"
#include "model/Lookups.h"
#include "model/Pinyin.h"
#include "model/School.h"
#include "model/ShownRecord.h"
#include "operations/ClassSubjects.h"
#include "operations/OperationHelpers.h"
#include "platform/TextConv.h"
#include "rules/LessonTransaction.h"

namespace zu {
namespace {

// The preset text of a cell open to placement; an empty preset would forbid lessons there.
const QString kAuto = QStringLiteral("自动");

}  // namespace

qint16 AddRoom(QString name, QString pinyin) {
  if (conv::Trim(name).isEmpty() || !ops::StorableName(name)) return -1;
  const qint16 found = FindRoom(name);
  if (found >= 0) return found;
  // A blank last record is filled instead of appending another. DeleteRoom leaves one when it
  // deletes the only room.
  if (M.Rooms.isEmpty() || !M.Rooms.last().名称.isEmpty()) {
    if (ops::NoRoomFor(M.Rooms)) return -1;
    M.Rooms.append(RoomRecord{});
  }
  RoomRecord& r = M.Rooms.last();
  r.Serial.Renew();
  r.名称 = name;
  r.拼音码 = pinyin.isEmpty() ? PinyinInitials(name) : pinyin;
  UI().Treeview1Add(name, QStringLiteral("Sjs"), QStringLiteral("Mjs"));
  return UBound(M.Rooms);
}

qint16 RenameRoom(QString oldNameIn, QString& newNameIn) {
  const QString oldName = conv::Trim(oldNameIn);
  newNameIn = conv::Trim(newNameIn);
  // The caller's variable may be a field this rename writes.
  const QString newName = newNameIn;
  if (newName.isEmpty() || oldName.isEmpty() || !ops::StorableName(newName)) return -1;
  const qint16 r = FindRoom(oldName);
  // A new name that is already found is refused, since two rooms of one name could no longer be
  // told apart in the cells.
  if (r < 0 || FindRoom(newName) >= 0) return -1;
  ops::RenameInClasses(&ClassSubjectRecord::教室, &CellRecord::教室, oldName, newName);
  M.Rooms[r].名称 = newName;
  PlaceNamesChanged();
  M.Rooms[r].拼音码 = PinyinInitials(newName);
  UI().TreeView1Rename(oldName, QStringLiteral("Sjs"), newName);
  // Views of the room show it under its new name.
  NoticeRenumbered();
  return r;
}

qint16 DeleteRoom(QString name) {
  UserAction action;
  const qint16 r = FindRoom(name);
  if (r < 0) return -1;
  bool changed = false;
  // Each class is first searched through a const view, and only one that names the room is taken
  // for change. The others are neither detached from shared data nor handed to ClassForChange.
  for (qsizetype b = 0; b < M.Classes.size(); ++b) {
    const ClassRecord& was = std::as_const(M.Classes)[b];
    const auto names = [&name](const auto& list) {
      return std::any_of(list.cbegin(), list.cend(), [&](const auto& e) { return e.教室 == name; });
    };
    if (!names(was.科目) && !names(was.课表)) continue;
    ClassRecord& c = *rules::ClassForChange(qint16(b));
    for (ClassSubjectRecord& s : c.科目)
      if (s.教室 == name) s.教室.clear();
    for (CellRecord& k : c.课表)
      if (k.教室 == name) k.教室.clear();
    changed = true;
  }
  // Undo would put lessons back without the room they had.
  if (changed) ops::ForgetChanges();
  // The only room is emptied rather than removed, so the list keeps one record. The name parameter
  // is a copy and still holds the old text for the tree view below.
  if (M.Rooms.size() > 1) {
    M.Rooms.removeAt(r);
  } else {
    M.Rooms[0].名称.clear();
    M.Rooms[0].拼音码.clear();
    M.Rooms[0].特殊情况.clear();
  }
  UI().TreeView1Remove(name, QStringLiteral("Sjs"));
  NoticeRenumbered();
  return r;
}

qint16 AddGroup(QString name, QString pinyin, qint16 kind, qint16 isSubject) {
  if (conv::Trim(name).isEmpty() || !ops::StorableName(name)) return -1;
  const qint16 found = FindGroup(name);
  if (found >= 0) return found;
  if (M.Groups.isEmpty() || !M.Groups.last().名称.isEmpty()) {
    if (ops::NoRoomFor(M.Groups)) return -1;
    M.Groups.append(GroupRecord{});
  }
  GroupRecord& g = M.Groups.last();
  g.Serial.Renew();
  g.名称 = name;
  g.Template.名称 = name;
  // The template starts from the same blank as a class subject, sized to the present lesson types
  // and slots. Only its first lesson type gets lessons, one per week of the cycle: with M.周数 at 2
  // its 课时 is 2 and the others stay 0.
  const ClassSubjectRecord fresh = ops::NewClassSubject();
  g.Template.TypeSettings = fresh.TypeSettings;
  for (LessonTypeSettings& t : g.Template.TypeSettings) t.折算 = 100;  // full weight
  g.Template.特殊 = fresh.特殊;
  if (!g.Template.TypeSettings.isEmpty()) g.Template.TypeSettings[0].课时 = M.周数;
  g.拼音码 = pinyin.isEmpty() ? PinyinInitials(name) : pinyin;
  g.Template.主科 = kind;
  g.是否科目 = isSubject;
  UI().Treeview1Add(name, QStringLiteral("Sgp"), QStringLiteral("Mgp"));
  return UBound(M.Groups);
}

qint16 RenameGroup(QString& oldNameIn, QString& newNameIn) {
  oldNameIn = conv::Trim(oldNameIn);
  newNameIn = conv::Trim(newNameIn);
  // The caller's variables may be fields this rename writes.
  const QString oldName = oldNameIn;
  const QString newName = newNameIn;
  if (newName.isEmpty() || oldName.isEmpty() || !ops::StorableName(newName)) return -1;
  if (FindGroup(newName) >= 0) return -1;
  const qint16 g = FindGroup(oldName);
  if (g < 0) return -1;
  // The group's index is already known, so its name can change before the holders are walked. They
  // are compared with the local copy of the old name, which these writes cannot alter.
  M.Groups[g].名称 = newName;
  PlaceNamesChanged();
  M.Groups[g].Template.名称 = newName;
  ops::ReplaceEntries(M.预设课表, oldName, newName);
  for (ClassRecord& c : M.Classes) {
    for (ClassSubjectRecord& s : c.科目)
      if (s.名称 == oldName) s.名称 = newName;
    for (CellRecord& k : c.课表) {
      if (k.预设 == oldName) k.预设 = newName;
      if (k.课程 == oldName) k.课程 = newName;
    }
  }
  for (TeacherRecord& t : M.Teachers) {
    if (t.所属组.isEmpty()) continue;
    // Splitting compares whole entries, so a group whose name is part of another's is not confused
    // with it: renaming A to C turns "A|AB" into "C|AB".
    QStringList groups = t.所属组.split(u'|');
    ops::ReplaceEntries(groups, oldName, newName);
    t.所属组 = groups.join(u'|');
  }
  for (SpecialCourseRecord& course : M.SpecialCourses)
    if (course.课程 == oldName) course.课程 = newName;
  UI().TreeView1Rename(oldName, QStringLiteral("Sgp"), newName);
  // Views of the group show it under its new name.
  NoticeRenumbered();
  return g;
}

qint16 SwapGroups(qint16 a, qint16 b) {
  // Both indexes must exist, or the order stays as it is; the result is -1 either way. Holders
  // need no update because they name groups by text.
  if (At(M.Groups, a) && At(M.Groups, b)) {
    M.Groups.swapItemsAt(a, b);
    PlaceNamesChanged();
    NoticeRenumbered();
  }
  return -1;
}

qint16 DeleteGroup(QString name) {
  UserAction action;
  const qint16 g = FindGroup(name);
  if (g < 0) return -1;
  const RenumberBatch batch;
  for (qsizetype ban = 0; ban < M.Classes.size(); ++ban) {
    // Runs from the end and tests the size again, because DeleteClassSubject works by name and
    // shortens the list being walked.
    for (qsizetype s = M.Classes[ban].科目.size() - 1; s >= 0; --s)
      if (s < M.Classes[ban].科目.size() && M.Classes[ban].科目[s].名称 == name)
        DeleteClassSubject(qint16(ban), name);
    const QList<CellRecord>& cells = std::as_const(M.Classes)[ban].课表;
    // The cells are read through a const view first, so a class without this preset is not taken
    // for change. Matching presets become kAuto rather than empty, which keeps the position usable
    // for lessons.
    if (std::any_of(cells.cbegin(), cells.cend(),
                    [&](const CellRecord& k) { return k.预设 == name; }))
      for (CellRecord& k : rules::ClassForChange(qint16(ban))->课表)
        if (k.预设 == name) k.预设 = kAuto;
  }
  // This test has to come before the replacement, after which the name is no longer in the list.
  if (M.预设课表.contains(name)) ops::ForgetChanges();  // the school's presets are no undo step
  ops::ReplaceEntries(M.预设课表, name, kAuto);
  const QString groupName = M.Groups[g].名称;
  for (TeacherRecord& t : M.Teachers) {
    if (t.所属组.isEmpty()) continue;
    // Rebuilding the list also drops empty entries: deleting A from "A||B" leaves "B".
    QStringList kept;
    for (const QString& e : t.所属组.split(u'|'))
      if (!e.isEmpty() && e != groupName) kept.append(e);
    t.所属组 = kept.join(u'|');
  }
  // As with rooms, the only group is emptied in place, and the next AddGroup fills that record.
  if (M.Groups.size() > 1) {
    M.Groups.removeAt(g);
  } else {
    GroupRecord& r = M.Groups[0];
    r.名称.clear();
    r.组长.clear();
    r.拼音码.clear();
    r.特殊情况.clear();
    r.Template.名称.clear();
  }
  UI().TreeView1Remove(name, QStringLiteral("Sgp"));
  NoticeRenumbered();
  return g;
}

void PushGroupTemplate(qint16 gp) {
  const GroupRecord* g = At(M.Groups, gp);
  if (!g) return;
  const ClassSubjectRecord& t = g->Template;
  for (ClassRecord& c : M.Classes)
    for (ClassSubjectRecord& s : c.科目) {
      if (s.名称 != t.名称) continue;
      // The list is only ever lengthened, so the copy below has room. With two template entries, a
      // subject with one grows to two, while a subject with three has its first two overwritten
      // and keeps its third. Its teacher, room and slot codes are left alone.
      if (s.TypeSettings.size() < t.TypeSettings.size())
        s.TypeSettings.resize(t.TypeSettings.size());
      std::copy(t.TypeSettings.begin(), t.TypeSettings.end(), s.TypeSettings.begin());
    }
}

}  // namespace zu
