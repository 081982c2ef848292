#include "exams/ExamPlanFile.h"

#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>
#include <sstream>

#include "files/XmlCommon.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "platform/WholeFile.h"

namespace zu {
namespace {

using xmlfile::AddText;
using xmlfile::NodeText;

QString flagText(qint16 flag) {
  return flag != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString textAt(pugi::xml_node n, const char* path) {
  return NodeText(n.first_element_by_path(path, '/'));
}

// A list in one text: entries joined by the separator. A separator inside
// an entry is written with a backslash before it, and so is a backslash that
// would otherwise stand before a separator or a backslash, so that names
// holding "/" or "|" (the school's names are not checked) come back whole.
// Other texts are written as they stand.
QString joinList(const QStringList& list, char16_t sep) {
  QString out;
  for (qsizetype n = 0; n < list.size(); ++n) {
    if (n > 0) out.append(QChar(sep));
    const QString& entry = list[n];
    for (qsizetype i = 0; i < entry.size(); ++i) {
      const QChar c = entry[i];
      const bool beforeMark = i + 1 == entry.size() || entry[i + 1] == u'\\' || entry[i + 1] == sep;
      if (c == sep || (c == u'\\' && beforeMark)) out.append(u'\\');
      out.append(c);
    }
  }
  return out;
}

// Empty text: no entry. A backslash before anything but a separator or a
// backslash is kept as it stands.
QStringList splitList(const QString& text, char16_t sep) {
  QStringList list;
  if (text.isEmpty()) return list;
  QString entry;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'\\' || text[i + 1] == sep)) {
      entry.append(text[++i]);
    } else if (c == sep) {
      list.append(entry);
      entry.clear();
    } else {
      entry.append(c);
    }
  }
  list.append(entry);
  return list;
}

void readNumber(pugi::xml_node system, const char* name, qint16& field) {
  if (const auto v = xmlfile::Int16Of(system.child(name).child_value())) field = *v;
}

void readFlag(pugi::xml_node system, const char* name, qint16& field) {
  if (const auto v = xmlfile::FlagOf(system.child(name).child_value())) field = conv::Flag(*v);
}

}  // namespace

QByteArray ExamPlanDocument(const ExamPlan& plan) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("监考表信息");
  pugi::xml_node system = root.append_child("系统");
  AddText(system, "版本", QStringLiteral("V3.0"));
  AddText(system, "类型", QStringLiteral("监考表"));
  AddText(system, "学校名", M.学校名);
  AddText(system, "课表名", M.课表名);
  AddText(system, "监考表名", plan.监考表名);
  AddText(system, "同一考试", flagText(plan.同一考试));
  AddText(system, "监考自己所教学科", flagText(plan.监考自己所教学科));
  AddText(system, "监考教师数", QString::number(plan.监考教师数));
  AddText(system, "考试堂数", QString::number(plan.考试堂数));
  AddText(system, "考试天数", QString::number(plan.考试天数));
  AddText(root, "参考班级", joinList(plan.参考班级, u'|'));
  AddText(root, "监考老师", joinList(plan.监考老师, u'|'));
  AddText(root, "考试日期", joinList(plan.考试日期, u'|'));
  pugi::xml_node rooms = root.append_child("考室");
  for (const ExamRoom& r : plan.考室) {
    pugi::xml_node room = rooms.append_child("考室");
    AddText(room, "名称", r.名称);
    AddText(room, "考生来源", r.考生来源);
    AddText(room, "教室名", r.教室名);
    for (const RoomSlot& x : r.监考表) {
      pugi::xml_node e = room.append_child("监考表");
      AddText(e, "科目", x.科目);
      AddText(e, "时间", x.时间);
      AddText(e, "教师", joinList(x.教师, u'/'));
    }
  }
  pugi::xml_node slotList = root.append_child("堂");
  for (const ExamSlot& s : plan.堂) {
    pugi::xml_node slot = slotList.append_child("堂");
    AddText(slot, "时间", s.时间);
    for (const ExamArrangement& a : s.具体安排) {
      pugi::xml_node e = slot.append_child("具体安排");
      AddText(e, "科目", a.科目);
      AddText(e, "年级", a.年级);
      AddText(e, "时间", a.时间);
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // A carriage return standing raw in the file is read as a line end: one
  // in a text goes in as a character reference, so it is read as itself.
  return QByteArray::fromStdString(out.str()).replace("\r", "&#13;");
}

bool WriteExamPlanFile(const ExamPlan& plan, const QString& path) {
  if (path.isEmpty()) return false;
  if (QFileInfo::exists(path) &&
      UI().MessageBox(QStringLiteral("文件") + path + QStringLiteral("已经存在，是否替换？"),
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
    return false;
  QString reason;
  if (!platform::WriteWholeFile(path, ExamPlanDocument(plan), &reason)) {
    UI().MessageBox(QStringLiteral("保存监考文件失败！") + reason, MsgButtons::Ok,
                    MsgIcon::Exclamation);
    return false;
  }
  UI().MessageBox(QStringLiteral("成功保存监考文件。"), MsgButtons::Ok);
  return true;
}

PlanReadResult ReadExamPlanDocument(const QByteArray& bytes, ExamPlan& out, QString* refusal) {
  // Characters no XML file can hold (the writer drops them) and invalid
  // UTF-8 make no plan file: what opens must save and open the same.
  if (!conv::XmlBytesClean(bytes)) {
    if (refusal) *refusal = QStringLiteral("这不是一个有效的监考表文件！");
    return PlanReadResult::NotPlanFile;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  const pugi::xml_node root = doc.child("监考表信息");
  const pugi::xml_node system = root.child("系统");
  auto refuse = [refusal](PlanReadResult r, const QString& message) {
    if (refusal) *refusal = message;
    return r;
  };
  const pugi::xml_node type = system.child("类型");
  if (!parsed || !type || NodeText(type) != QStringLiteral("监考表"))
    return refuse(PlanReadResult::NotPlanFile, QStringLiteral("这不是一个有效的监考表文件！"));
  if (NodeText(system.child("版本")) != QStringLiteral("V3.0"))
    return refuse(PlanReadResult::WrongVersion, QStringLiteral("监考表版本不对！"));
  const QString school = conv::Trim(NodeText(system.child("学校名")));
  if (school != M.学校名)
    return refuse(PlanReadResult::OtherSchool, QStringLiteral("这是") + school +
                                                   QStringLiteral("的监考表，不是") + M.学校名 +
                                                   QStringLiteral("的监考表。"));

  // Into a fresh plan: a missing element reads as empty, a number or flag
  // that does not convert keeps its default.
  ExamPlan plan;
  plan.监考表名 = NodeText(system.child("监考表名"));
  readFlag(system, "同一考试", plan.同一考试);
  readFlag(system, "监考自己所教学科", plan.监考自己所教学科);
  readNumber(system, "监考教师数", plan.监考教师数);
  // The window has 7 days of 6 periods, whatever the file says.
  plan.考试堂数 = kExamPeriods;
  plan.考试天数 = kExamDays;
  plan.参考班级 = splitList(textAt(root, "参考班级"), u'|');
  plan.监考老师 = splitList(textAt(root, "监考老师"), u'|');
  plan.考试日期 = splitList(textAt(root, "考试日期"), u'|');
  for (pugi::xml_node r : root.child("考室").children("考室")) {
    ExamRoom room{
        NodeText(r.child("名称")), NodeText(r.child("教室名")), NodeText(r.child("考生来源")), {}};
    for (pugi::xml_node x : r.children("监考表"))
      room.监考表.append(RoomSlot{NodeText(x.child("科目")), NodeText(x.child("时间")),
                                  splitList(NodeText(x.child("教师")), u'/')});
    plan.考室.append(room);
  }
  for (pugi::xml_node s : root.child("堂").children("堂")) {
    ExamSlot slot{NodeText(s.child("时间")), {}};
    for (pugi::xml_node a : s.children("具体安排"))
      slot.具体安排.append(ExamArrangement{NodeText(a.child("年级")), NodeText(a.child("科目")),
                                           NodeText(a.child("时间"))});
    plan.堂.append(slot);
  }
  NormalizeExamPlan(plan);
  plan.PlanFilePath = out.PlanFilePath;
  out = plan;
  return PlanReadResult::Ok;
}

PlanReadResult ReadExamPlanFile(const QString& path, ExamPlan& plan) {
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return PlanReadResult::NotFound;
  QString refusal;
  const PlanReadResult r = ReadExamPlanDocument(file.readAll(), plan, &refusal);
  if (r != PlanReadResult::Ok) {
    UI().MessageBox(refusal, MsgButtons::Ok);
    return r;
  }
  plan.PlanFilePath = path;
  UI().MessageBox(QStringLiteral("成功打开监考文件。"), MsgButtons::Ok);
  return r;
}

}  // namespace zu
