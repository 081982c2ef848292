#include "model/ShownRecord.h"

#include <QList>

#include "model/School.h"

namespace zu {
namespace {

qsizetype countOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::Class:
      return M.Classes.size();
    case RecordKind::Teacher:
      return M.Teachers.size();
    case RecordKind::Grade:
      return M.Grades.size();
    case RecordKind::Room:
      return M.Rooms.size();
    case RecordKind::Group:
      return M.Groups.size();
  }
  return 0;
}

QString nameAt(RecordKind kind, qsizetype i) {
  switch (kind) {
    case RecordKind::Class:
      return M.Classes[i].班名.isEmpty() ? QString() : M.Classes[i].Key();
    case RecordKind::Teacher:
      return M.Teachers[i].姓名;
    case RecordKind::Grade:
      return M.Grades[i].名称;
    case RecordKind::Room:
      return M.Rooms[i].名称;
    case RecordKind::Group:
      return M.Groups[i].名称;
  }
  return QString();
}

bool hasId(RecordKind kind) {
  return kind == RecordKind::Class || kind == RecordKind::Teacher || kind == RecordKind::Grade;
}

qint16 idAt(RecordKind kind, qsizetype i) {
  switch (kind) {
    case RecordKind::Class:
      return M.Classes[i].ID;
    case RecordKind::Teacher:
      return M.Teachers[i].ID;
    case RecordKind::Grade:
      return M.Grades[i].ID;
    default:
      return 0;
  }
}

QList<RenumberFollower*>& followers() {
  static QList<RenumberFollower*> list;
  return list;
}

// The named records holding `id`.
QList<qsizetype> sameId(RecordKind kind, qint16 id) {
  QList<qsizetype> out;
  for (qsizetype i = 0; i < countOf(kind); ++i)
    if (idAt(kind, i) == id && !nameAt(kind, i).isEmpty()) out << i;
  return out;
}

int g_batchDepth = 0;
bool g_pending = false;

}  // namespace

ShownRecord::ShownRecord(RecordKind kind, qint16 index) : kind_(kind) {
  if (index < 0 || index >= countOf(kind)) return;
  name_ = nameAt(kind, index);
  if (name_.isEmpty()) return;
  index_ = index;
  if (!hasId(kind)) return;
  id_ = idAt(kind, index);
  uniqueId_ = id_ != 0 && sameId(kind, id_).size() == 1;
}

ShownRecord ShownRecord::ClassOrTeacher(qint16 ban, qint16 tea) {
  return tea < 0 ? ShownRecord(RecordKind::Class, ban) : ShownRecord(RecordKind::Teacher, tea);
}

void ShownRecord::Follow(qint16& ban, qint16& tea) {
  const qint16 now = Find();
  if (tea >= 0 && now >= 0) {
    tea = now;
  } else {
    tea = -1;
    ban = now;
  }
}

qint16 ShownRecord::Find() {
  if (name_.isEmpty()) return index_ = -1;
  const qsizetype n = countOf(kind_);
  const bool byId = hasId(kind_);
  if (uniqueId_) {
    // The one record of its ID, whatever it is called now.
    const QList<qsizetype> same = sameId(kind_, id_);
    if (same.isEmpty()) return index_ = -1;
    if (same.size() == 1) {
      name_ = nameAt(kind_, same[0]);
      return index_ = qint16(same[0]);
    }
  }
  auto fits = [&](qsizetype i) {
    return (!byId || idAt(kind_, i) == id_) && nameAt(kind_, i) == name_;
  };
  // Namesakes of one ID: the one nearest the place it was found at.
  qsizetype best = -1;
  for (qsizetype i = 0; i < n; ++i)
    if (fits(i) && (best < 0 || qAbs(i - index_) < qAbs(best - index_))) best = i;
  return index_ = qint16(best);
}

RenumberFollower::RenumberFollower() { followers().append(this); }

RenumberFollower::~RenumberFollower() { followers().removeOne(this); }

void NoticeRenumbered() {
  if (g_batchDepth > 0) {
    g_pending = true;
    return;
  }
  const QList<RenumberFollower*> now = followers();
  for (RenumberFollower* f : now)
    if (followers().contains(f)) f->RecordsRenumbered();
}

RenumberBatch::RenumberBatch() { ++g_batchDepth; }

RenumberBatch::~RenumberBatch() {
  if (--g_batchDepth > 0 || !g_pending) return;
  g_pending = false;
  NoticeRenumbered();
}

}  // namespace zu
