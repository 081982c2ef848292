// Test texts are written as UTF-8 literals.
#pragma once

#include <QString>

inline QString Q(const char* s) { return QString::fromUtf8(s); }
