/*
 * Proposes the texts for a new school, builds the school from them and saves it. NewSystemPrefill
 * takes names from the current model or falls back to samples, so it has to run before
 * BuildNewSystem, which replaces that model. Lists of names travel as one text: joinedNames writes
 * it with full-width commas and SplitNameList takes it apart again. NewSystemSave asks for a file
 * name when the model has no current file, which is the state BuildNewSystem starts from.
 */
#include "files/NewSystem.h"

#include <QFileInfo>
#include <QLocale>

#include "files/FileWindow.h"
#include "model/Frontend.h"
#include "model/Prompts.h"
#include "model/School.h"
#include "operations/ClassSubjects.h"
#include "operations/DefaultSchool.h"
#include "operations/GradesClasses.h"
#include "operations/LimitTables.h"
#include "operations/RoomsGroups.h"
#include "platform/TextConv.h"

namespace zu {
namespace {

const QString kFullComma = QStringLiteral("，");

// `name` returns a pointer to the record's name, or null to leave the record out, as done for
// groups that are not subjects.
template <class T, class F>
QString joinedNames(const QList<T>& list, F name) {
  QStringList names;
  for (const T& r : list)
    if (const QString* n = name(r)) names.append(*n);
  return names.join(kFullComma);
}

}  // namespace

NewSystemTexts NewSystemDesignTexts() {
  NewSystemTexts t;
  t.Text2 = {QStringLiteral("06级"), QStringLiteral("07级"), QStringLiteral("08级")};
  t.Text3 = {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1")};
  return t;
}

NewSystemTexts NewSystemPrefill(const QDate& today) {
  NewSystemTexts t = NewSystemDesignTexts();
  t.Text1 = QStringLiteral("课表[") + QLocale::system().toString(today, QLocale::ShortFormat) +
            QStringLiteral("]");
  // Only the first record is tested: a blank name there makes the whole list count as unfilled,
  // and the sample is used. Teachers, rooms and grades follow the same rule.
  if (!M.Groups.isEmpty() && !M.Groups[0].名称.isEmpty())
    t.Text5 =
        joinedNames(M.Groups, [](const GroupRecord& g) { return g.是否科目 ? &g.名称 : nullptr; });
  else
    t.Text5 = QStringLiteral("语文，数学，英语");
  if (!M.Teachers.isEmpty() && !M.Teachers[0].姓名.isEmpty())
    t.Text4 = joinedNames(M.Teachers, [](const TeacherRecord& r) { return &r.姓名; });
  else
    t.Text4 = QStringLiteral("老师一，老师二，老师三，老师四，老师五，老师六");
  if (!M.Rooms.isEmpty() && !M.Rooms[0].名称.isEmpty())
    t.Text12 = joinedNames(M.Rooms, [](const RoomRecord& r) { return &r.名称; });
  else
    t.Text12 = QStringLiteral("操场,微机室");
  // Removes the sample grades, since the model may hold fewer than three. Sample counts can remain
  // in Text3 beside an empty name; BuildNewSystem skips such rows.
  t.Text2.fill(QString());
  if (!M.Grades.isEmpty() && !M.Grades[0].名称.isEmpty()) {
    // There are seven rows, so further grades are not proposed.
    for (qsizetype g = 0; g < M.Grades.size() && g < 7; ++g) {
      const QString& name = M.Grades[g].名称;
      int count = 0;
      // The comparison adds 1 for each class of this grade.
      for (const ClassRecord& c : M.Classes) count += c.年级名 == name;
      t.Text2[size_t(g)] = name;
      t.Text3[size_t(g)] = QString::number(count);
    }
  } else {
    const int year = today.year();
    // In 2030 this proposes 2030级, 2031级 and 2032级.
    for (int i = 0; i < 3; ++i)
      t.Text2[size_t(i)] = QString::number(year + i) + QStringLiteral("级");
    t.Text3[0] = QStringLiteral("2");
    t.Text3[1] = QStringLiteral("2");
    t.Text3[2] = QStringLiteral("1");
  }
  return t;
}

// "张 三，李四", a line break and "王五" give 张三, 李四 and 王五. Both kinds of comma, tabs and line breaks
// separate names, blanks inside a name are removed and empty pieces are dropped, so a pasted
// column with gaps works. Repeated names are kept.
QStringList SplitNameList(const QString& text) {
  QString s = conv::Trim(text);
  s.replace(kFullComma, QStringLiteral(","));
  // Whatever a text box gives for a line break: CR LF, a lone LF or CR, or
  // the paragraph and line separators of rich text.
  s.replace(QStringLiteral("\r\n"), QStringLiteral(","));
  for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), QChar(0x2029), QChar(0x2028)})
    s.replace(c, u',');
  QStringList names;
  if (s.isEmpty()) return names;
  for (QString piece : s.split(u',')) {
    piece.remove(u' ');
    if (!piece.isEmpty()) names.append(piece);
  }
  return names;
}

// The leading "0" makes a blank field read as 0 and leaves "3" as "03", still 3. A sign ends up
// inside the text, as in "0-2", which is no number.
std::optional<qint16> ClassCountOf(const QString& text) {
  return conv::ToInt16(QStringLiteral("0") + conv::Trim(text));
}

void BuildNewSystem(const NewSystemTexts& texts) {
  // Makes NewSystemSave ask for a name instead of writing the new school over the file that was
  // open.
  M.CurrentFile.clear();
  BuildDefaultSchool(0);
  UI().WriteTreeview1();
  M.课表名 = texts.Text1;
  for (const QString& name : SplitNameList(texts.Text5)) AddGroup(name, QString(), 0, -1);
  // Runs after the subjects are added, so it reaches them along with any groups of the default
  // school. Groups without a first type setting are passed over.
  for (GroupRecord& g : M.Groups)
    if (LessonTypeSettings* s = At(g.Template.TypeSettings, 0)) s->课时 = 2;
  for (const QString& name : SplitNameList(texts.Text4)) AddTeacher(name, QString());
  for (const QString& name : SplitNameList(texts.Text12)) AddRoom(name, QString());
  for (size_t row = 0; row < 7; ++row) {
    QString name = conv::Trim(texts.Text2[row]);
    name.remove(u' ');
    if (name.isEmpty()) continue;
    const GradeRecord* grade = At(M.Grades, AddGrade(name));
    // No record at the returned index means the grade was not added; its classes are skipped and
    // the next row follows.
    if (!grade) continue;
    // A copy, because `grade` points into M.Grades and would dangle if that list were changed
    // while classes are added.
    const QString gradeName = grade->名称;
    // A count that is no number adds the grade without classes.
    const qint16 count = ClassCountOf(texts.Text3[row]).value_or(0);
    // Classes are named 1 to count. The test k > 0 ends the loop at a count of 32767, where ++k
    // wraps to a negative number that is still below count. A negative result of AddClass ends
    // this grade only.
    for (qint16 k = 1; k <= count && k > 0; ++k)
      if (AddClass(gradeName, QString::number(k)) < 0) break;
  }
  // Comes after the loops, when the teachers, rooms and classes it may concern are in place.
  ApplyLimitTablesAll();
  UI().WriteTreeview1();
}

QString NewSystemHelpText(int page) {
  const QString br = QStringLiteral("\n");
  if (page == 1)
    return QStringLiteral("在这一页，只填写一些学校的基本信息，这些信息以后也可以另行修改的。") +
           br + br +
           QStringLiteral(
               "所有科目：是指全校将要开设的所有学科，包括主科、副科和其它活动课（比如班会）。") +
           br + br +
           QStringLiteral("特殊教室：是指多班共用的那种教室，比如操场、微机室、语音室等") + br +
           br + br +
           QStringLiteral(
               "   "
               "快速录入教师名单方法：可以从电子表格中，将教师名单复制好，在教师名字栏中粘贴。") +
           br;
  if (page == 2)
    return QStringLiteral(
               "祝获您！你的新课表已经建立完毕！余下的工作您可以通过工具栏中的工具或者菜单栏中的功"
               "能来"
               "完成。") +
           br + br +
           QStringLiteral(
               "   "
               "作息时间安排，可以使用工具栏里的设置按钮打开系统设置窗口，里面有一个基本信息标签，"
               "然后单击作息安排按钮。") +
           br + br +
           QStringLiteral(
               "   "
               "各班的学科在班属性里完成，可以使用复制、粘贴按钮快速让若干个班的设置变得一样。") +
           br + QStringLiteral("   教学任务可以在教师属性里安排，也可以在班的学科属性里安排。") +
           br + br +
           QStringLiteral(
               "   "
               "多使用鼠标右键会让你快速掌握本系统，经常点帮助按钮或者按F1键可以让你对本系统了解更"
               "充"
               "分。") +
           br + br + QStringLiteral("最后，别忘了经常保存课表文件哦！祝您使用愉快！") + br;
  // Pages other than 1 and 2 have no help and give a null string.
  return QString();
}

// An empty `save` means the normal SaveSystem. With a current file the path is used without any
// question.
bool NewSystemSave(const std::function<bool(const QString&)>& save) {
  try {
    QString path = M.CurrentFile;
    if (path.isEmpty()) {
      QString name = UI().SaveFileName(
          QStringLiteral("保存文件的路径及文件名..."), M.DataFolder,
          QStringLiteral("课表文件 (*.ykb);;旧版数据文件 (*.xml);;所有文件 (*.*)"));
      // Keeps what stands before the first NUL character.
      name = name.section(QChar(0), 0, 0);
      if (name.isEmpty()) return false;
      // "plan" becomes "plan.ykb" and "plan.xlsx" becomes "plan.xlsx.ykb", so a name chosen here
      // leads to the XML writer. The overwrite question follows this step because it must concern
      // the final name.
      if (!IsXmlTimetableName(name)) name += QStringLiteral(".ykb");
      if (QFileInfo::exists(name) &&
          UI().MessageBox(QStringLiteral("这个文件已经存在，是否要覆盖？"), MsgButtons::YesNo) !=
              MsgAnswer::Yes)
        return false;
      path = name;
    }
    // The file becomes the current one once it is stored; a failed save
    // says so itself and leaves the current file as it was.
    return save ? save(path) : SaveSystem(path);
  } catch (const std::exception&) {
    UI().MessageBox(QStringLiteral("未知原因导致操作失败!"), MsgButtons::Ok);
    return false;
  }
}

}  // namespace zu
