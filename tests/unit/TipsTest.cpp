#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Tips.h"

namespace papyra {
namespace {

TEST(TipsTest, SplitAtTheFirstHash) {
    struct Case {
        const char* line;
        Tip tip;
    } const cases[] = {
        {"Title#Text", {"Title", "Text"}},
        {"Title#Text with # and #", {"Title", "Text with # and #"}},
        {"Only a title#", {"Only a title", ""}},
        {"No hash at all", {"", "No hash at all"}},
        {"#Text only", {"", "Text only"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTip(c.line), c.tip) << c.line;
}

TEST(TipsTest, LinesEndInAnyWayAndBlankLinesDoNotCount) {
    EXPECT_EQ(TipLinesOf("a#1\r\nb#2\n \t\r\n\rc#3\r\n\x01\x02\nd"),
              (std::vector<std::string>{"a#1", "b#2", "c#3", "d"}));
    // Blanks inside a kept line stay as they were.
    EXPECT_EQ(TipLinesOf("  x # y  \n"), (std::vector<std::string>{"  x # y  "}));
}

TEST(TipsTest, NothingToShowGivesTheFallbackTip) {
    const std::vector<std::string> fallback{kFallbackTip};
    EXPECT_EQ(TipLinesOf(""), fallback);
    EXPECT_EQ(TipLinesOf(" \r\n\t\n"), fallback);
    EXPECT_EQ(LoadTipLines("/nonexistent/folder/Tips.cfg"), fallback);
    EXPECT_EQ(SplitTip(fallback[0]),
              (Tip{"Error", "Please retry or otherwise reinstall the software."}));

    const auto file = std::filesystem::temp_directory_path() / "papyra-tips-test.cfg";
    std::ofstream(file, std::ios::binary) << "one#1\r\n\r\ntwo#2";
    EXPECT_EQ(LoadTipLines(file.string()), (std::vector<std::string>{"one#1", "two#2"}));
    std::filesystem::remove(file);
}

TEST(TipsTest, PagingWrapsAround) {
    struct Case {
        int index;
        int next;
        int previous;
    } const cases[] = {
        {-1, 0, 2},  // nothing shown yet: tip 1 next
        {0, 1, 2},   // Previous on tip 1 shows the last
        {1, 2, 0},   //
        {2, 0, 1},   // Next on the last wraps
        {7, 0, 2},   // a stored index past a shorter file
        {-5, 0, 2},  // an index no program writes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextTipIndex(c.index, 3), c.next) << c.index;
        EXPECT_EQ(PreviousTipIndex(c.index, 3), c.previous) << c.index;
    }
}

}  // namespace
}  // namespace papyra
