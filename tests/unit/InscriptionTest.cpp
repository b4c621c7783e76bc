/*
 * Checks how inscription text is built and placed. BuildInscriptionLines turns the settings' line
 * list, a file path and an own text into the lines to draw. FilenameLine renders the file name.
 * PlaceInscriptionBlock puts a block of given size at one of nine spots inside a margin.
 */
#include <gtest/gtest.h>

#include "common/Calendar.h"
#include "common/Inscription.h"

namespace papyra {
namespace {

using Lines = std::vector<std::string>;

// Fills Lines from index 0 in the given order and fixes the day and date styles, so a test can
// rebuild the expected calendar text from the same two numbers.
TInscriptionSettings SettingsWithLines(std::initializer_list<const char*> lines) {
    TInscriptionSettings settings;
    settings.DayStyle = 2;
    settings.DateStyle = 15;
    std::size_t i = 0;
    for (const char* line : lines) settings.Lines[i++] = line;
    return settings;
}

TEST(BuildInscriptionLines, SpecialLinesOwnTextAndEmptyLines) {
    const QDate date(2004, 6, 7);
    // Building the expected text with CalendarText keeps the test independent of how styles 2 and
    // 15 print.
    const std::string calendar = CalendarText(2, 15, date);
    TInscriptionSettings settings = SettingsWithLines({"[Calendar]", "Hello", "", "[Filename]"});
    const std::string path = "/pics/sea.view.jpg";

    // Settings lines only: the empty third line is dropped, and "[Filename]" becomes the name
    // without its last extension, "sea.view".
    EXPECT_EQ(BuildInscriptionLines(settings, path, true, false, "", date),
              (Lines{calendar, "Hello", "sea.view"}));
    // With the second flag, the own text follows the settings lines.
    EXPECT_EQ(BuildInscriptionLines(settings, path, false, true, "Mine", date),
              (Lines{calendar, "Hello", "sea.view", "Mine"}));
    EXPECT_EQ(BuildInscriptionLines(settings, path, false, false, "Mine", date), (Lines{"Mine"}));
    // An own text that is empty is still a line of its own.
    EXPECT_EQ(BuildInscriptionLines(settings, path, false, false, "", date), (Lines{""}));
    // Special lines match exactly, with case.
    settings = SettingsWithLines({"[calendar]", "[Filename] "});
    EXPECT_EQ(BuildInscriptionLines(settings, path, true, false, "", date),
              (Lines{"[calendar]", "[Filename] "}));
    // Default settings produce no lines at all.
    EXPECT_EQ(BuildInscriptionLines(TInscriptionSettings{}, path, true, false, "", date), Lines{});
}

TEST(FilenameLine, FolderAndExtensionOptions) {
    TInscriptionSettings settings;
    const std::string path = "/home/u/Pics/sea.jpg";
    EXPECT_EQ(FilenameLine(settings, path), "sea");
    settings.FilenameWithPath = true;
    EXPECT_EQ(FilenameLine(settings, path), "/home/u/Pics/sea");
    settings.FilenameWithExtension = true;
    EXPECT_EQ(FilenameLine(settings, path), "/home/u/Pics/sea.jpg");
    settings.FilenameWithPath = false;
    EXPECT_EQ(FilenameLine(settings, "/x/noext"), "noext");
}

// Left and top are M. Right is W - M - BW = 679 and bottom is H - M - BH = 529. The centre is W/2
// - BW/2 = 400 - 50 = 350 across and H/2 - BH/2 = 300 - 25 = 275 down.
TEST(PlaceInscriptionBlock, NinePositionsHalveEachTermOnItsOwn) {
    // W and H even, BW and BH odd: halving the difference would give 349 and 274.
    const int W = 800, H = 600, M = 20, BW = 101, BH = 51;
    const BlockOrigin expected[] = {{20, 20},  {350, 20},  {679, 20},    // top
                                    {20, 275}, {350, 275}, {679, 275},   // middle
                                    {20, 529}, {350, 529}, {679, 529}};  // bottom
    for (int position = 0; position < 9; ++position)
        EXPECT_EQ(PlaceInscriptionBlock(position, W, H, M, BW, BH), expected[position]) << position;
    // Positions 9 and 255 give the origin rather than a clamped spot.
    EXPECT_EQ(PlaceInscriptionBlock(9, W, H, M, BW, BH), (BlockOrigin{0, 0}));
    EXPECT_EQ(PlaceInscriptionBlock(255, W, H, M, BW, BH), (BlockOrigin{0, 0}));
}

TEST(PlaceInscriptionBlock, BlocksLargerThanTheImageGoNegative) {
    // Centre: 10/2 - 33/2 = 5 - 16 = -11 and 5 - 31/2 = -10. Bottom right with margin 20: 10 - 20
    // - 33 = -43 and 10 - 20 - 31 = -41.
    EXPECT_EQ(PlaceInscriptionBlock(4, 10, 10, 0, 33, 31), (BlockOrigin{5 - 16, 5 - 15}));
    EXPECT_EQ(PlaceInscriptionBlock(8, 10, 10, 20, 33, 31), (BlockOrigin{-43, -41}));
    // Out-of-range settings do not overflow.
    const BlockOrigin far = PlaceInscriptionBlock(8, 10, 10, -2147483647 - 1, 5, 5);
    // 10 - INT_MIN - 5 lies past INT_MAX, and the x result saturates at INT_MAX instead of
    // wrapping.
    EXPECT_EQ(far.x, 2147483647);
}

}  // namespace
}  // namespace papyra
