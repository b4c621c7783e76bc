/*
 * Formats a date as a calendar line in one of sixteen fixed patterns. CalendarText walks the
 * pattern in runs of one character: "d" runs become the two-digit day, "m" runs the two-digit
 * month or the locale's short or long month name, "y" runs two or four year digits, "/" runs the
 * locale's date separator, and anything else is copied. Day style 1 or 2 then puts the long or
 * short day name and ", " in front. An out-of-range date style gives an empty pattern and so an
 * empty date part.
 */
#include "common/Calendar.h"

#include <array>

namespace papyra {

namespace {

constexpr std::array<const char*, kDateStyleCount> kPatterns = {
    "mm.dd.yyyy",   "mm.dd.yy",    "dd.mm.yyyy",   "dd.mm.yy",   "mm/dd/yyyy", "mm/dd/yy",
    "dd/mm/yyyy",   "dd/mm/yy",    "mm-dd-yyyy",   "mm-dd-yy",   "dd-mm-yyyy", "dd-mm-yy",
    "mmmm dd yyyy", "mmm dd yyyy", "dd mmmm yyyy", "dd mmm yyyy"};

// Keeps only the last two digits, zero-padded: 2024 gives "24" and 7 gives "07".
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

// Length of the run of `letter` starting at `pos`.
qsizetype RunLength(const QString& text, qsizetype pos, QChar letter) {
    // For "mmmm dd yyyy" at position 0 with letter 'm', the run is 4.
    qsizetype end = pos;
    while (end < text.size() && text[end] == letter) ++end;
    return end - pos;
}

}  // namespace

std::string DatePatternOf(int dateStyle) {
    if (dateStyle < 0 || dateStyle >= kDateStyleCount) return {};
    return kPatterns[static_cast<std::size_t>(dateStyle)];
}

QString DateSeparatorOf(const QLocale& locale) {
    // For "dd.MM.yyyy" the leading "dd" is skipped and "." is taken up to the next letter; for "d
    // MMM yyyy" the space trims to nothing and "/" is used.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The first run of characters between two fields is the separator.
    qsizetype i = 0;
    while (i < format.size() && format[i].isLetter()) ++i;
    qsizetype j = i;
    while (j < format.size() && !format[j].isLetter() && format[j] != QLatin1Char('\'')) ++j;
    const QString separator = format.mid(i, j - i).trimmed();
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

std::string CalendarText(int dayStyle, int dateStyle, const QDate& date, const QLocale& locale) {
    const QString pattern = QString::fromStdString(DatePatternOf(dateStyle));
    QString text;
    for (qsizetype pos = 0; pos < pattern.size();) {
        const QChar c = pattern[pos];
        const qsizetype run = RunLength(pattern, pos, c);
        if (c == QLatin1Char('d')) {
            text += TwoDigits(date.day());
        } else if (c == QLatin1Char('m')) {
            // Four or more "m" give the long month name, three the short name, one or two the
            // number.
            if (run >= 4)
                text += locale.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                text += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                text += TwoDigits(date.month());
        } else if (c == QLatin1Char('y')) {
            // Year 2024 gives "2024" for "yyyy" and "24" for "yy"; year 987 gives "0987".
            text += run >= 4 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                             : TwoDigits(date.year());
        } else if (c == QLatin1Char('/')) {
            // Each "/" in the run becomes the whole separator, however long it is.
            text += DateSeparatorOf(locale).repeated(run);
        } else {
            text += QString(run, c);
        }
        pos += run;
    }
    // Any other day style leaves the date without a day name.
    if (dayStyle == 1)
        text = locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") + text;
    else if (dayStyle == 2)
        text = locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ") + text;
    return text.toStdString();
}

}  // namespace papyra
