/*
 * Checks the rules behind the settings dialog. A stored interval in seconds splits into a minutes
 * field and a seconds field and is joined back within its limits. Typed numbers are read and
 * clamped to a range. InscriptionList holds up to ten inscription lines, where "[Calendar]" and
 * "[Filename]" lines go with tick boxes, and every add, edit, move, remove and tick reports an
 * Outcome. The enabling of the dialog's controls is derived from a small state record. An
 * InscriptionList is built from the ten stored lines with FromLines and written back with toLines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "hubmain/SettingsRules.h"

using namespace papyra;
using namespace papyra::hub;

namespace {

using Outcome = InscriptionList::Outcome;

// Places the given texts in the first slots of a ten-slot array and leaves the rest empty, as a
// stored record would.
std::array<std::string, 10> Lines(std::initializer_list<const char*> texts) {
    std::array<std::string, 10> lines;
    std::size_t i = 0;
    for (const char* text : texts) lines[i++] = text;
    return lines;
}

InscriptionList ListOf(std::initializer_list<const char*> texts) {
    return InscriptionList::FromLines(Lines(texts));
}

// Joins the items with '|' so a whole list compares as one string. An empty list gives "".
std::string Joined(const InscriptionList& list) {
    std::string text;
    for (const std::string& item : list.items()) text += (text.empty() ? "" : "|") + item;
    return text;
}

}  // namespace

// Minutes are the stored value divided by 60, capped at 2000, and seconds are the remainder. For
// example, INT_MAX is 35791394 minutes and 7 seconds, which becomes {2000, 7} and saves as
// 2000*60+7 = 120007. With zero minutes the seconds field is raised to at least 5, so values of 3,
// 0 and any negative value all save as 5.
TEST(SettingsRules, IntervalFieldsKeepTheShortestIntervalAndTheRanges) {
    struct Case {
        int stored;
        IntervalFields fields;
        int saved;
    } cases[] = {
        {3, {0, 5}, 5},
        {600, {10, 0}, 600},
        {0, {0, 5}, 5},
        {60, {1, 0}, 60},
        {64, {1, 4}, 64},
        {-7, {0, 5}, 5},
        {-600, {0, 5}, 5},
        {120059, {2000, 59}, 120059},
        {INT_MAX, {2000, 7}, 120007},
    };
    for (const Case& c : cases) {
        const IntervalFields fields = IntervalFieldsOf(c.stored);
        EXPECT_EQ(fields, c.fields) << c.stored;
        EXPECT_EQ(IntervalSecondsOf(fields), c.saved) << c.stored;
    }
    // The seconds minimum is 5 only when the minutes field is 0. With one minute or more, any
    // seconds count, so 60 stays 60.
    EXPECT_EQ(SecondsMinimumFor(0), 5);
    EXPECT_EQ(SecondsMinimumFor(1), 0);
}

// The range is 10 to 2000. Surrounding blanks are allowed, but a text that is not wholly a number,
// such as "12abc", "" or "-", reads as 10. Numbers out of range go to the nearer bound: "+7"
// becomes 10, and an overflowing "999…" becomes 2000.
TEST(SettingsRules, NumberFieldsGoToTheNearestBoundAndReadNonsenseAsTheMinimum) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"640", 640},
        {"  42 ", 42},
        {"+7", 10},
        {"5000", 2000},
        {"-3", 10},
        {"9", 10},
        {"", 10},
        {"abc", 10},
        {"12abc", 10},
        {"-", 10},
        {"99999999999999999999", 2000},
        {"-99999999999999999999", 10},
        {"2000", 2000},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFieldValue(c.text, 10, 2000), c.value) << c.text;
}

TEST(SettingsRules, StoredLinesOpenInOrderWithTheirBoxesAndSaveBack) {
    // Loading drops blank stored lines, ticks the box of each token line, and starts with nothing
    // selected.
    InscriptionList list = ListOf({"[Filename]", "", "Hello", "[Calendar]"});
    EXPECT_EQ(Joined(list), "[Filename]|Hello|[Calendar]");
    EXPECT_TRUE(list.ticked(SpecialLine::Calendar));
    EXPECT_TRUE(list.ticked(SpecialLine::Filename));
    EXPECT_FALSE(list.selected());
    // toLines packs the kept lines to the front and pads the rest of the ten with empty strings.
    EXPECT_EQ(list.toLines(), Lines({"[Filename]", "Hello", "[Calendar]"}));

    // Tokens in any case show as the box's own token, once; blanks make a text.
    list = ListOf({"[calendar]", "[CALENDAR]", " [Filename]", "x"});
    // The two differently cased calendar tokens collapse into one "[Calendar]". " [Filename]" has
    // a leading blank, so at load it is plain text and leaves Filename unticked.
    EXPECT_EQ(Joined(list), "[Calendar]| [Filename]|x");
    EXPECT_FALSE(list.ticked(SpecialLine::Filename));
}

TEST(SettingsRules, AddRefusesTokensAndEmptyTextsCutsLongOnesAndStopsAtTen) {
    InscriptionList list;
    const std::string sixty(60, 'a');
    struct Case {
        std::string text;
        Outcome outcome;
    } cases[] = {
        {"  [filename] ", Outcome::Ignored},
        {"[CALENDAR]", Outcome::Ignored},
        {"", Outcome::Ignored},
        {sixty, Outcome::Done},
        {" padded ", Outcome::Done},
    };
    for (const Case& c : cases) EXPECT_EQ(list.add(c.text), c.outcome) << c.text;
    // Tokens, whatever their case or padding, and empty texts are refused. Accepted texts are cut
    // to 50 bytes, a blank-padded text keeps its blanks, and the line just added becomes selected.
    EXPECT_EQ(Joined(list), std::string(50, 'a') + "| padded ");
    EXPECT_EQ(list.selected(), 1u);

    // UTF-8 is cut at a character boundary, never inside one.
    InscriptionList umlauts;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "\xC3\xA4";  // 60 bytes
    EXPECT_EQ(umlauts.add("a" + text), Outcome::Done);
    // "a" plus two-byte characters puts a character across bytes 49 and 50, so the cut falls at 49
    // bytes.
    EXPECT_EQ(umlauts.items()[0].size(), 49u);

    for (int i = 2; i < 10; ++i) EXPECT_EQ(list.add("line"), Outcome::Done);
    EXPECT_EQ(list.add("eleventh"), Outcome::Full);
    EXPECT_EQ(list.tick(SpecialLine::Calendar), Outcome::Full);
    EXPECT_FALSE(list.ticked(SpecialLine::Calendar));
    EXPECT_EQ(list.items().size(), 10u);
}

TEST(SettingsRules, EditKeepsTokensAndRefusesTypedOnes) {
    InscriptionList list = ListOf({"[Calendar]", "Hello"});
    EXPECT_EQ(list.editSelected("x"), Outcome::Ignored);  // nothing selected
    list.select(0);
    // A token line is selectable but cannot be edited.
    EXPECT_EQ(list.canEditSelected(), Outcome::NotEditable);
    EXPECT_EQ(list.editSelected("x"), Outcome::NotEditable);
    list.select(1);
    // When editing, a typed token is refused even with a leading blank, unlike a stored line at
    // load. Empty text is refused, and text longer than 50 bytes is cut.
    EXPECT_EQ(list.editSelected(" [Filename]"), Outcome::Ignored);
    EXPECT_EQ(list.editSelected(""), Outcome::Ignored);
    EXPECT_EQ(list.editSelected(std::string(55, 'b')), Outcome::Done);
    EXPECT_EQ(Joined(list), "[Calendar]|" + std::string(50, 'b'));
}

TEST(SettingsRules, MovesKeepTheLineSelectedAndRemovingATokenUnticksIt) {
    InscriptionList list = ListOf({"a", "b", "[Filename]"});
    list.select(0);
    // A move at either end is Ignored. The selection follows the moved line.
    EXPECT_EQ(list.moveUp(), Outcome::Ignored);
    EXPECT_EQ(list.moveDown(), Outcome::Done);
    EXPECT_EQ(list.moveDown(), Outcome::Done);
    EXPECT_EQ(list.moveDown(), Outcome::Ignored);
    EXPECT_EQ(Joined(list), "b|[Filename]|a");
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_EQ(list.moveUp(), Outcome::Done);
    EXPECT_EQ(Joined(list), "b|a|[Filename]");
    EXPECT_EQ(list.selected(), 1u);

    list.select(2);
    // Removing a token line unticks its box, and the selection moves to the line that is now last.
    EXPECT_EQ(list.removeSelected(), Outcome::Done);
    EXPECT_FALSE(list.ticked(SpecialLine::Filename));
    EXPECT_EQ(Joined(list), "b|a");
    EXPECT_EQ(list.selected(), 1u);  // the new last line

    // Unticking takes the token out and keeps another selected line selected.
    EXPECT_EQ(list.tick(SpecialLine::Calendar), Outcome::Done);
    EXPECT_EQ(list.selected(), 2u);
    list.select(1);
    list.untick(SpecialLine::Calendar);
    list.untick(SpecialLine::Calendar);  // absent: nothing happens
    EXPECT_EQ(Joined(list), "b|a");
    EXPECT_EQ(list.selected(), 1u);
    list.select(0);
    EXPECT_EQ(list.tick(SpecialLine::Filename), Outcome::Done);
    list.select(0);
    list.untick(SpecialLine::Filename);
    EXPECT_EQ(list.selected(), 0u);
}

TEST(SettingsRules, EnablingTable) {
    struct Case {
        SettingsControlsState state;
        SettingsEnabling enabling;
    } cases[] = {
        // changer, all, calendar, filename, selected, count
        {{0, true, false, false, std::nullopt, 0},
         {false, false, true, false, false, false, false, false, false}},
        {{1, false, true, false, std::nullopt, 2},
         {false, true, false, true, true, false, false, false, false}},
        {{2, false, false, true, 0, 3}, {true, true, false, true, false, true, true, false, true}},
        {{2, false, false, false, 1, 3}, {true, true, false, true, false, false, true, true, true}},
        {{2, false, false, false, 2, 3},
         {true, true, false, true, false, false, true, true, false}},
        {{2, false, false, false, 0, 1},
         {true, true, false, true, false, false, true, false, false}},
    };
    // The case index in the message locates a failing row, since the enabling fields are unnamed
    // positional values.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(EnablingOf(cases[i].state), cases[i].enabling) << "case " << i;
}
