// The writer of the XML timetable file: the document in the order the file
// has always had, every value in its text form.

#include <QSaveFile>
#include <charconv>

#include "files/DayLimits.h"
#include "files/FilePassword.h"
#include "files/FileWindow.h"
#include "files/UserSet.h"
#include "files/XmlCommon.h"
#include "files/XmlTimetable.h"
#include "model/Frontend.h"
#include "model/School.h"
#include "platform/TextConv.h"
#include "rules/SlotCodes.h"

namespace zu {
namespace {

using namespace xmlfile;

const QString kCrLf = QStringLiteral("\r\n");
const QString kVbCrLf = QStringLiteral("VBCRLF");

QString joined(const QStringList& list, const char* sep) {
  return conv::Join(list, QString::fromLatin1(sep));
}

void addFlag(pugi::xml_node parent, const char* name, qint16 flag) {
  AddUtf8(parent, name, flag ? "-1" : "0");
}

void writeSettings(pugi::xml_node sys) {
  AddUtf8(sys, "版本", "V6.0");
  AddText(sys, "学校名", M.学校名);
  AddText(sys, "课表名", M.课表名);
  AddText(sys, "密码", HashPassword(M.密码));
  AddText(sys, "所有课性质", joined(M.所有课性质, ","));
  AddText(sys, "课时名", joined(M.课时名, ","));
  AddText(sys, "科目性质", joined(M.科目性质, ","));
  addFlag(sys, "课表简化", M.课表简化);
  AddNumber(sys, "日课时", M.日课时);
  AddText(sys, "日期名称", joined(M.日期名称, ","));
  AddNumber(sys, "周数", M.周数);
  AddNumber(sys, "上课天数", M.上课天数);
  addFlag(sys, "极简", M.极简);
  AddNumber(sys, "有效天数", M.有效天数);
  AddNumber(sys, "正课节数", M.正课节数);
  AddNumber(sys, "学校ID", M.学校ID);
  AddText(sys, "极限参数", DayLimitsText(M.极限参数));
  AddText(sys, "排课选项", M.排课选项);
  AddNumber(sys, "排课方式", M.排课方式);
  AddText(sys, "自动帮助", M.自动帮助 == -1 ? QStringLiteral("是") : QStringLiteral("否"));
  AddText(sys, "打印选项", M.打印选项);
  AddText(sys, "课表页眉", QString(M.课表页眉).replace(kCrLf, kVbCrLf));
  AddText(sys, "课表页脚", QString(M.课表页脚).replace(kCrLf, kVbCrLf));
  AddNumber(sys, "每排课表", M.每排课表);
  addFlag(sys, "最值全部计算", M.最值全部计算);
  addFlag(sys, "开启ID", M.开启ID);
  AddText(sys, "批量命令", M.批量命令);
}

void writeLimitTables(pugi::xml_node sys) {
  pugi::xml_node tables = sys.append_child("最值");
  const LimitTables& t = M.最值;
  for (int i = 0; i < LimitTables::kSize; ++i) {
    pugi::xml_node row = tables.append_child("最大课时");
    AddNumber(row, "日", t.日[i]);
    AddNumber(row, "上午", t.上午[i]);
    AddNumber(row, "下午", t.下午[i]);
    AddNumber(row, "连堂", t.连堂[i]);
    AddNumber(row, "间隔", t.间隔[i]);
  }
  AddText(sys, "预设课表", joined(M.预设课表, ","));
  AddUtf8(sys, "课性质", JoinNumbers(M.课性质, ',').c_str());
}

void writePeriods(pugi::xml_node sys) {
  pugi::xml_node periods = sys.append_child("课时");
  for (const PeriodRecord& p : std::as_const(M.Periods)) {
    pugi::xml_node e = periods.append_child("课时");
    AddText(e, "名称", p.名称);
    addFlag(e, "连堂", p.连堂);
    AddNumber(e, "性质", p.性质);
    AddNumber(e, "类型", p.类型);
    AddNumber(e, "上课时间", p.上课时间);
    AddNumber(e, "下课时间", p.下课时间);
  }
}

// The ten per-lesson-type lists, one entry per lesson type; a type the
// settings do not reach gives an empty entry.
void writeTypeLists(pugi::xml_node e, const QList<LessonTypeSettings>& s) {
  const qsizetype n = M.所有课性质.size();
  auto numbers = [&](const char* name, qint16 LessonTypeSettings::*field) {
    std::string out;
    char buf[8];
    for (qsizetype t = 0; t < n; ++t) {
      if (t) out.push_back(',');
      if (t < s.size()) out.append(buf, std::to_chars(buf, buf + sizeof buf, s[t].*field).ptr);
    }
    AddUtf8(e, name, out.c_str());
  };
  auto texts = [&](const char* name, QString LessonTypeSettings::*field) {
    QString out;
    for (qsizetype t = 0; t < n; ++t) {
      if (t) out.append(u',');
      if (t < s.size()) out.append(s[t].*field);
    }
    AddText(e, name, out);
  };
  numbers("课时", &LessonTypeSettings::课时);
  texts("课时分布", &LessonTypeSettings::课时分布);
  numbers("连堂", &LessonTypeSettings::连堂);
  numbers("尽量排", &LessonTypeSettings::尽量排);
  texts("分组", &LessonTypeSettings::分组);
  numbers("折算", &LessonTypeSettings::折算);
  numbers("日最大课时", &LessonTypeSettings::日最大课时);
  numbers("间隔天数", &LessonTypeSettings::间隔天数);
  numbers("上午最大课时数", &LessonTypeSettings::上午最大课时数);
  numbers("下午最大课时数", &LessonTypeSettings::下午最大课时数);
}

void writeGroups(pugi::xml_node sys) {
  pugi::xml_node groups = sys.append_child("科目组");
  for (qsizetype g = 0; g < M.Groups.size(); ++g) {
    pugi::xml_node e = groups.append_child("科目组");
    const QString codes = SlotCodesToText(-1, qint16(g));
    const GroupRecord& r = M.Groups[g];
    AddText(e, "名称", r.名称);
    AddText(e, "组长", r.组长);
    AddText(e, "拼音码", r.拼音码);
    AddNumber(e, "主科", r.Template.主科);
    addFlag(e, "是否科目", r.是否科目);
    AddText(e, "特殊情况", r.特殊情况);
    AddText(e, "特殊情况科目", codes);
    writeTypeLists(e, r.Template.TypeSettings);
  }
}

void writeCourses(pugi::xml_node root) {
  pugi::xml_node courses = root.append_child("特殊课程");
  for (const SpecialCourseRecord& c : std::as_const(M.SpecialCourses)) {
    pugi::xml_node e = courses.append_child("课程");
    AddUtf8(e, "课表", JoinNumbers(c.课表, ',').c_str());
    AddText(e, "课程", c.课程);
    AddNumber(e, "周", c.周);
    AddText(e, "教师", joined(c.教师, "|"));
    AddText(e, "班级", joined(c.班级, "|"));
  }
}

void writeGradesAndRooms(pugi::xml_node root) {
  pugi::xml_node grades = root.append_child("年级");
  for (const GradeRecord& g : std::as_const(M.Grades)) {
    pugi::xml_node e = grades.append_child("年级");
    AddText(e, "名称", g.名称);
    AddText(e, "简称", QString(g.简称).replace(u'．', u'.'));
    AddNumber(e, "ID", g.ID);
  }
  pugi::xml_node rooms = root.append_child("教室");
  for (const RoomRecord& r : std::as_const(M.Rooms)) {
    pugi::xml_node e = rooms.append_child("教室");
    AddText(e, "名称", r.名称);
    AddText(e, "拼音码", r.拼音码);
    AddText(e, "特殊情况", r.特殊情况);
    AddNumber(e, "班数", r.班数);
  }
}

void writeClasses(pugi::xml_node root) {
  pugi::xml_node classes = root.append_child("班");
  for (qsizetype k = 0; k < M.Classes.size(); ++k) {
    pugi::xml_node e = classes.append_child("班");
    {
      const ClassRecord& c = M.Classes[k];
      AddText(e, "班名", c.班名);
      AddText(e, "年级名", c.年级名);
      AddNumber(e, "ID", c.ID);
      AddText(e, "班名简", c.班名简);
      AddText(e, "年级名简", c.年级名简);
      AddText(e, "班主任", c.班主任);
      addFlag(e, "默认预设课表", c.默认预设课表);
      addFlag(e, "锁定", c.锁定);
    }
    pugi::xml_node subjects = e.append_child("科目");
    for (qsizetype s = 0; s < M.Classes[k].科目.size(); ++s) {
      // The requirement text may bring codes 9 into step with the locks.
      const QString codes = SlotCodesToText(qint16(k), qint16(s));
      const ClassSubjectRecord& r = M.Classes[k].科目[s];
      pugi::xml_node se = subjects.append_child("科目");
      AddText(se, "名称", r.名称);
      AddText(se, "教师", r.教师);
      AddText(se, "教室", r.教室);
      AddText(se, "特殊", codes);
      writeTypeLists(se, r.TypeSettings);
    }
    pugi::xml_node cells = e.append_child("课表");
    for (const CellRecord& cell : std::as_const(M.Classes[k].课表)) {
      pugi::xml_node ce = cells.append_child("课表");
      AddText(ce, "课程", cell.课程);
      AddText(ce, "预设", cell.预设);
      AddText(ce, "教室", cell.教室);
      AddNumber(ce, "连堂", cell.连堂);
      AddText(ce, "教师", cell.教师);
      AddNumber(ce, "特殊", cell.特殊);
      addFlag(ce, "锁定", cell.锁定);
    }
  }
}

void writeTeachers(pugi::xml_node root) {
  pugi::xml_node teachers = root.append_child("教师");
  for (qsizetype i = 0; i < M.Teachers.size(); ++i) {
    const TeacherRecord& t = M.Teachers[i];
    pugi::xml_node e = teachers.append_child("教师");
    AddText(e, "姓名", t.姓名);
    AddNumber(e, "ID", t.ID);
    AddText(e, "拼音码", t.拼音码);
    AddNumber(e, "性别", t.性别);
    addFlag(e, "锁定", t.锁定);
    AddText(e, "所属组", t.所属组);
    AddText(e, "特殊情况", t.特殊情况);
    AddUtf8(e, "课表", JoinNumbers(t.课表, ',').c_str());
    AddUtf8(e, "大课", JoinNumbers(t.大课, '|').c_str());
  }
}

struct ByteWriter : pugi::xml_writer {
  QByteArray out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), qsizetype(size));
  }
};

// Streams the document into the file, remembering a failed write.
struct DeviceWriter : pugi::xml_writer {
  QIODevice& device;
  bool failed = false;
  explicit DeviceWriter(QIODevice& d) : device(d) {}
  void write(const void* data, size_t size) override {
    if (!failed && device.write(static_cast<const char*>(data), qint64(size)) != qint64(size))
      failed = true;
  }
};

constexpr unsigned kSaveFormat =
    pugi::format_raw | pugi::format_no_declaration | pugi::format_skip_control_chars;

void buildDocument(pugi::xml_document& doc) {
  pugi::xml_node root = doc.append_child("课表信息");
  pugi::xml_node sys = root.append_child("系统");
  writeSettings(sys);
  writeLimitTables(sys);
  writeCourses(root);
  writePeriods(sys);
  writeGroups(sys);
  writeGradesAndRooms(root);
  writeClasses(root);
  writeTeachers(root);
}

}  // namespace

QString TeacherKBText(qint16 teacher, const QString& text) {
  TeacherRecord* t = At(M.Teachers, teacher);
  if (!t) return QString();
  if (text.isEmpty()) return QString::fromStdString(JoinNumbers(t->课表, ','));
  t->课表 = OccupancyOf(text.toUtf8().constData(), qsizetype(M.LastCell) + 1);
  return QString();
}

QByteArray TimetableDocument() {
  pugi::xml_document doc;
  buildDocument(doc);
  ByteWriter w;
  doc.save(w, "", kSaveFormat, pugi::encoding_utf8);
  return w.out;
}

bool CloseXML(const QString& FileName) {
  FileWindowView& view = FileView();
  view.SetCaption(QStringLiteral("正在保存课表文件，请稍侯..."));
  view.Show();
  const QByteArray text = TimetableDocument();
  QSaveFile file(FileName);
  const bool stored =
      file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
  if (!stored) {
    view.Close();
    UI().MessageBox(QStringLiteral("未知原因导致操作失败!"), MsgButtons::Ok);
    return false;
  }
  M.CurrentFile = FileName;
  CheckMenuFile(M.CurrentFile);
  view.SetProgress(QStringLiteral("保存完毕！"));
  view.Close();
  return true;
}

}  // namespace zu
