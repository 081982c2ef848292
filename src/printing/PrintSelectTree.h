#pragma once
// The object tree of the print selection dialog: its nodes by tab, the
// tick propagation of parent nodes and the print job of the ticked ones.

#include <QList>
#include <QString>
#include <vector>

namespace zu {

struct SelectNode {
  QString key;     // "M…" for a parent; else the object index follows the second "_"
  QString parent;  // "" for a root node
  QString text;
  int image = 2;  // 1 parent, 2 object
};

// Teacher grouping of tab 3.
enum class TeacherGrouping { ByName = 0, ByGrade = 1, ByClass = 2, BySubject = 3 };

// Nodes of tab `kind` (1 年级, 2 班, 3 教师, 4 学科, 5 教室) in the order added.
std::vector<SelectNode> FillTree(int kind, bool changedOnly, TeacherGrouping grouping);

// The key prefix of a parent's children ("Mlj3" → "lj3_"); "" for an object.
QString ChildPrefix(const QString& key);

// Print kind of a tab (2, 0, 1, 4, 3).
qint32 PrintKindOfTab(int tab);

// The object indexes of the ticked object nodes, in node order; {-1} when
// none is ticked.
QList<qint16> TickedIndexes(const std::vector<SelectNode>& nodes, const std::vector<bool>& ticked);

// One print job over the ticked objects of the tab.
void PrintChecked(int tab, const QList<qint16>& indexes);

}  // namespace zu
