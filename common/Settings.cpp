/*
 * Converts TSettingsData to and from the fixed 648-byte Data.cfg record and reads or writes that
 * file. Writer and Reader address the record by absolute byte offset, storing integers
 * little-endian and strings as a length byte followed by their bytes. EncodeSettings and
 * DecodeSettings visit the same offsets in the same order. The display and inscription sub-records
 * are encoded relative to their own base, so an offset such as b + 16 is inside the sub-record.
 * Bytes that no field covers stay zero on encode and are ignored on decode.
 */
#include "common/Settings.h"

#include <algorithm>
#include <cstring>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/ShortString.h"

namespace papyra {

namespace {

// Field offsets of the record; the two sub-records are encoded at their own base.
constexpr std::size_t kDisplayOffset = 12;
// The 20-byte display sub-record at 12 ends at 32, where the inscription begins. The inscription
// ends at 32 + 80 + 10 * 51 = 622, padded to 624, where HotkeyChange starts.
constexpr std::size_t kInscriptionOffset = 32;
constexpr std::size_t kShortStringSize = 51;
// HotkeyPrevious lives in bytes earlier versions left reserved (and wrote as
// zero); the marker says a value other than the default is there.
constexpr std::size_t kHotkeyPreviousOffset = 634;
// The marker byte sits among 645-647, which no other field uses.
constexpr std::size_t kHotkeyPreviousMarkerOffset = 645;
constexpr std::uint8_t kHotkeyPreviousMarker = 0x42;

// Writes into a caller-owned buffer without bounds checks; every offset used here stays below
// kSettingsRecordSize.
class Writer {
  public:
    explicit Writer(std::uint8_t* bytes) : mBytes(bytes) {}
    void u8(std::size_t at, std::uint8_t v) { mBytes[at] = v; }
    void flag(std::size_t at, bool v) { mBytes[at] = v ? 1 : 0; }
    // Little-endian: 0x8042 is stored as the bytes 0x42, 0x80.
    void u16(std::size_t at, std::uint16_t v) {
        mBytes[at] = static_cast<std::uint8_t>(v);
        mBytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) mBytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void i32(std::size_t at, std::int32_t v) { u32(at, static_cast<std::uint32_t>(v)); }
    // The length byte is the byte count after CutShortString, and the string bytes follow it. The
    // rest of the 51-byte slot keeps the zeros of the zero-filled record.
    void text(std::size_t at, const std::string& v) {
        const std::string cut = CutShortString(v);
        mBytes[at] = static_cast<std::uint8_t>(cut.size());
        std::memcpy(mBytes + at + 1, cut.data(), cut.size());
    }

  private:
    std::uint8_t* mBytes;
};

class Reader {
  public:
    explicit Reader(const std::uint8_t* bytes) : mBytes(bytes) {}
    std::uint8_t u8(std::size_t at) const { return mBytes[at]; }
    bool flag(std::size_t at) const { return mBytes[at] != 0; }
    std::uint16_t u16(std::size_t at) const {
        // Both bytes are promoted to int before combining, so the shift cannot lose the high byte;
        // 0x42, 0x80 reads as 0x8042.
        return static_cast<std::uint16_t>(mBytes[at] | (mBytes[at + 1] << 8));
    }
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v = 0;
        // The loop runs from the highest byte down, shifting earlier bytes up; 0x78, 0x56, 0x34,
        // 0x12 reads as 0x12345678.
        for (int i = 3; i >= 0; --i) v = (v << 8) | mBytes[at + i];
        return v;
    }
    // The bit pattern converts back modulo 2^32, so a stored TipIndex of -1 (FF FF FF FF) reads as
    // -1.
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // A length byte above 50 is read as 50: the string never leaves its 51 bytes.
    std::string text(std::size_t at) const {
        const std::size_t length = std::min<std::size_t>(mBytes[at], kShortStringSize - 1);
        // Passing the bytes read back through CutShortString applies the same limit that a written
        // string gets.
        return CutShortString(std::string(reinterpret_cast<const char*>(mBytes + at + 1), length));
    }

  private:
    const std::uint8_t* mBytes;
};

// Bytes b+5 to b+7 and b+17 to b+19 are padding left at zero, which keeps both i32 fields on
// 4-byte boundaries within the sub-record.
void EncodeDisplay(Writer& w, std::size_t b, const TDisplayRules& d) {
    w.flag(b + 0, d.SeparateSmallLarge);
    w.flag(b + 1, d.StretchIfProportional);
    w.u8(b + 2, d.AllManner);
    w.u8(b + 3, d.LargeManner);
    w.u8(b + 4, d.SmallManner);
    w.i32(b + 8, d.MinWidth);
    w.i32(b + 12, d.MinHeight);
    w.flag(b + 16, d.BothDimensions);
}

TDisplayRules DecodeDisplay(const Reader& r, std::size_t b) {
    TDisplayRules d;
    d.SeparateSmallLarge = r.flag(b + 0);
    d.StretchIfProportional = r.flag(b + 1);
    d.AllManner = r.u8(b + 2);
    d.LargeManner = r.u8(b + 3);
    d.SmallManner = r.u8(b + 4);
    d.MinWidth = r.i32(b + 8);
    d.MinHeight = r.i32(b + 12);
    d.BothDimensions = r.flag(b + 16);
    return d;
}

void EncodeInscription(Writer& w, std::size_t b, const TInscriptionSettings& s) {
    w.text(b + 0, s.FontName);
    w.u8(b + 51, s.FontStyle);
    w.u32(b + 52, s.FontColor);
    w.u8(b + 56, s.FontCharset);
    w.i32(b + 60, s.FontSize);
    w.u8(b + 64, s.Position);
    w.u8(b + 65, s.DateStyle);
    w.u8(b + 66, s.DayStyle);
    w.flag(b + 67, s.FilenameWithPath);
    w.flag(b + 68, s.NoInscriptionWhenTiled);
    w.flag(b + 69, s.FilenameWithExtension);
    w.i32(b + 72, s.Margin);
    w.i32(b + 76, s.LineSpacing);
    // Line i starts at b + 80 + 51 * i, so the ten lines fill b+80 to b+589.
    for (std::size_t i = 0; i < s.Lines.size(); ++i)
        w.text(b + 80 + i * kShortStringSize, s.Lines[i]);
}

TInscriptionSettings DecodeInscription(const Reader& r, std::size_t b) {
    TInscriptionSettings s;
    s.FontName = r.text(b + 0);
    s.FontStyle = r.u8(b + 51);
    s.FontColor = r.u32(b + 52);
    s.FontCharset = r.u8(b + 56);
    s.FontSize = r.i32(b + 60);
    s.Position = r.u8(b + 64);
    s.DateStyle = r.u8(b + 65);
    s.DayStyle = r.u8(b + 66);
    s.FilenameWithPath = r.flag(b + 67);
    s.NoInscriptionWhenTiled = r.flag(b + 68);
    s.FilenameWithExtension = r.flag(b + 69);
    s.Margin = r.i32(b + 72);
    s.LineSpacing = r.i32(b + 76);
    for (std::size_t i = 0; i < s.Lines.size(); ++i)
        s.Lines[i] = r.text(b + 80 + i * kShortStringSize);
    return s;
}

std::string SettingsPath(const std::string& path) {
    // An empty path selects Data.cfg in DataFolder().
    return path.empty() ? DataFolder() + kSettingsFileName : path;
}

}  // namespace

void DefaultSettings(TSettingsData& s) {
    s.ChangerMode = 2;
    s.IntervalSeconds = 600;
    s.Sequence = 0;
    // The order follows the TDisplayRules fields: small and large separated, no proportional
    // stretch, manners Centered for all, Stretched for large and Tiled for small, with thresholds
    // of 640 by 480 that both dimensions must meet.
    s.Display = {true, false, kCentered, kStretched, kTiled, 640, 480, true};
    TInscriptionSettings& i = s.Inscription;
    i.FontName = "Tahoma";
    i.FontStyle = 0;
    // White in the 0x00BBGGRR layout.
    i.FontColor = 0x00FFFFFF;
    i.FontCharset = 0;
    i.FontSize = 14;
    i.Position = 2;
    i.DateStyle = 0;
    i.DayStyle = 2;
    i.FilenameWithPath = false;
    i.NoInscriptionWhenTiled = true;
    i.FilenameWithExtension = false;
    i.Margin = 20;
    i.LineSpacing = 10;
    i.Lines.fill(std::string());
    s.HotkeyChange = 0x8043;
    s.HotkeyHideIcons = 0x8048;
    s.HotkeyPrevious = kDefaultHotkeyPrevious;
    s.HideIconsOnStartup = false;
    s.TransparentIconsOnStartup = false;
    s.LaunchTrayAgentOnStartup = true;
    s.AllowPreview = true;
    s.StretchPreview = false;
    s.KeepPreviewAspect = true;
    // -1 makes NextTipIndex return 0, so the first tip shown is tip 0.
    s.TipIndex = -1;
    s.ShowTipsOnStartup = true;
    s.ShowGridlines = true;
    s.RecycleOnDelete = true;
    // MenuShadow and MenuAnimation keep their values.
}

std::array<std::uint8_t, kSettingsRecordSize> EncodeSettings(const TSettingsData& s) {
    // The value-initialised array zeroes every gap and reserved byte, including 634-635 and 645
    // when HotkeyPrevious keeps its default.
    std::array<std::uint8_t, kSettingsRecordSize> bytes{};
    Writer w(bytes.data());
    w.u8(0, s.ChangerMode);
    w.i32(4, s.IntervalSeconds);
    w.u8(8, s.Sequence);
    EncodeDisplay(w, kDisplayOffset, s.Display);
    EncodeInscription(w, kInscriptionOffset, s.Inscription);
    w.u16(624, s.HotkeyChange);
    w.u16(626, s.HotkeyHideIcons);
    w.flag(628, s.HideIconsOnStartup);
    w.flag(629, s.TransparentIconsOnStartup);
    w.flag(630, s.LaunchTrayAgentOnStartup);
    w.flag(631, s.AllowPreview);
    w.flag(632, s.StretchPreview);
    w.flag(633, s.KeepPreviewAspect);
    w.i32(636, s.TipIndex);
    w.flag(640, s.ShowTipsOnStartup);
    w.flag(641, s.ShowGridlines);
    w.flag(642, s.RecycleOnDelete);
    w.flag(643, s.MenuShadow);
    w.u8(644, s.MenuAnimation);
    // The default stays unwritten: a record that keeps it has the bytes of
    // earlier versions.
    if (s.HotkeyPrevious != kDefaultHotkeyPrevious) {
        w.u16(kHotkeyPreviousOffset, s.HotkeyPrevious);
        w.u8(kHotkeyPreviousMarkerOffset, kHotkeyPreviousMarker);
    }
    return bytes;
}

TSettingsData DecodeSettings(const std::uint8_t* record) {
    const Reader r(record);
    TSettingsData s;
    s.ChangerMode = r.u8(0);
    s.IntervalSeconds = r.i32(4);
    s.Sequence = r.u8(8);
    s.Display = DecodeDisplay(r, kDisplayOffset);
    s.Inscription = DecodeInscription(r, kInscriptionOffset);
    s.HotkeyChange = r.u16(624);
    s.HotkeyHideIcons = r.u16(626);
    s.HideIconsOnStartup = r.flag(628);
    s.TransparentIconsOnStartup = r.flag(629);
    s.LaunchTrayAgentOnStartup = r.flag(630);
    s.AllowPreview = r.flag(631);
    s.StretchPreview = r.flag(632);
    s.KeepPreviewAspect = r.flag(633);
    s.TipIndex = r.i32(636);
    s.ShowTipsOnStartup = r.flag(640);
    s.ShowGridlines = r.flag(641);
    s.RecycleOnDelete = r.flag(642);
    s.MenuShadow = r.flag(643);
    s.MenuAnimation = r.u8(644);
    // Any byte other than 0x42 at 645 means the default, even if 634-635 hold something.
    s.HotkeyPrevious = r.u8(kHotkeyPreviousMarkerOffset) == kHotkeyPreviousMarker
                           ? r.u16(kHotkeyPreviousOffset)
                           : kDefaultHotkeyPrevious;
    return s;
}

void LoadSettings(TSettingsData& settings, const std::string& path) {
    const std::string file = SettingsPath(path);
    const auto bytes = ReadRegularFile(file);
    // A missing file or one shorter than the record throws. A longer file is accepted, and only
    // its first 648 bytes are decoded.
    if (!bytes || bytes->size() < kSettingsRecordSize)
        throw PapyraError("I/O error reading " + file);
    settings = DecodeSettings(reinterpret_cast<const std::uint8_t*>(bytes->data()));
}

void SaveSettings(const TSettingsData& settings, const std::string& path) {
    const auto bytes = EncodeSettings(settings);
    WriteFileAtomically(SettingsPath(path),
                        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace papyra
