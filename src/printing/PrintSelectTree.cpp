/*
 * Builds the rows of the print selection tree from the lists in M and turns ticked rows back into
 * object indexes for one print job. FillTree writes the index of an object into its key behind the
 * second "_", and TickedIndexes reads it from there, so the two must keep to one key form.
 * PrintChecked takes those indexes with the tab they came from, because an index alone does not
 * tell its kind. The keys hold positions in M's lists, so a tree is out of date once those lists
 * change.
 */
#include "printing/PrintSelectTree.h"

#include <algorithm>

#include "model/ChangeLists.h"
#include "model/Lookups.h"
#include "model/School.h"
#include "printing/PrintGrids.h"
#include "printing/PrintKBClass.h"

namespace zu {
namespace {

QString num(int i) { return QString::number(i); }

// Nameless records (the empty one an array holds while it has none) are
// not listed, nor what would hang under one.
void add(std::vector<SelectNode>& out, const QString& key, const QString& parent,
         const QString& text, int image) {
  if (text.isEmpty()) return;
  // A parent is added just before its children, so the search from the back passes only over
  // siblings already listed.
  if (!parent.isEmpty() &&
      std::none_of(out.rbegin(), out.rend(), [&](const SelectNode& n) { return n.key == parent; }))
    return;
  out.push_back(SelectNode{key, parent, text, image});
}

void teacherNodes(std::vector<SelectNode>& out, TeacherGrouping grouping) {
  switch (grouping) {
    case TeacherGrouping::ByName:
      for (int t = 0; t < M.Teachers.size(); ++t)
        add(out, "_tea_" + num(t), {}, M.Teachers[t].姓名, 2);
      break;
    case TeacherGrouping::ByGrade:
      for (int g = 0; g < M.Grades.size(); ++g) {
        const QString parent = "Mlj" + num(g);
        add(out, parent, {}, M.Grades[g].名称, 1);
        // One list per grade: a teacher of several classes or subjects stands once under the
        // grade, yet again under another grade. The grade number in the key keeps the two apart:
        // "lj0_tea_5" and "lj1_tea_5" both mean teacher 5.
        QList<qint16> listed;
        for (qint16 c : ClassesOfGrade(qint16(g)))
          for (const ClassSubjectRecord& km : M.Classes[c].科目) {
            const qint16 t = FindTeacher(km.教师);
            if (t < 0 || listed.contains(t)) continue;
            listed << t;
            add(out, "lj" + num(g) + "_tea_" + num(t), parent, M.Teachers[t].姓名, 2);
          }
      }
      break;
    case TeacherGrouping::ByClass:
      for (int g = 0; g < M.Grades.size(); ++g)
        for (qint16 c : ClassesOfGrade(qint16(g))) {
          const QString parent = "Mban" + num(c);
          add(out, parent, {}, M.Classes[c].Key(), 1);
          QList<qint16> listed;
          for (const ClassSubjectRecord& km : M.Classes[c].科目) {
            const qint16 t = FindTeacher(km.教师);
            if (t < 0 || listed.contains(t)) continue;
            listed << t;
            add(out, "ban" + num(c) + "_tea_" + num(t), parent, M.Teachers[t].姓名, 2);
          }
        }
      break;
    case TeacherGrouping::BySubject:
      for (int s = 0; s < M.Groups.size(); ++s) {
        if (M.Groups[s].是否科目 != -1) continue;
        const QString parent = "Mkmgp" + num(s);
        add(out, parent, {}, M.Groups[s].名称, 1);
        // Here the teachers come from the timetable cells, not from the subjects of the classes as
        // above, so one without a cell of this subject is not listed. Flags by teacher index give
        // each teacher once, in the order of M.Teachers.
        QList<bool> found(M.Teachers.size(), false);
        for (const ClassRecord& c : M.Classes)
          for (const CellRecord& k : c.课表)
            if (k.课程 == M.Groups[s].名称) {
              const qint16 t = FindTeacher(k.教师);
              if (t >= 0 && t < found.size()) found[t] = true;
            }
        for (int t = 0; t < found.size(); ++t)
          if (found[t]) add(out, "kmgp" + num(s) + "_tea_" + num(t), parent, M.Teachers[t].姓名, 2);
      }
      break;
  }
}

}  // namespace

// `changedOnly` matters to kinds 2 and 3 alone and gives them a flat list; `grouping` counts only
// for kind 3 without it. A kind outside 1 to 5 gives an empty tree.
std::vector<SelectNode> FillTree(int kind, bool changedOnly, TeacherGrouping grouping) {
  std::vector<SelectNode> out;
  switch (kind) {
    case 1:
      for (int g = 0; g < M.Grades.size(); ++g) add(out, "_lj_" + num(g), {}, M.Grades[g].名称, 2);
      break;
    case 2:
      if (changedOnly) {
        for (int c = 0; c < M.Classes.size(); ++c)
          if (ClassChangeList(qint16(c)) > 0) add(out, "_ban_" + num(c), {}, M.Classes[c].Key(), 2);
      } else {
        for (int g = 0; g < M.Grades.size(); ++g) {
          const QString parent = "Mlj" + num(g);
          add(out, parent, {}, M.Grades[g].名称, 1);
          for (qint16 c : ClassesOfGrade(qint16(g)))
            add(out, "lj" + num(g) + "_ban_" + num(c), parent, M.Classes[c].班名, 2);
        }
      }
      break;
    case 3:
      if (changedOnly) {
        for (int t = 0; t < M.Teachers.size(); ++t)
          if (TeacherChangeList(qint16(t)) > 0)
            add(out, "_tea_" + num(t), {}, M.Teachers[t].姓名, 2);
      } else {
        teacherNodes(out, grouping);
      }
      break;
    case 4:
      for (int s = 0; s < M.Groups.size(); ++s)
        add(out, "_kmgp_" + num(s), {}, M.Groups[s].名称, 2);
      break;
    case 5:
      for (int r = 0; r < M.Rooms.size(); ++r) add(out, "_jss_" + num(r), {}, M.Rooms[r].名称, 2);
      break;
    default:
      break;
  }
  return out;
}

QString ChildPrefix(const QString& key) {
  // The closing "_" keeps "Mlj1" ("lj1_") from also matching the children of "Mlj10" ("lj10_").
  return key.startsWith(u'M') ? key.mid(1) + u'_' : QString();
}

qint32 PrintKindOfTab(int tab) {
  switch (tab) {
    case 1:
      return 2;
    case 2:
      return 0;
    case 3:
      return 1;
    case 4:
      return 4;
    case 5:
      return 3;
    default:
      return -1;
  }
}

QList<qint16> TickedIndexes(const std::vector<SelectNode>& nodes, const std::vector<bool>& ticked) {
  QList<qint16> out;
  for (size_t i = 0; i < nodes.size() && i < ticked.size(); ++i) {
    if (nodes[i].key.startsWith(u'M') || !ticked[i]) continue;
    bool ok = false;
    // Root and child keys agree in this field: "_ban_12" splits into "", "ban", "12" and
    // "lj3_ban_12" into "lj3", "ban", "12".
    const qint16 index = nodes[i].key.section(u'_', 2, 2).toShort(&ok);
    if (ok) out << index;
  }
  if (out.isEmpty()) out << -1;
  return out;
}

void PrintChecked(int tab, const QList<qint16>& indexes) {
  PrintKBClass job;
  // With nothing ticked the list is {-1}, so the job still gets one entry, of index -1.
  for (qint16 i : indexes) job.Add(PrintKindOfTab(tab), i, 0);
  job.PrintKB();
}

}  // namespace zu
