/*
 * Keeps the settings dialog's rules free of widgets: the interval fields and their minimum, the
 * parsing of a typed number, the ten inscription lines with their two special tokens, and which
 * controls are enabled. InscriptionList holds the lines and one optional selected row. Add and
 * tick go through append, which selects the new last line; removal selects the line that took the
 * removed one's place; FromLines ends with nothing selected. Most edits return an Outcome, so the
 * dialog can tell a change from Ignored, Full or NotEditable.
 */
#include "hubmain/SettingsRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/ShortString.h"

namespace papyra::hub {

namespace {

// Each byte is cast to unsigned char first, because std::tolower accepts only values an unsigned
// char can hold, or EOF.
std::string Folded(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Strips only spaces and tabs, from both ends; an all-blank text gives an empty string because
// begin reaches end in the first loop.
std::string Trimmed(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

int SecondsMinimumFor(int minutes) {
    // Seconds may not drop below 5 only when the minutes are 0; with any other minutes, 0 seconds
    // is allowed, so 1:00 is valid.
    return minutes == 0 ? kShortestIntervalSeconds : 0;
}

IntervalFields IntervalFieldsOf(int intervalSeconds) {
    IntervalFields fields;
    // Truncating division, so a negative interval gives 0 minutes and is raised.
    fields.minutes = std::clamp(intervalSeconds / 60, 0, kIntervalMinutesMax);
    // Example: 3 gives 0 minutes and 3 seconds, raised to 5; 125 gives 2 and 5; 200000 gives 3333
    // minutes, capped at 2000, and 20 seconds.
    fields.seconds =
        std::clamp(intervalSeconds % 60, SecondsMinimumFor(fields.minutes), kIntervalSecondsMax);
    return fields;
}

int IntervalSecondsOf(const IntervalFields& fields) {
    // The inverse of IntervalFieldsOf for the fields it produces: 2 minutes and 5 seconds give
    // 125.
    return fields.minutes * 60 + fields.seconds;
}

int NumberFieldValue(const std::string& text, int minimum, int maximum) {
    const std::string number = Trimmed(text);
    std::size_t at = 0;
    bool negative = false;
    // Takes at most one sign; a sign alone, an empty text or an all-blank text reads as the
    // minimum.
    if (at < number.size() && (number[at] == '-' || number[at] == '+')) {
        negative = number[at] == '-';
        ++at;
    }
    if (at == number.size()) return minimum;
    // 64 bits, so a run of digits past INT32_MAX can be held until the clamp.
    std::int64_t value = 0;
    for (; at < number.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(number[at]))) return minimum;
        // Past any bound already: more digits cannot bring it back.
        if (value <= INT32_MAX) value = value * 10 + (number[at] - '0');
    }
    // Value stops growing once past INT32_MAX, at most about ten times that plus 9, which fits in
    // 64 bits, so negating it cannot overflow.
    if (negative) value = -value;
    // Example for the range 0 to 59: "-7" gives 0, " 75 " gives 59, "+12" gives 12, and "5x" or "1
    // 2" gives 0 as not a number.
    return static_cast<int>(std::clamp<std::int64_t>(value, minimum, maximum));
}

const char* TokenOf(SpecialLine line) {
    // Any value other than Calendar yields the filename token.
    return line == SpecialLine::Calendar ? kCalendarLine : kFilenameLine;
}

// Both sides are folded, so case never matters; when untrimmed, a token with a blank around it
// counts as an ordinary line.
std::optional<SpecialLine> SpecialLineOf(const std::string& text, bool trimmed) {
    const std::string folded = Folded(trimmed ? Trimmed(text) : text);
    if (folded == Folded(kCalendarLine)) return SpecialLine::Calendar;
    if (folded == Folded(kFilenameLine)) return SpecialLine::Filename;
    return std::nullopt;
}

InscriptionList InscriptionList::FromLines(
    const std::array<std::string, kInscriptionLinesMax>& lines) {
    InscriptionList list;
    for (const std::string& line : lines) {
        // Empty slots are skipped, so the list has no gaps whatever gaps the stored lines had.
        if (line.empty()) continue;
        if (const auto special = SpecialLineOf(line, false)) {
            // The box appends its own token, so a stored "[calendar]" shows as "[Calendar]".
            if (!list.ticked(*special)) (void)list.tick(*special);
        } else {
            // The input holds at most ten lines, so appending here can never pass the limit.
            list.append(CutShortString(line));
        }
    }
    // append and tick selected each line in turn; clearing leaves the loaded list with no
    // selection.
    list.mSelected.reset();
    return list;
}

std::array<std::string, kInscriptionLinesMax> InscriptionList::toLines() const {
    std::array<std::string, kInscriptionLinesMax> lines;
    // Items past ten are never written; slots without an item stay empty strings.
    for (std::size_t i = 0; i < lines.size() && i < mItems.size(); ++i)
        lines[i] = CutShortString(mItems[i]);
    return lines;
}

void InscriptionList::select(std::optional<std::size_t> row) {
    // A row past the end counts the same as no row and clears the selection.
    mSelected = row && *row < mItems.size() ? row : std::nullopt;
}

bool InscriptionList::ticked(SpecialLine line) const {
    return rowOf(line).has_value();
}

std::optional<std::size_t> InscriptionList::rowOf(SpecialLine line) const {
    // The first token of that kind wins. The match is untrimmed because add and editSelected
    // refuse any text that is a token, even with blanks, so token rows come only from tick.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (SpecialLineOf(mItems[i], false) == line) return i;
    return std::nullopt;
}

void InscriptionList::append(const std::string& text) {
    mItems.push_back(text);
    // Every added line becomes the selection.
    mSelected = mItems.size() - 1;
}

InscriptionList::Outcome InscriptionList::add(const std::string& text) {
    if (mItems.size() >= kInscriptionLinesMax) return Outcome::Full;
    const std::string line = CutShortString(text);
    // The checks come after cutting, so a text that is empty or a token once cut is still refused;
    // Full is checked first, so a full list reports Full even for an empty text.
    if (line.empty() || SpecialLineOf(line, true)) return Outcome::Ignored;
    append(line);
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::canEditSelected() const {
    if (!mSelected) return Outcome::Ignored;
    // Token rows stay as tick wrote them; they change only by unticking or removal.
    if (SpecialLineOf(mItems[*mSelected], false)) return Outcome::NotEditable;
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::editSelected(const std::string& text) {
    if (const Outcome allowed = canEditSelected(); allowed != Outcome::Done) return allowed;
    const std::string line = CutShortString(text);
    if (line.empty() || SpecialLineOf(line, true)) return Outcome::Ignored;
    mItems[*mSelected] = line;
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::moveUp() {
    // Example: with lines A, B, C and B selected, moveUp gives B, A, C with row 0 selected; the
    // selection follows the moved line.
    if (!mSelected || *mSelected == 0) return Outcome::Ignored;
    std::swap(mItems[*mSelected], mItems[*mSelected - 1]);
    --*mSelected;
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::moveDown() {
    // Adds 1 to the row rather than subtracting 1 from the size, so the comparison cannot wrap
    // around.
    if (!mSelected || *mSelected + 1 >= mItems.size()) return Outcome::Ignored;
    std::swap(mItems[*mSelected], mItems[*mSelected + 1]);
    ++*mSelected;
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::removeSelected() {
    if (!mSelected) return Outcome::Ignored;
    const std::size_t row = *mSelected;
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(row));
    // The line that took its place stays selected, or the new last one.
    mSelected = mItems.empty() ? std::nullopt : std::optional(std::min(row, mItems.size() - 1));
    return Outcome::Done;
}

InscriptionList::Outcome InscriptionList::tick(SpecialLine line) {
    if (ticked(line)) return Outcome::Ignored;
    // The already-ticked check comes before the full check, so ticking a box whose token is
    // present never reports Full.
    if (mItems.size() >= kInscriptionLinesMax) return Outcome::Full;
    append(TokenOf(line));
    return Outcome::Done;
}

void InscriptionList::untick(SpecialLine line) {
    const std::optional<std::size_t> row = rowOf(line);
    if (!row) return;
    // untick goes through removeSelected, so it borrows the selection and restores it afterwards.
    // Example: A, token, B with B at row 2 selected leaves A, B with B at row 1. If nothing or the
    // token was selected, the line removeSelected picks stays selected.
    const std::optional<std::size_t> keep = mSelected;
    mSelected = row;
    (void)removeSelected();
    // Another line that was selected stays selected.
    if (keep && *keep != *row) mSelected = *keep > *row ? *keep - 1 : *keep;
}

SettingsEnabling EnablingOf(const SettingsControlsState& state) {
    SettingsEnabling enabling;
    // Only mode 2 uses the interval; any mode other than 0 uses the sequence.
    enabling.interval = state.changerMode == 2;
    enabling.sequence = state.changerMode != 0;
    enabling.allManner = state.applyToAll;
    enabling.separateManners = !state.applyToAll;
    enabling.dateAndDay = state.calendarTicked;
    enabling.filenameOptions = state.filenameTicked;
    // A row at or past lineCount counts as no selection. Example: with 3 lines and row 2 selected,
    // edit, remove and move up are enabled, but move down is not.
    const bool selected = state.selectedLine && *state.selectedLine < state.lineCount;
    enabling.editAndRemove = selected;
    enabling.moveUp = selected && *state.selectedLine > 0;
    enabling.moveDown = selected && *state.selectedLine + 1 < state.lineCount;
    return enabling;
}

}  // namespace papyra::hub
