#pragma once

#include <QDate>
#include <QLocale>
#include <string>

namespace papyra {

inline constexpr int kDateStyleCount = 16;

// The date pattern of a date style ("mm.dd.yyyy" ... "dd mmm yyyy"); empty
// outside 0 to 15.
std::string DatePatternOf(int dateStyle);

// The calendar line: the date in the style's pattern, preceded for day style 1
// by the full and for day style 2 by the abbreviated day name and ", ". Names
// and the date separator that "/" stands for come from `locale`.
std::string CalendarText(int dayStyle, int dateStyle, const QDate& date = QDate::currentDate(),
                         const QLocale& locale = QLocale::system());

// The separator between the fields of the locale's short date format.
QString DateSeparatorOf(const QLocale& locale);

}  // namespace papyra
