/*
 * Checks the fixed-size binary settings record. EncodeSettings places every TSettingsData field at
 * a fixed offset, with integers stored low byte first and texts stored as a length byte followed
 * by a 50-byte area, and DecodeSettings reads the record back. LoadSettings and SaveSettings move
 * a single record between a file and memory and throw PapyraError when the file cannot be read or
 * written. The previous-wallpaper hotkey is kept in otherwise zero bytes, behind a marker.
 * CutShortString holds a text to 50 bytes without splitting a UTF-8 character.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Settings.h"
#include "platform/Error.h"
#include "platform/ShortString.h"
#include "tests/TestFiles.h"

using namespace papyra;

namespace {

std::string TempFile(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

}  // namespace

TEST(Settings, DefaultRecordBytesAtKnownOffsets) {
    TSettingsData s{};
    DefaultSettings(s);
    const auto b = EncodeSettings(s);
    // These bytes cover ChangerMode at offset 0 and IntervalSeconds at offsets 4 to 7, low byte
    // first, following the layout in the next test.
    const std::uint8_t head[] = {0x02, 0, 0, 0, 0x58, 0x02, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), b.begin()));
    // The font name starts at 32: a length byte of 6, then the six characters.
    EXPECT_EQ(b[32], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[33]), 6), "Tahoma");
    // Bytes 624 to 627 are the change and hide-icons hotkeys at two bytes each, and bytes 636 to
    // 639 are TipIndex.
    EXPECT_EQ((std::array<int, 4>{b[624], b[625], b[626], b[627]}),
              (std::array<int, 4>{0x43, 0x80, 0x48, 0x80}));
    EXPECT_EQ((std::array<int, 4>{b[636], b[637], b[638], b[639]}),
              (std::array<int, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    // Display rules at 12: separate, no stretch, Centered, Stretched, Tiled, 640, 480, both.
    EXPECT_EQ(b[12], 1);
    EXPECT_EQ(b[15], 2);
    EXPECT_EQ(b[16], 1);
    // Two-byte fields are read low byte first. MinWidth sits at 20 and MinHeight at 24.
    EXPECT_EQ(b[20] | (b[21] << 8), 640);
    EXPECT_EQ(b[24] | (b[25] << 8), 480);
    EXPECT_EQ(b[28], 1);
}

// Each value differs from its neighbours, so a field read from the wrong offset or with the wrong
// width fails the comparison.
TEST(Settings, EveryFieldAtItsOffset) {
    // A record laid out by hand, with values that tell neighbouring fields apart.
    std::array<std::uint8_t, kSettingsRecordSize> raw{};
    const auto put = [&raw](std::size_t at, std::uint32_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            raw[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const auto putText = [&raw](std::size_t at, const std::string& text) {
        raw[at] = static_cast<std::uint8_t>(text.size());
        std::copy(text.begin(), text.end(), raw.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    };
    put(0, 1, 1);
    // Four distinct bytes catch a reversed byte order.
    put(4, 0x01020304, 4);
    put(8, 2, 1);
    put(12, 0, 1);
    put(13, 1, 1);
    put(14, 3, 1);
    put(15, 4, 1);
    put(16, 5, 1);
    put(20, 1111, 4);
    put(24, 2222, 4);
    put(28, 1, 1);
    putText(32, "Arial");
    put(83, 0x0B, 1);
    put(84, 0x00112233, 4);
    put(88, 204, 1);
    put(92, 36, 4);
    put(96, 8, 1);
    put(97, 15, 1);
    put(98, 1, 1);
    put(99, 1, 1);
    put(100, 0, 1);
    put(101, 1, 1);
    put(104, 30, 4);
    put(108, 12, 4);
    putText(112, "[Calendar]");
    // Line slots follow the font area every 51 bytes, one length byte and 50 text bytes each, so
    // slot 9 starts at 571 and the lines end at 622.
    putText(112 + 51, "second");
    putText(112 + 9 * 51, "last");
    put(624, 0x4041, 2);
    put(626, 0x2042, 2);
    put(628, 1, 1);
    put(630, 1, 1);
    put(632, 1, 1);
    put(636, 0x7FFF0001, 4);
    put(640, 1, 1);
    put(642, 1, 1);
    put(643, 1, 1);
    put(644, 3, 1);

    TSettingsData e{};
    e.ChangerMode = 1;
    e.IntervalSeconds = 0x01020304;
    e.Sequence = 2;
    // The braces follow Display's member order and map to bytes 12, 13, 14, 15, 16, 20, 24 and 28
    // in that order.
    e.Display = {false, true, 3, 4, 5, 1111, 2222, true};
    TInscriptionSettings& i = e.Inscription;
    i.FontName = "Arial";
    i.FontStyle = 0x0B;
    i.FontColor = 0x00112233;
    i.FontCharset = 204;
    i.FontSize = 36;
    i.Position = 8;
    i.DateStyle = 15;
    i.DayStyle = 1;
    i.FilenameWithPath = true;
    i.NoInscriptionWhenTiled = false;
    i.FilenameWithExtension = true;
    i.Margin = 30;
    i.LineSpacing = 12;
    i.Lines[0] = "[Calendar]";
    i.Lines[1] = "second";
    i.Lines[9] = "last";
    e.HotkeyChange = 0x4041;
    e.HotkeyHideIcons = 0x2042;
    e.HideIconsOnStartup = true;
    e.LaunchTrayAgentOnStartup = true;
    e.StretchPreview = true;
    e.TipIndex = 0x7FFF0001;
    e.ShowTipsOnStartup = true;
    e.RecycleOnDelete = true;
    e.MenuShadow = true;
    e.MenuAnimation = 3;

    // Both directions are checked, so encoding and decoding must agree byte for byte.
    EXPECT_EQ(DecodeSettings(raw.data()), e);
    EXPECT_EQ(EncodeSettings(e), raw);
}

// The previous-wallpaper hotkey lives in bytes earlier versions wrote as zero:
// their files read it as Alt+B and a record keeping Alt+B keeps their bytes.
TEST(Settings, PreviousHotkeyInReservedBytesKeepsOldRecordsAsTheyWere) {
    TSettingsData s{};
    DefaultSettings(s);
    EXPECT_EQ(s.HotkeyPrevious, 0x8042);
    auto bytes = EncodeSettings(s);
    // The default hotkey writes none of the reserved bytes, so a default record matches what
    // earlier versions wrote.
    for (const std::size_t at : {634u, 635u, 645u, 646u, 647u}) EXPECT_EQ(bytes[at], 0) << at;
    EXPECT_EQ(DecodeSettings(bytes.data()), s);

    struct Case {
        std::uint16_t hotkey;
        std::array<int, 3> bytes;  // 634, 635, 645
    };
    // A non-default value goes low byte to 634 and high byte to 635, with 0x42 at 645 as the
    // marker. The value 0 is therefore distinct from a record with no marker.
    for (const Case& c :
         {Case{0, {0, 0, 0x42}}, Case{0x2078, {0x78, 0x20, 0x42}}, Case{0x8042, {0, 0, 0}}}) {
        s.HotkeyPrevious = c.hotkey;
        bytes = EncodeSettings(s);
        EXPECT_EQ((std::array<int, 3>{bytes[634], bytes[635], bytes[645]}), c.bytes) << c.hotkey;
        EXPECT_EQ(DecodeSettings(bytes.data()).HotkeyPrevious, c.hotkey);
    }
    // A value in the reserved bytes without the marker is not ours: the default.
    bytes = EncodeSettings(s);
    // Without 0x42 at 645, the value at 634 and 635 is ignored.
    bytes[634] = 0x41;
    bytes[635] = 0x40;
    EXPECT_EQ(DecodeSettings(bytes.data()).HotkeyPrevious, 0x8042);
}

TEST(Settings, RoundTripKeepsEveryField) {
    TSettingsData s{};
    DefaultSettings(s);
    s.Inscription.Lines[3] = "[Calendar]";
    s.Inscription.FontColor = 0x00123456;
    s.MenuAnimation = 4;
    s.MenuShadow = true;
    s.TipIndex = 7;
    // A negative value survives the round trip, so MinWidth is stored signed.
    s.Display.MinWidth = -5;
    EXPECT_EQ(DecodeSettings(EncodeSettings(s).data()), s);
}

TEST(Settings, LongTextIsCutToFiftyBytesAtCharacterBoundary) {
    TSettingsData s{};
    s.Inscription.FontName = std::string(60, 'x');
    s.Inscription.Lines[0] = std::string(49, 'a') + "\xC3\xA9" + "tail";  // é straddles byte 50
    const TSettingsData back = DecodeSettings(EncodeSettings(s).data());
    // The 60-character name is cut to 50 bytes at encoding.
    EXPECT_EQ(back.Inscription.FontName, std::string(50, 'x'));
    EXPECT_EQ(back.Inscription.Lines[0], std::string(49, 'a'));
}

TEST(Settings, ShortFileFailsLongFileReadsFirstRecord) {
    TSettingsData s{};
    DefaultSettings(s);
    const auto bytes = EncodeSettings(s);
    const std::string record(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    const std::string shortFile = TempFile("short.cfg");
    // A file shorter than the record is refused, and so is a missing file.
    WriteBytes(shortFile, record.substr(0, 647));
    TSettingsData loaded{};
    EXPECT_THROW(LoadSettings(loaded, shortFile), PapyraError);
    EXPECT_THROW(LoadSettings(loaded, TempFile("missing.cfg")), PapyraError);

    const std::string longFile = TempFile("long.cfg");
    // Bytes beyond the first record are ignored.
    WriteBytes(longFile, record + std::string(52, '\xEE'));
    LoadSettings(loaded, longFile);
    EXPECT_EQ(loaded, s);
}

TEST(Settings, OutOfRangeBytesDecodeWithoutFault) {
    std::array<std::uint8_t, kSettingsRecordSize> junk;
    junk.fill(0xFF);
    // All-0xFF bytes must decode without fault: every length byte is held to 50, booleans read any
    // non-zero byte as true, and the four-byte interval reads as -1.
    const TSettingsData s = DecodeSettings(junk.data());
    EXPECT_EQ(s.Inscription.FontName.size(), 50u);  // length byte 255 is held to 50
    EXPECT_TRUE(s.HideIconsOnStartup);              // any non-zero byte is true
    EXPECT_EQ(s.IntervalSeconds, -1);
}

TEST(Settings, SaveReplacesFileAndLoadsBack) {
    const std::string path = TempFile("Data.cfg");
    WriteBytes(path, "old");
    TSettingsData s{};
    DefaultSettings(s);
    s.IntervalSeconds = 42;
    // Saving replaces the old three-byte content with exactly one record.
    SaveSettings(s, path);
    EXPECT_EQ(std::filesystem::file_size(path), kSettingsRecordSize);
    TSettingsData loaded{};
    LoadSettings(loaded, path);
    EXPECT_EQ(loaded.IntervalSeconds, 42);
    // A path in a missing folder makes SaveSettings throw instead of creating the folders.
    EXPECT_THROW(SaveSettings(s, TempFile("no/such/folder/Data.cfg")), PapyraError);
}

// A 4-byte character at bytes 47 to 50 would end one past the limit, so it is dropped entirely. A
// 3-byte character at 47 to 49 ends exactly at 50 and is kept. Sixty continuation bytes with no
// lead byte are cut to 47, not to nothing.
TEST(Settings, CutShortStringKeepsWholeCharacters) {
    const std::string a49(49, 'a');
    const std::string a47(47, 'a');
    struct Case {
        std::string text, expected;
    } cases[] = {
        {std::string(50, 'x'), std::string(50, 'x')},
        {a49 + "\xC3\xA9", a49},                             // 2-byte character over the limit
        {a47 + "\xF0\x9F\x98\x80" + "z", a47},               // 4-byte character at 47..50
        {a47 + "\xE2\x82\xAC" + "z", a47 + "\xE2\x82\xAC"},  // 3-byte character ends at 50
        {std::string(60, '\x80'), std::string(47, '\x80')},  // not UTF-8: not emptied
    };
    for (const Case& c : cases) EXPECT_EQ(CutShortString(c.text), c.expected) << c.text.size();
}
