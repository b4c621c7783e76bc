/*
 * Checks the texts shown in the settings table cells and their parsing: grouping a picture as
 * Large or Small against size thresholds, choosing a display manner, and writing and reading
 * dimensions, inscriptions and display manners, plus splitting paths into folder, name and title.
 * Defaults supplies the display rules set by DefaultSettings, whose values the tests rely on (640
 * by 480 thresholds, with both dimensions required).
 */
#include <gtest/gtest.h>

#include "common/CellTexts.h"

using namespace papyra;

namespace {

// The settings are value-initialised first, so any field DefaultSettings leaves out is zero rather
// than undefined; only the display rules are returned.
TDisplayRules Defaults() {
    TSettingsData s{};
    DefaultSettings(s);
    return s.Display;
}

}  // namespace

TEST(CellTexts, GroupingAtThresholds) {
    TDisplayRules both = Defaults();  // 640, 480, both dimensions
    TDisplayRules either = both;
    either.BothDimensions = false;
    struct Case {
        const TDisplayRules& rules;
        int width, height;
        const char* expected;
    } cases[] = {
        {both, 640, 480, "Large"},   {both, 639, 2000, "Small"},  {both, 640, 479, "Small"},
        {either, 639, 480, "Large"}, {either, 639, 479, "Small"}, {either, 5000, 1, "Large"},
        {both, 0, 480, "N/A"},       {either, 0, 480, "N/A"},     {either, 640, 0, "N/A"},
    };
    // With both dimensions required, 640x480 is Large, but 639 wide is Small whatever the height;
    // with either, one dimension at its threshold is enough, and a zero dimension always gives
    // N/A.
    for (const Case& c : cases)
        EXPECT_EQ(GroupingText(c.rules, c.width, c.height), c.expected)
            << c.width << "x" << c.height << " both=" << c.rules.BothDimensions;
}

TEST(CellTexts, ChooseDisplayMannerRulesInOrder) {
    TDisplayRules r = Defaults();  // separate: large Stretched, small Tiled; all Centered
    r.LargeManner = kCentered;
    r.SmallManner = kTiled;
    EXPECT_EQ(ChooseDisplayManner(r, 1599, 1200), kCentered);  // not proportional rule yet
    r.StretchIfProportional = true;
    // 1599 / 1200 = 1.3325, 0.0008 from 4:3 (1.3333), so the proportional rule wins over the large
    // manner.
    EXPECT_EQ(ChooseDisplayManner(r, 1599, 1200), kStretched);  // within 0.001 of 4:3
    EXPECT_EQ(ChooseDisplayManner(r, 320, 240), kStretched);    // small, still proportional
    // 1281 / 960 = 1.33438, 0.00104 from 4:3, just beyond 0.001.
    EXPECT_EQ(ChooseDisplayManner(r, 1281, 960), kCentered);    // off by more: rule 2, large
    EXPECT_EQ(ChooseDisplayManner(r, 300, 240), kTiled);        // rule 2, small
    EXPECT_EQ(ChooseDisplayManner(r, 0, 0), kTiled);            // height 0 skips rule 1
    r.SeparateSmallLarge = false;
    r.AllManner = 7;  // stored bytes come back unvalidated
    // With the separation off, AllManner is returned as stored, even the out-of-range value 7.
    EXPECT_EQ(ChooseDisplayManner(r, 1281, 960), 7);
}

TEST(CellTexts, DimensionsTextAndParse) {
    // Width and height are joined by "*", and zero is written as is.
    EXPECT_EQ(DimensionsText(1024, 768), "1024*768");
    EXPECT_EQ(DimensionsText(0, 0), "0*0");
    struct Case {
        const char* text;
        Dimensions expected;
    } cases[] = {
        {"1024*768", {1024, 768}},
        {"800x600", {0, 0}},
        {"800*abc", {800, 0}},
        {"*600", {0, 0}},
        {"", {0, 0}},
        {"800*", {800, 0}},
        {"12*34*56", {12, 0}},
        {" 12*34", {0, 0}},
        {"-5*+7", {-5, 7}},
        {"+-5*7", {0, 0}},
        {"5*+-7", {5, 0}},
        {"+*7", {0, 0}},
        {"99999999999*1", {0, 0}},
        {"1*99999999999", {1, 0}},
        {"0*0", {0, 0}},
    };
    // The width must be an integer at the very start, with an optional sign, and is dropped if it
    // overflows or no "*" follows it. The height is read only after a valid width and is dropped
    // if it is missing, malformed, overflowing or followed by more text, e.g. "12*34*56" gives 12
    // and 0.
    for (const Case& c : cases)
        EXPECT_EQ(ParseDimensions(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CellTexts, InscriptionTextAndParse) {
    EXPECT_EQ(InscriptionText(true, true, "ignored"), "Auto");
    EXPECT_EQ(InscriptionText(false, true, "Hello"), "(Append) Hello");
    EXPECT_EQ(InscriptionText(false, false, "Hello"), "Hello");
    struct Case {
        const char* cell;
        InscriptionCell expected;
    } cases[] = {
        {"Auto", {true, false, ""}},
        {"auto", {false, false, "auto"}},
        {"(Append) Hello", {false, true, "Hello"}},
        {"(append) Hello", {false, false, "(append) Hello"}},
        {"(Append)Hello", {false, false, "(Append)Hello"}},
        {"(Append) ", {false, true, ""}},
        {"", {false, false, ""}},
    };
    // Only "Auto" and the prefix "(Append) ", with exactly one space, are recognised, and both are
    // case-sensitive; any other cell is kept whole as the text.
    for (const Case& c : cases)
        EXPECT_EQ(ParseInscription(c.cell), c.expected) << '"' << c.cell << '"';
}

TEST(CellTexts, DisplayMannerTextAndParse) {
    EXPECT_EQ(DisplayMannerText(true, kTiled), "Auto");
    EXPECT_EQ(DisplayMannerText(false, kCentered), "Centered");
    EXPECT_EQ(DisplayMannerText(false, kTiled), "Tiled");
    EXPECT_EQ(DisplayMannerText(false, kStretched), "Stretched");
    EXPECT_EQ(DisplayMannerText(false, kZoomed), "Zoomed");
    EXPECT_EQ(DisplayMannerText(false, kFitted), "Fitted");
    // A manner with no name gives an empty cell.
    EXPECT_EQ(DisplayMannerText(false, 5), "");
    struct Case {
        const char* cell;
        DisplayCell expected;
    } cases[] = {
        {"Auto", {true, kCentered}},    {"Centered", {false, kCentered}},
        {"Tiled", {false, kTiled}},     {"Stretched", {false, kStretched}},
        {"tiled", {false, kCentered}},  {"", {false, kCentered}},
        {"Zoomed", {false, kZoomed}},   {"Fitted", {false, kFitted}},
        {"zoomed", {false, kCentered}}, {"Zoom", {false, kCentered}},
    };
    // Names are matched case-sensitively and whole, and anything unrecognised, even "tiled",
    // "Zoom" or an empty cell, reads as Centered, not Auto.
    for (const Case& c : cases)
        EXPECT_EQ(ParseDisplayManner(c.cell), c.expected) << '"' << c.cell << '"';
}

TEST(CellTexts, PathParts) {
    // Only the last extension is dropped, and dots in a folder name are not taken for one.
    EXPECT_EQ(FileTitleOf("/a/photo.final.jpg"), "photo.final");
    EXPECT_EQ(FileTitleOf("/a.b/README"), "README");
    EXPECT_EQ(FileTitleOf("photo.JPEG"), "photo");
    EXPECT_EQ(FileNameOf("/home/u/sunset.jpg"), "sunset.jpg");
    // The folder keeps its trailing slash and is empty for a bare name, so folder plus name gives
    // the path back.
    EXPECT_EQ(FolderOf("/home/u/sunset.jpg"), "/home/u/");
    EXPECT_EQ(FileNameOf("sunset.jpg"), "sunset.jpg");
    EXPECT_EQ(FolderOf("sunset.jpg"), "");
    // A path ending in a slash has an empty file name.
    EXPECT_EQ(FileNameOf("/home/u/"), "");
}
