#pragma once
// Text rules of the comment program: tidying a library comment before it is
// posted and splitting a typed list of names.

#include <QString>
#include <QStringList>

namespace velmo {

// Said when a pasted comment held characters the student file cannot hold.
extern const char* const kBadCharsInComment;

// Trims ASCII spaces, turns . ? , ! into their full-width forms and ends the
// text with "。" unless it already ends in "。", "？" or "！". An empty text
// after trimming stays empty.
QString TidyCommentText(const QString& text);

// Names separated by "，", ",", "|" or CR LF; each trimmed of ASCII spaces,
// empty pieces dropped.
QStringList SplitNames(const QString& text);

}  // namespace velmo
