/*
 * Converts the requirement codes of a subject between their list and a "|"-joined text, and
 * carries them into the class timetable. Codes are counted per slot while cells are counted per
 * week copy, so a cell index divided by Weeks() gives the slot. Reading a text parses it fully,
 * stores the list and then runs ApplySlotCodes; writing one first corrects code 9 from the locks
 * that stand. Slots whose week copies hold different courses are left alone in both directions.
 */
#include "rules/SlotCodes.h"

#include <optional>
#include <utility>

#include "model/ChangeRecord.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "rules/LessonOps.h"
#include "rules/LessonTransaction.h"
#include "rules/RuleHelpers.h"

namespace zu {
namespace {

using namespace rules;

int slotCount() { return qMax(0, int(M.上课天数) * M.日课时); }

// The codes of a class subject, or of group km's template when ban < 0.
QList<qint16>* codesOf(qint16 ban, qint16 km) {
  if (ban < 0) {
    GroupRecord* g = At(M.Groups, km);
    return g ? &g->Template.特殊 : nullptr;
  }
  ClassRecord* c = ClassForChange(ban);
  ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
  return s ? &s->特殊 : nullptr;
}

// True when every week copy of the slot starting at t holds one course.
bool copiesAgree(const ClassRecord& c, int t) {
  // With one week the loop does not run and the slot counts as agreeing; with more, a copy past
  // the end of the timetable makes it disagree.
  for (int w = 1; w < Weeks(); ++w) {
    const CellRecord* a = At(c.课表, t + w - 1);
    const CellRecord* b = At(c.课表, t + w);
    if (!a || !b || a->课程 != b->课程) return false;
  }
  return true;
}

// "0" followed by the trimmed entry, read as a whole decimal number.
std::optional<qint16> readCode(const QString& piece) {
  // The leading zero lets an empty entry read as 0, while a sign, a point or a letter fails the
  // digit test.
  const QString digits = QStringLiteral("0") + conv::Trim(piece);
  int value = 0;
  for (QChar ch : digits) {
    if (ch < u'0' || ch > u'9') return std::nullopt;
    value = value * 10 + (ch.unicode() - u'0');
    // Tested after each digit, so value cannot overflow however long the entry is.
    if (value > 32767) return std::nullopt;
  }
  return qint16(value);
}

}  // namespace

QString SlotCodesToText(qint16 ban, qint16 km) {
  if (km < 0) return QString();
  // Read through const access; a class is taken for change only where a
  // code is brought into step.
  const auto readCodes = [&]() -> const QList<qint16>* {
    if (ban < 0) {
      const GroupRecord* g = At(std::as_const(M.Groups), km);
      return g ? &g->Template.特殊 : nullptr;
    }
    const ClassRecord* c = At(std::as_const(M.Classes), ban);
    const ClassSubjectRecord* s = c ? At(c->科目, km) : nullptr;
    return s ? &s->特殊 : nullptr;
  };
  const QList<qint16>* codes = readCodes();
  if (!codes) return QString();
  if (ban >= 0 && M.Classes.size() > 1) {
    const auto setCode = [&](int slot, qint16 code) {
      QList<qint16>& w = *codesOf(ban, km);
      if (slot >= w.size()) w.resize(qMax<qsizetype>(slot + 1, M.LastSlot + 1));
      w[slot] = code;
      // Writing may detach Qt's shared lists, so codes is looked up again rather than left on the
      // old copy.
      codes = readCodes();
    };
    const int weeks = Weeks();
    for (int t = 0; t < std::as_const(M.Classes)[ban].课表.size(); t += weeks) {
      const ClassRecord& c = std::as_const(M.Classes)[ban];
      if (!copiesAgree(c, t) || c.课表[t].课程 != c.科目[km].名称) continue;
      const int slot = t / weeks;
      const bool nine = slot < codes->size() && (*codes)[slot] == 9;
      if (c.课表[t].锁定 == -1) {
        if (!nine) setCode(slot, 9);
      } else if (nine) {
        setCode(slot, 0);
      }
    }
  }
  const int n = slotCount();
  QString text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += u'|';
    if (i < codes->size()) text += QString::number((*codes)[i]);
  }
  text.remove(u'0');
  // n slots give n - 1 bars; a text of just that length has no digit left, so the codes were all
  // 0.
  return text.size() == n - 1 ? QString() : text;
}

bool TextToSlotCodes(qint16 ban, qint16 km, const QString& text) {
  UserAction action;
  QList<qint16>* codes = codesOf(ban, km);
  if (!codes) return false;
  // With four slots "1||9" becomes 1, 0, 9, 0: the added bars supply empty entries and the resize
  // cuts or pads to n.
  QStringList pieces = (text + QStringLiteral("|||")).split(u'|');
  const int n = slotCount();
  pieces.resize(n);
  QList<qint16> read(n, 0);
  for (int i = 0; i < n; ++i) {
    const std::optional<qint16> code = readCode(pieces[i]);
    if (!code) return false;
    read[i] = *code;
  }
  *codes = read;
  ApplySlotCodes(ban, km);
  return true;
}

void ApplySlotCodes(qint16 ban, qint16 km) {
  UserAction action;
  ChangeRecord().Clear();
  if (QList<qint16>* codes = codesOf(ban, km)) codes->resize(slotCount());
  if (ban >= 0 && codesOf(ban, km)) {
    ClassRecord& c = *ClassForChange(ban);
    c.课表.resize(qMax(0, M.LastCell + 1));
    const QString name = c.科目[km].名称;
    const int weeks = Weeks();
    for (int t = 0; t <= M.LastCell; t += weeks) {
      const qint16 code = CodeAt(c.科目[km].特殊, t / weeks);
      if (!copiesAgree(c, t)) continue;
      if (c.课表[t].课程 == name) {
        if (code == 1) {
          qint16 unused = 0;
          ClearLessonAllWeeks(ban, qint16(t), unused);
        } else {
          for (int w = 0; w < weeks; ++w) c.课表[t + w].锁定 = 0;
        }
      }
      // A lesson of the course already standing here was unlocked just above and is placed anew to
      // lock it again; a slot with another course is handed to PlaceLessonAllWeeks as well.
      if (code == 9) PlaceLessonAllWeeks(ban, qint16(t), km, -1, 0);
    }
  }
  ChangeRecord().SetREC(-1);
}

}  // namespace zu
