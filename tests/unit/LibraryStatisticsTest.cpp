/*
 * Checks how CountLibrary tallies rows into points for each of three bases: the icon for image
 * format, the grouping cell and the colours cell. Points are ordered by count, and ties keep a
 * fixed category order. Categories with no rows stay in the list, and each category keeps its own
 * colour whatever the counts. LegendText writes "name count (percent%)" against a total that
 * callers take from TotalCount. Captions of the bases map back to the bases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/LibraryStatistics.h"

namespace papyra {
namespace {

// Only the icon and the second and third cells differ between test rows; the caption, size, "Auto"
// cells and path stay fixed, so they cannot affect any count.
LibraryEntry Entry(int icon, const std::string& grouping, const std::string& colors) {
    LibraryEntry entry;
    entry.caption = "x.bmp";
    entry.cells = {"800*600", grouping, colors, "Auto", "Auto", "/p/"};
    entry.icon = icon;
    return entry;
}

// VectorLibraryRows wraps a vector it can change, so the const input is copied first. Every
// percentage is taken against the total of all points, not the number of rows.
std::vector<std::string> Legend(const std::vector<LibraryEntry>& entries, StatisticsBase base) {
    std::vector<LibraryEntry> copy = entries;
    const VectorLibraryRows rows(copy);
    const auto points = CountLibrary(rows, base);
    std::vector<std::string> texts;
    for (const StatisticsPoint& p : points) texts.push_back(LegendText(p, TotalCount(points)));
    return texts;
}

// Icons 1,0,2,1,1 give Bitmap 3, Invalid 1 and Jpeg 1, and 3 of 5 is 60%. Jpeg comes before
// Invalid only because tied counts keep the category order.
TEST(LibraryStatisticsTest, PointsAreOrderedByCountWithTiesInTableOrder) {
    const std::vector<LibraryEntry> entries{
        Entry(1, "Large", "Truecolor"), Entry(0, "N/A", "Unknown"),
        Entry(2, "Large", "truecolor"), Entry(1, "Large", "256 colors"),
        Entry(1, "Small", "2 colors"),
    };
    EXPECT_EQ(Legend(entries, StatisticsBase::ImageFormat),
              (std::vector<std::string>{"Bitmap 3 (60%)", "Jpeg 1 (20%)", "Invalid 1 (20%)"}));
    EXPECT_EQ(Legend(entries, StatisticsBase::Grouping),
              (std::vector<std::string>{"Large 3 (60%)", "Small 1 (20%)", "N/A 1 (20%)"}));
    // Cell texts compare with case: "truecolor" is Unknown.
    EXPECT_EQ(
        Legend(entries, StatisticsBase::Colors),
        (std::vector<std::string>{"Unknown 2 (40%)", "2 colors 1 (20%)", "256 colors 1 (20%)",
                                  "Truecolor 1 (20%)", "16 colors 0 (0%)", "Highcolor 0 (0%)"}));
}

// Of the three groupings only Large has rows, yet Small and N/A still appear with count 0. The
// colours cell "x" counts as Unknown.
TEST(LibraryStatisticsTest, EveryCategoryKeepsItsColourAndZeroCountsStay) {
    std::vector<LibraryEntry> entries{Entry(2, "Large", "Truecolor"), Entry(2, "Large", "x")};
    const VectorLibraryRows rows(entries);
    const auto points = CountLibrary(rows, StatisticsBase::Grouping);
    EXPECT_EQ(points, (std::vector<StatisticsPoint>{
                          {"Large", 2, 0xFFFF00}, {"Small", 0, 0x0000FF}, {"N/A", 0, 0xFF0000}}));
    EXPECT_EQ(LegendText(points[0], 2), "Large 2 (100%)");
    const auto colours = CountLibrary(rows, StatisticsBase::Colors);
    EXPECT_EQ(colours[0], (StatisticsPoint{"Truecolor", 1, 0x00FF00}));
    EXPECT_EQ(colours[1], (StatisticsPoint{"Unknown", 1, 0xFF0000}));
    EXPECT_EQ(colours[2], (StatisticsPoint{"2 colors", 0, 0x0000FF}));
    EXPECT_EQ(colours[3], (StatisticsPoint{"16 colors", 0, 0xFFFF00}));
    EXPECT_EQ(colours[4], (StatisticsPoint{"256 colors", 0, 0xFF00FF}));
    EXPECT_EQ(colours[5], (StatisticsPoint{"Highcolor", 0, 0x008000}));
}

// Icon 7 matches no format category, so TotalCount is 3, not 4. Then 2 of 3 is 66.7%, which rounds
// to 67.
TEST(LibraryStatisticsTest, PercentagesRoundAndAnUnknownIconCountsNowhere) {
    // 1 of 3 is 33%, 2 of 3 is 67%; icon 7 is in no format category.
    std::vector<LibraryEntry> entries{Entry(1, "", ""), Entry(1, "", ""), Entry(2, "", ""),
                                      Entry(7, "", "")};
    const VectorLibraryRows rows(entries);
    const auto points = CountLibrary(rows, StatisticsBase::ImageFormat);
    EXPECT_EQ(TotalCount(points), 3);
    EXPECT_EQ(LegendText(points[0], 3), "Bitmap 2 (67%)");
    EXPECT_EQ(LegendText(points[1], 3), "Jpeg 1 (33%)");
    EXPECT_EQ(LegendText(points[2], 0), "Invalid 0 (0%)");  // no division by zero
}

// Each caption turns back into its base. The lowercase "colors" gives no base at all, so the
// lookup is not a case-blind match.
TEST(LibraryStatisticsTest, BasesByCaption) {
    for (StatisticsBase base :
         {StatisticsBase::ImageFormat, StatisticsBase::Grouping, StatisticsBase::Colors})
        EXPECT_EQ(StatisticsBaseOf(StatisticsBaseCaption(base)), base);
    EXPECT_EQ(StatisticsBaseOf("Image format"), StatisticsBase::ImageFormat);
    EXPECT_FALSE(StatisticsBaseOf("colors"));
}

}  // namespace
}  // namespace papyra
