/*
 * Checks that CalendarText writes a QDate in each of its kDateStyleCount styles, with an optional
 * day-name prefix, in English and German locales, and that DateSeparatorOf returns each locale's
 * separator.
 */
#include <gtest/gtest.h>

#include "common/Calendar.h"

namespace papyra {
namespace {

TEST(CalendarText, EveryDateStyleInEnglish) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate date(2004, 6, 7);
    const char* expected[] = {"06.07.2004",   "06.07.04",    "07.06.2004",   "07.06.04",
                              "06/07/2004",   "06/07/04",    "07/06/2004",   "07/06/04",
                              "06-07-2004",   "06-07-04",    "07-06-2004",   "07-06-04",
                              "June 07 2004", "Jun 07 2004", "07 June 2004", "07 Jun 2004"};
    // The styles vary month-day order, separator and two- or four-digit year, then use long or
    // short month names, so the index picks the expected entry in this order.
    for (int style = 0; style < kDateStyleCount; ++style)
        EXPECT_EQ(CalendarText(0, style, date, english), expected[style]) << style;
}

TEST(CalendarText, DayNamesAndOutOfRangeStyles) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate date(2004, 6, 7);
    // The first argument picks the prefix: 2 for a short day name, 1 for a long one, 0 for none.
    EXPECT_EQ(CalendarText(2, 15, date, english), "Mon, 07 Jun 2004");
    EXPECT_EQ(CalendarText(1, 12, date, english), "Monday, June 07 2004");
    // The out-of-range prefix 7 adds nothing, and the date is written as usual.
    EXPECT_EQ(CalendarText(7, 2, date, english), "07.06.2004");
    EXPECT_EQ(CalendarText(0, 16, date, english), "");
    // Style 255 writes no date, but the short day-name prefix is still written.
    EXPECT_EQ(CalendarText(2, 255, date, english), "Mon, ");
}

TEST(CalendarText, LocaleGivesNamesAndTheSlashSeparator) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDate date(2004, 6, 7);
    EXPECT_EQ(DateSeparatorOf(german), ".");
    // German gives "." for the style written with "/" because that style uses the locale's
    // separator.
    EXPECT_EQ(CalendarText(0, 4, date, german), "06.07.2004");  // "/" is the locale's separator
    EXPECT_EQ(CalendarText(0, 8, date, german), "06-07-2004");  // "-" is written as it is
    EXPECT_EQ(CalendarText(1, 14, date, german), "Montag, 07 Juni 2004");
    EXPECT_EQ(DateSeparatorOf(QLocale(QLocale::English, QLocale::UnitedStates)), "/");
}

}  // namespace
}  // namespace papyra
