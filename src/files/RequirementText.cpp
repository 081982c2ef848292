#include "files/RequirementText.h"

#include "files/XmlCommon.h"
#include "model/School.h"

namespace zu {

// Until the rules' SlotCodesToText is linked in, the text is formed here
// from the stored codes as they stand.
QString RequirementTextOf(qint16 ban, qint16 km) {
  const QList<qint16>* codes = nullptr;
  if (ban < 0) {
    if (const GroupRecord* g = At(M.Groups, km)) codes = &g->Template.特殊;
  } else if (const ClassRecord* c = At(M.Classes, ban)) {
    if (const ClassSubjectRecord* s = At(c->科目, km)) codes = &s->特殊;
  }
  if (!codes) return QString();
  const qsizetype slotCount = qsizetype(M.上课天数) * M.日课时;
  QList<qint16> list = *codes;
  list.resize(qMax<qsizetype>(0, slotCount), 0);
  QString text = QString::fromStdString(xmlfile::JoinNumbers(list, '|'));
  text.remove(u'0');
  if (text.size() == slotCount - 1) return QString();
  return text;
}

}  // namespace zu
