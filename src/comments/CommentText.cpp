/*
 * Normalises typed text: comments get full-width punctuation and a closing mark, and the
 * separators of a name list are reduced to one before it is split.
 */
#include "comments/CommentText.h"

#include "platform/TextConv.h"

namespace velmo {

const char* const kBadCharsInComment = "评语中有不能保存的控制字符，已经去掉。";

QString TidyCommentText(const QString& text) {
  QString s = conv::Trim(text);
  if (s.isEmpty()) return s;
  s.replace(u'.', u'。');
  s.replace(u'?', u'？');
  s.replace(u',', u'，');
  s.replace(u'!', u'！');
  // Read after the replacements, so "很好." becomes "很好。" and does not get a second mark.
  const QChar last = s.back();
  if (last != u'。' && last != u'？' && last != u'！') s += u'。';
  return s;
}

QStringList SplitNames(const QString& text) {
  QString s = text;
  s.replace(u'，', u',');
  s.replace(u'|', u',');
  s.replace(QStringLiteral("\r\n"), QStringLiteral(","));
  QStringList names;
  if (s.isEmpty()) return names;
  for (const QString& piece : s.split(u',')) {
    const QString name = conv::Trim(piece);
    if (!name.isEmpty()) names << name;
  }
  return names;
}

}  // namespace velmo
