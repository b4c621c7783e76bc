#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace papyra {

// Display manner byte: 0 Centered, 1 Tiled, 2 Stretched, 3 Zoomed (fills the
// screen keeping the aspect, the overflow cut off evenly), 4 Fitted (the whole
// picture inside, bars in the background colour). Other values are kept as
// stored and shown centred.
using DisplayManner = std::uint8_t;
inline constexpr DisplayManner kCentered = 0;
inline constexpr DisplayManner kTiled = 1;
inline constexpr DisplayManner kStretched = 2;
inline constexpr DisplayManner kZoomed = 3;
inline constexpr DisplayManner kFitted = 4;
// The number of manners a user can choose (the items of every manner list).
inline constexpr int kMannerCount = 5;

// Grouping thresholds and display-manner rules (20 bytes at offset 12 of Data.cfg).
struct TDisplayRules {
    bool SeparateSmallLarge = false;
    bool StretchIfProportional = false;
    DisplayManner AllManner = 0;
    DisplayManner LargeManner = 0;
    DisplayManner SmallManner = 0;
    std::int32_t MinWidth = 0;
    std::int32_t MinHeight = 0;
    bool BothDimensions = false;
    friend bool operator==(const TDisplayRules&, const TDisplayRules&) = default;
};

// Inscription settings (592 bytes at offset 32 of Data.cfg). Short strings hold
// at most 50 bytes of UTF-8, cut at a character boundary.
struct TInscriptionSettings {
    std::string FontName;
    std::uint8_t FontStyle = 0;   // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    std::uint32_t FontColor = 0;  // 0x00BBGGRR
    std::uint8_t FontCharset = 0;
    std::int32_t FontSize = 0;   // points
    std::uint8_t Position = 0;   // 0..8, top left to bottom right
    std::uint8_t DateStyle = 0;  // 0..15
    std::uint8_t DayStyle = 0;   // 0 none, 1 full name, 2 abbreviation
    bool FilenameWithPath = false;
    bool NoInscriptionWhenTiled = false;
    bool FilenameWithExtension = false;
    std::int32_t Margin = 0;
    std::int32_t LineSpacing = 0;
    std::array<std::string, 10> Lines;
    friend bool operator==(const TInscriptionSettings&, const TInscriptionSettings&) = default;
};

// Inscription lines that stand for the calendar text and the wallpaper's file name.
inline constexpr const char* kCalendarLine = "[Calendar]";
inline constexpr const char* kFilenameLine = "[Filename]";
// The bits of FontStyle.
inline constexpr std::uint8_t kFontBold = 1;
inline constexpr std::uint8_t kFontItalic = 2;
inline constexpr std::uint8_t kFontUnderline = 4;
inline constexpr std::uint8_t kFontStrikeOut = 8;

// The third hotkey of traytool, back to the previous wallpaper: Alt+B.
inline constexpr std::uint16_t kDefaultHotkeyPrevious = 0x8042;

// The whole settings record, stored as the 648 bytes of Data.cfg.
struct TSettingsData {
    std::uint8_t ChangerMode = 0;  // 0 never, 1 once at start, 2 at an interval
    std::int32_t IntervalSeconds = 0;
    std::uint8_t Sequence = 0;  // 0 forward, 1 backward, 2 shuffle
    TDisplayRules Display;
    TInscriptionSettings Inscription;
    std::uint16_t HotkeyChange = 0;
    std::uint16_t HotkeyHideIcons = 0;
    // Kept in the record's reserved bytes 634-635 with a marker at 645 when
    // not the default: a record without the marker (every file of earlier
    // versions, the zero-filled record) reads as Alt+B, and a record with
    // Alt+B is written with the bytes earlier versions wrote.
    std::uint16_t HotkeyPrevious = kDefaultHotkeyPrevious;
    bool HideIconsOnStartup = false;
    bool TransparentIconsOnStartup = false;
    bool LaunchTrayAgentOnStartup = false;
    bool AllowPreview = false;
    bool StretchPreview = false;
    bool KeepPreviewAspect = false;
    std::int32_t TipIndex = 0;
    bool ShowTipsOnStartup = false;
    bool ShowGridlines = false;
    bool RecycleOnDelete = false;
    bool MenuShadow = false;
    std::uint8_t MenuAnimation = 0;
    friend bool operator==(const TSettingsData&, const TSettingsData&) = default;
};

inline constexpr std::size_t kSettingsRecordSize = 648;
inline constexpr const char* kSettingsFileName = "Data.cfg";

// A value-initialised TSettingsData is the zero-filled record.
void DefaultSettings(TSettingsData& settings);

// Raw record bytes; decoding accepts any 648 bytes.
std::array<std::uint8_t, kSettingsRecordSize> EncodeSettings(const TSettingsData& settings);
TSettingsData DecodeSettings(const std::uint8_t* record);

// DataFolder() + "Data.cfg" unless a path is given. Both throw PapyraError on
// failure (missing or short file; failed write). Saving replaces the file atomically.
void LoadSettings(TSettingsData& settings, const std::string& path = {});
void SaveSettings(const TSettingsData& settings, const std::string& path = {});

}  // namespace papyra
