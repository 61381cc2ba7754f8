#pragma once
// The window's words in the language chosen: each text is written once in both languages where it
// is used, through the program's one language picker.

#include <QString>

#include "entry/AviInspection.h" // inLanguage

namespace texts {

inline AviLanguage languageOf(bool english) {
    return english ? AviLanguage::English : AviLanguage::Italian;
}

inline QString pick(bool english, const char* inEnglish, const char* inItalian) {
    return inLanguage(languageOf(english), inEnglish, inItalian);
}

} // namespace texts
