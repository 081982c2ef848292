#pragma once
// Batch commands of the interactive mode: eight "|" fields (kind, teacher or
// grade, class, day, first period, last period, operation, subject filter),
// the command list of 批量命令 ("," between commands), the marks a command
// leaves on its target cells, and the run of one command or of a list.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "scheduling/RunReporter.h"

namespace zu {

struct GroupRecord;

// The first eight "|" pieces of the command; missing ones are "".
QStringList BatchFields(const QString& command);
// True when the text holds nothing but "|" and, with `trim`, spaces.
bool OnlySeparators(const QString& command, bool trim);

// The entries of a stored command list: pieces trimmed, blank ones dropped.
QStringList CommandListOf(const QString& stored);
// The entries joined by ","; "" for no entry.
QString CommandListText(const QStringList& entries);

// A command as read against the current school.
struct BatchCommand {
  bool teacher = false;  // field 1 is "教师"
  QString who;           // teacher name or grade name
  QString className;
  qint16 day = -1;  // -1 every day
  qint16 first = 0, last = 0;
  QString operation;  // untrimmed
  QString subjectFilter;
};
// Nothing for a command of separators only or with a blank operation.
std::optional<BatchCommand> ParseBatchCommand(const QString& command);

// Whether the filter ("", "主科", "副科" or a subject name) takes the group.
bool SubjectFilterSelects(const QString& filter, const GroupRecord& group);

// Writes the teacher's name and the operation into every week copy of the
// target slots of every class.
void MarkTeacherSlots(qint16 teacher, qint16 day, qint16 first, qint16 last,
                      const QString& operation);
// Writes the subject and the operation into the target slots of one class.
void MarkSubjectSlots(qint16 ban, qint16 day, qint16 first, qint16 last, const QString& operation,
                      const QString& subject);
// Every mark and every TempLockLevel of every class cell back to empty / 0.
void ClearBatchMarks();

// One executor pass per teacher or subject group the command covers, each
// between a marking and a clearing.
void RunBatchCommand(const QString& command, RunReporter& reporter);

// The commands as one run that cannot be undone: the change record emptied
// and off meanwhile, the visible view redrawn at the end. Blank entries are
// skipped; `before` is told the index of every entry that runs. False, with
// nothing done, while another run holds the thread.
bool RunBatchCommands(const QStringList& commands, RunReporter& reporter,
                      const std::function<void(qsizetype)>& before = {});

}  // namespace zu
