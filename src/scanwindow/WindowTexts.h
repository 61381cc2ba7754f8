#pragma once
// The window's words in the language chosen: each text is written once in both languages where it
// is used.

#include <QString>

namespace texts {

inline QString pick(bool english, const char* inEnglish, const char* inItalian) {
    return QString::fromUtf8(english ? inEnglish : inItalian);
}

} // namespace texts
