/*
 * Checks the fixed message catalogue. For each code it checks the caption, icon, buttons and
 * default button, and it checks how many codes in a wide range have a message at all. It also
 * checks texts with the argument put in, with singular or counted wording. Help topics must map to
 * page paths, and every page must exist as a file under data/help in the source folder. The three
 * web page indexes must give addresses starting with "http", and any other index an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/gui/MessageCatalogue.h"

namespace papyra {
namespace {

TEST(MessageCatalogue, KindsCaptionsButtonsAndDefaults) {
    struct Case {
        int code;
        const char* caption;
        MessageIcon icon;
        MessageButtons buttons;
        int defaultButton;
    };
    // Confirmations do not share one default: 11 and 18 default to No, while 19, 20 and 27 default
    // to Yes. Codes 24 and 25 keep the caption "Confirmation" but take the Warning icon.
    const Case cases[] = {
        {4, "Error", MessageIcon::Error, MessageButtons::Ok, kIdOk},
        {8, "Error", MessageIcon::Error, MessageButtons::Ok, kIdOk},
        {11, "Confirmation", MessageIcon::Question, MessageButtons::YesNo, kIdNo},
        {18, "Confirmation", MessageIcon::Question, MessageButtons::YesNo, kIdNo},
        {19, "Confirmation", MessageIcon::Question, MessageButtons::YesNo, kIdYes},
        {20, "Confirmation", MessageIcon::Question, MessageButtons::YesNo, kIdYes},
        {21, "Information", MessageIcon::Information, MessageButtons::Ok, kIdOk},
        {24, "Confirmation", MessageIcon::Warning, MessageButtons::YesNo, kIdNo},
        {25, "Confirmation", MessageIcon::Warning, MessageButtons::YesNo, kIdNo},
        {27, "Confirmation", MessageIcon::Question, MessageButtons::YesNo, kIdYes},
        {31, "Error", MessageIcon::Error, MessageButtons::Ok, kIdOk},
    };
    for (const Case& c : cases) {
        const auto message = CatalogueMessageOf(c.code, "1");
        ASSERT_TRUE(message) << c.code;
        EXPECT_EQ(message->caption, c.caption) << c.code;
        EXPECT_EQ(message->icon, c.icon) << c.code;
        EXPECT_EQ(message->buttons, c.buttons) << c.code;
        EXPECT_EQ(message->defaultButton, c.defaultButton) << c.code;
    }
    int known = 0;
    // Scanning -5 to 99 finds exactly 22 codes that have a message. Code 40 and codes inside the
    // range, such as 10, give none.
    for (int code = -5; code < 100; ++code) known += CatalogueMessageOf(code).has_value() ? 1 : 0;
    EXPECT_EQ(known, 22);  // 4..31 as listed; 40 and the gaps show nothing
    EXPECT_FALSE(CatalogueMessageOf(40));
    EXPECT_FALSE(CatalogueMessageOf(10));
}

TEST(MessageCatalogue, TextsWithArguments) {
    // The argument "1" selects the singular wording. Any other count is placed in the text, as in
    // "the 3 selected files". A carriage return separates the lines.
    EXPECT_EQ(CatalogueMessageOf(24, "1")->text,
              "Are you sure you want to delete the selected file?\rThis action is irreversible!");
    EXPECT_EQ(
        CatalogueMessageOf(24, "3")->text,
        "Are you sure you want to delete the 3 selected files?\rThis action is irreversible!");
    EXPECT_EQ(CatalogueMessageOf(25, "1")->text,
              "Are you sure you want to send the selected file to recycle bin?");
    EXPECT_EQ(CatalogueMessageOf(25, "2")->text,
              "Are you sure you want to send the 2 selected files to recycle bin?");
    EXPECT_EQ(CatalogueMessageOf(5, "/x/lib.wlf")->text,
              "Unable to save wallpaper library file:\r/x/lib.wlf");
    EXPECT_EQ(CatalogueMessageOf(6, "/x/lib.wlf")->text,
              "Unable to open wallpaper library file:\r/x/lib.wlf");
    // This text has no place for an argument, so the one given is dropped.
    EXPECT_EQ(CatalogueMessageOf(12, "ignored")->text, "Maximum 10 lines of inscription.");
    EXPECT_EQ(CatalogueMessageOf(23, "a.jpg")->text,
              "Failed to copy the file a.jpg to the destination folder.\rThe destination file "
              "maybe already exists.");
    EXPECT_EQ(CatalogueMessageOf(29, "a.jpg")->text,
              "Failed to delete the file a.jpg.\rThe file may be in use, or simly does not exist.");
    EXPECT_EQ(CatalogueMessageOf(22, "a.jpg")->text,
              "Rename failed. Please check the validity of the file a.jpg.");
    // Code 21 is looked up with no argument at all.
    EXPECT_EQ(CatalogueMessageOf(21)->text,
              "Seekwell is busy now. Please wait until the job is done.\rIf it is searching, you "
              "can click \"Stop\" button to stop the job.");
}

TEST(HelpTopics, PagesOfTopicsAndTheirFilesShip) {
    EXPECT_EQ(HelpPageOf(1), "index.htm");
    EXPECT_EQ(HelpPageOf(2), "about/license.htm");
    EXPECT_EQ(HelpPageOf(4), "settings/general.htm");
    EXPECT_EQ(HelpPageOf(5), "task/search.htm");
    EXPECT_EQ(HelpPageOf(6), "task/cust.htm");
    EXPECT_EQ(HelpPageOf(7), "settings/hotkeys.htm");
    EXPECT_EQ(HelpPageOf(8), "task/library.htm");
    // Topic 3 has no page of its own and falls back to index.htm.
    EXPECT_EQ(HelpPageOf(3), "index.htm");
    for (int topic = 1; topic <= 8; ++topic) {
        // The file check runs against the source folder given by PAPYRA_SOURCE_DIR, so a page that
        // is renamed or removed fails here.
        const std::string file = std::string(PAPYRA_SOURCE_DIR) + "/data/help/" + HelpPageOf(topic);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

// The named topic constants must lead to the same pages as the numbered lookups above.
TEST(HelpTopics, TheNamedTopicsOfTheWindowsOpenTheirPages) {
    const std::pair<int, const char*> named[] = {
        {kHelpContents, "index.htm"},           {kHelpLicense, "about/license.htm"},
        {kHelpGeneral, "settings/general.htm"}, {kHelpSearch, "task/search.htm"},
        {kHelpCustomize, "task/cust.htm"},      {kHelpHotkeys, "settings/hotkeys.htm"},
        {kHelpLibrary, "task/library.htm"},
    };
    for (const auto& [topic, page] : named) EXPECT_EQ(HelpPageOf(topic), page) << topic;
}

TEST(WebPages, ThreeAddressesFromTheBuild) {
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(WebPageAddress(page).rfind("http", 0), 0u) << page;
    EXPECT_EQ(WebPageAddress(3), "");
}

}  // namespace
}  // namespace papyra
