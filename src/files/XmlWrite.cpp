// The writer of the XML timetable file: the document in the order the file
// has always had, every value in its text form.

#include <QBuffer>
#include <QSaveFile>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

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

const QString kXmlCrLf = QStringLiteral("\r\n");
const QString kVbCrLf = QStringLiteral("VBCRLF");

// The document as text, element by element, straight into the device in
// large pieces: UTF-8, no declaration, no indentation, an empty element as
// <name/>. Texts are escaped as they are encoded; characters that XML 1.0
// cannot hold are left out, and a CR is written as a reference so that a
// reader does not turn it into LF.
class XmlOut {
 public:
  explicit XmlOut(QIODevice& device) : device_(device) { buf_.reserve(kChunk + 1024); }

  void Open(const char* name) {
    buf_ += '<';
    buf_ += name;
    buf_ += '>';
  }
  void Close(const char* name) {
    buf_ += "</";
    buf_ += name;
    buf_ += '>';
    if (buf_.size() >= kChunk) flush();
  }
  // An element whose text is already safe (digits, signs, separators).
  void Raw(const char* name, std::string_view text) {
    if (text.empty()) return empty(name);
    Open(name);
    buf_ += text;
    Close(name);
  }
  void Text(const char* name, const QString& text) {
    const size_t mark = buf_.size();
    Open(name);
    const size_t body = buf_.size();
    escape(text);
    if (buf_.size() == body) {
      buf_.resize(mark);
      return empty(name);
    }
    Close(name);
  }
  void Number(const char* name, qint32 v) {
    char tmp[16];
    Raw(name, std::string_view(tmp, size_t(std::to_chars(tmp, tmp + sizeof tmp, v).ptr - tmp)));
  }
  void Flag(const char* name, qint16 flag) { Raw(name, flag ? "-1" : "0"); }
  // A container with one child per entry, each written by `f`.
  template <class T, class F>
  void List(const char* name, const QList<T>& list, F f) {
    if (list.isEmpty()) return empty(name);
    Open(name);
    for (qsizetype i = 0; i < list.size(); ++i) f(i, list[i]);
    Close(name);
  }
  // Decimal numbers joined by `sep`.
  void Numbers(const char* name, const QList<qint16>& values, char sep) {
    if (values.isEmpty()) return empty(name);
    Open(name);
    char tmp[8];
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (i) buf_ += sep;
      buf_.append(tmp, std::to_chars(tmp, tmp + sizeof tmp, values[i]).ptr);
    }
    Close(name);
  }
  // Whether everything reached the device.
  bool Finish() {
    flush();
    return !failed_;
  }

 private:
  static constexpr size_t kChunk = 256 * 1024;

  void empty(const char* name) {
    buf_ += '<';
    buf_ += name;
    buf_ += "/>";
  }
  void flush() {
    if (!failed_ && !buf_.empty() &&
        device_.write(buf_.data(), qint64(buf_.size())) != qint64(buf_.size()))
      failed_ = true;
    buf_.clear();
  }
  void escape(const QString& text) {
    const char16_t* d = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      const char32_t c = d[i];
      if (c < 0x80) {
        switch (c) {
          case '&':
            buf_ += "&amp;";
            break;
          case '<':
            buf_ += "&lt;";
            break;
          case '>':
            buf_ += "&gt;";
            break;
          case '\r':
            buf_ += "&#13;";
            break;
          default:
            if (c >= 0x20 || c == '\t' || c == '\n') buf_ += char(c);
        }
      } else if (c < 0x800) {
        buf_ += char(0xC0 | (c >> 6));
        buf_ += char(0x80 | (c & 0x3F));
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        // A pair gives one character; a lone half is no character at all.
        if (c <= 0xDBFF && i + 1 < n && d[i + 1] >= 0xDC00 && d[i + 1] <= 0xDFFF) {
          const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (d[++i] - 0xDC00);
          buf_ += char(0xF0 | (u >> 18));
          buf_ += char(0x80 | ((u >> 12) & 0x3F));
          buf_ += char(0x80 | ((u >> 6) & 0x3F));
          buf_ += char(0x80 | (u & 0x3F));
        }
      } else if (c != 0xFFFE && c != 0xFFFF) {
        buf_ += char(0xE0 | (c >> 12));
        buf_ += char(0x80 | ((c >> 6) & 0x3F));
        buf_ += char(0x80 | (c & 0x3F));
      }
    }
  }

  QIODevice& device_;
  std::string buf_;
  bool failed_ = false;
};

QString joined(const QStringList& list, const char* sep) {
  return conv::Join(list, QString::fromLatin1(sep));
}

void writeSettings(XmlOut& x) {
  x.Raw("版本", "V6.0");
  x.Text("学校名", M.学校名);
  x.Text("课表名", M.课表名);
  x.Text("密码", HashPassword(M.密码));
  x.Text("所有课性质", joined(M.所有课性质, ","));
  x.Text("课时名", joined(M.课时名, ","));
  x.Text("科目性质", joined(M.科目性质, ","));
  x.Flag("课表简化", M.课表简化);
  x.Number("日课时", M.日课时);
  x.Text("日期名称", joined(M.日期名称, ","));
  x.Number("周数", M.周数);
  x.Number("上课天数", M.上课天数);
  x.Flag("极简", M.极简);
  x.Number("有效天数", M.有效天数);
  x.Number("正课节数", M.正课节数);
  x.Number("学校ID", M.学校ID);
  x.Text("极限参数", DayLimitsText(M.极限参数));
  x.Text("排课选项", M.排课选项);
  x.Number("排课方式", M.排课方式);
  x.Text("自动帮助", M.自动帮助 == -1 ? QStringLiteral("是") : QStringLiteral("否"));
  x.Text("打印选项", M.打印选项);
  x.Text("课表页眉", QString(M.课表页眉).replace(kXmlCrLf, kVbCrLf));
  x.Text("课表页脚", QString(M.课表页脚).replace(kXmlCrLf, kVbCrLf));
  x.Number("每排课表", M.每排课表);
  x.Flag("最值全部计算", M.最值全部计算);
  x.Flag("开启ID", M.开启ID);
  x.Text("批量命令", M.批量命令);
}

void writeLimitTables(XmlOut& x) {
  x.Open("最值");
  const LimitTables& t = M.最值;
  for (int i = 0; i < LimitTables::kSize; ++i) {
    x.Open("最大课时");
    x.Number("日", t.日[i]);
    x.Number("上午", t.上午[i]);
    x.Number("下午", t.下午[i]);
    x.Number("连堂", t.连堂[i]);
    x.Number("间隔", t.间隔[i]);
    x.Close("最大课时");
  }
  x.Close("最值");
  x.Text("预设课表", joined(M.预设课表, ","));
  x.Numbers("课性质", M.课性质, ',');
}

void writePeriods(XmlOut& x) {
  x.List("课时", M.Periods, [&](qsizetype, const PeriodRecord& p) {
    x.Open("课时");
    x.Text("名称", p.名称);
    x.Flag("连堂", p.连堂);
    x.Number("性质", p.性质);
    x.Number("类型", p.类型);
    x.Number("上课时间", p.上课时间);
    x.Number("下课时间", p.下课时间);
    x.Close("课时");
  });
}

// The ten per-lesson-type lists, one entry per lesson type; a type the
// settings do not reach gives an empty entry.
void writeTypeLists(XmlOut& x, const QList<LessonTypeSettings>& s) {
  const qsizetype n = M.所有课性质.size();
  std::string out;
  auto numbers = [&](const char* name, qint16 LessonTypeSettings::*field) {
    out.clear();
    char buf[8];
    for (qsizetype t = 0; t < n; ++t) {
      if (t) out.push_back(',');
      if (t < s.size()) out.append(buf, std::to_chars(buf, buf + sizeof buf, s[t].*field).ptr);
    }
    x.Raw(name, out);
  };
  auto texts = [&](const char* name, QString LessonTypeSettings::*field) {
    QString text;
    for (qsizetype t = 0; t < n; ++t) {
      if (t) text.append(u',');
      if (t < s.size()) text.append(s[t].*field);
    }
    x.Text(name, text);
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

void writeGroups(XmlOut& x) {
  x.List("科目组", M.Groups, [&](qsizetype g, const GroupRecord&) {
    const QString codes = SlotCodesToText(-1, qint16(g));
    const GroupRecord& r = std::as_const(M.Groups)[g];
    x.Open("科目组");
    x.Text("名称", r.名称);
    x.Text("组长", r.组长);
    x.Text("拼音码", r.拼音码);
    x.Number("主科", r.Template.主科);
    x.Flag("是否科目", r.是否科目);
    x.Text("特殊情况", r.特殊情况);
    x.Text("特殊情况科目", codes);
    writeTypeLists(x, r.Template.TypeSettings);
    x.Close("科目组");
  });
}

void writeCourses(XmlOut& x) {
  x.List("特殊课程", M.SpecialCourses, [&](qsizetype, const SpecialCourseRecord& c) {
    x.Open("课程");
    x.Numbers("课表", c.课表, ',');
    x.Text("课程", c.课程);
    x.Number("周", c.周);
    x.Text("教师", joined(c.教师, "|"));
    x.Text("班级", joined(c.班级, "|"));
    x.Close("课程");
  });
}

void writeGradesAndRooms(XmlOut& x) {
  x.List("年级", M.Grades, [&](qsizetype, const GradeRecord& g) {
    x.Open("年级");
    x.Text("名称", g.名称);
    x.Text("简称", QString(g.简称).replace(u'．', u'.'));
    x.Number("ID", g.ID);
    x.Close("年级");
  });
  x.List("教室", M.Rooms, [&](qsizetype, const RoomRecord& r) {
    x.Open("教室");
    x.Text("名称", r.名称);
    x.Text("拼音码", r.拼音码);
    x.Text("特殊情况", r.特殊情况);
    x.Number("班数", r.班数);
    x.Close("教室");
  });
}

void writeCell(XmlOut& x, const CellRecord& cell) {
  x.Open("课表");
  x.Text("课程", cell.课程);
  x.Text("预设", cell.预设);
  x.Text("教室", cell.教室);
  x.Number("连堂", cell.连堂);
  x.Text("教师", cell.教师);
  x.Number("特殊", cell.特殊);
  x.Flag("锁定", cell.锁定);
  x.Close("课表");
}

void writeClasses(XmlOut& x) {
  // Indexes, not references: writing the requirement text may change the
  // codes of the class it belongs to.
  x.List("班", M.Classes, [&](qsizetype k, const ClassRecord&) {
    x.Open("班");
    {
      const ClassRecord& c = std::as_const(M.Classes)[k];
      x.Text("班名", c.班名);
      x.Text("年级名", c.年级名);
      x.Number("ID", c.ID);
      x.Text("班名简", c.班名简);
      x.Text("年级名简", c.年级名简);
      x.Text("班主任", c.班主任);
      x.Flag("默认预设课表", c.默认预设课表);
      x.Flag("锁定", c.锁定);
    }
    x.List("科目", std::as_const(M.Classes)[k].科目, [&](qsizetype s, const ClassSubjectRecord&) {
      // The requirement text may bring codes 9 into step with the locks.
      const QString codes = SlotCodesToText(qint16(k), qint16(s));
      const ClassSubjectRecord& r = std::as_const(M.Classes)[k].科目[s];
      x.Open("科目");
      x.Text("名称", r.名称);
      x.Text("教师", r.教师);
      x.Text("教室", r.教室);
      x.Text("特殊", codes);
      writeTypeLists(x, r.TypeSettings);
      x.Close("科目");
    });
    x.List("课表", std::as_const(M.Classes)[k].课表,
           [&](qsizetype, const CellRecord& c) { writeCell(x, c); });
    x.Close("班");
  });
}

void writeTeachers(XmlOut& x) {
  x.List("教师", M.Teachers, [&](qsizetype, const TeacherRecord& t) {
    x.Open("教师");
    x.Text("姓名", t.姓名);
    x.Number("ID", t.ID);
    x.Text("拼音码", t.拼音码);
    x.Number("性别", t.性别);
    x.Flag("锁定", t.锁定);
    x.Text("所属组", t.所属组);
    x.Text("特殊情况", t.特殊情况);
    x.Numbers("课表", t.课表, ',');
    x.Numbers("大课", t.大课, '|');
    x.Close("教师");
  });
}

// The whole document in the order the file has always had.
bool writeDocument(QIODevice& device) {
  XmlOut x(device);
  x.Open("课表信息");
  x.Open("系统");
  writeSettings(x);
  writeLimitTables(x);
  writePeriods(x);
  writeGroups(x);
  x.Close("系统");
  writeCourses(x);
  writeGradesAndRooms(x);
  writeClasses(x);
  writeTeachers(x);
  x.Close("课表信息");
  return x.Finish();
}

}  // namespace

QString TeacherKBText(qint16 teacher, const QString& text) {
  if (text.isEmpty()) {
    // Read only: the lists the snapshot shares are not copied.
    const TeacherRecord* t = At(std::as_const(M.Teachers), teacher);
    if (!t) return QString();
    QStringList parts;
    parts.reserve(t->课表.size());
    for (qint16 v : std::as_const(t->课表)) parts.append(QString::number(v));
    return parts.join(u',');
  }
  TeacherRecord* t = At(M.Teachers, teacher);
  if (!t) return QString();
  t->课表 = xmlfile::OccupancyOf(text.toUtf8().constData(), qsizetype(M.LastCell) + 1);
  return QString();
}

QByteArray TimetableDocument() {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  writeDocument(out);
  return out.data();
}

bool CloseXML(const QString& FileName) {
  FileWindowView& view = FileView();
  view.SetCaption(QStringLiteral("正在保存课表文件，请稍侯..."));
  view.Show();
  // A school the reader would refuse is not written: the old file stays.
  if (const QString why = TimetableFileRefusal(); !why.isEmpty()) {
    view.Close();
    UI().MessageBox(SaveFailedText(why), MsgButtons::Ok);
    return false;
  }
  QSaveFile file(FileName);
  // The flush is checked here: the last bytes may still be buffered, and a
  // short write there (a full disk) gets past commit().
  const bool stored =
      file.open(QIODevice::WriteOnly) && writeDocument(file) && file.flush() && file.commit();
  if (!stored) {
    view.Close();
    UI().MessageBox(SaveFailedText(QString()), MsgButtons::Ok);
    return false;
  }
  M.CurrentFile = FileName;
  CheckMenuFile(M.CurrentFile);
  view.SetProgress(QStringLiteral("保存完毕！"));
  view.Close();
  return true;
}

}  // namespace zu
