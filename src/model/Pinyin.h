#pragma once
// Pinyin initials of Chinese names, the quick-search codes of teachers, rooms
// and groups. Read from the character's GBK code, whatever the locale.

#include <QString>

namespace zu {

// Lower-case initial of one character, or the character unchanged.
QString PinyinInitial(const QString& ch);
QString PinyinInitials(const QString& text);

}  // namespace zu
