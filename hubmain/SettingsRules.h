#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/Settings.h"

namespace papyra::hub {

// Rules of the settings dialog that need no widget.

// The interval fields: at least 5 seconds when the minutes are 0.
inline constexpr int kIntervalMinutesMax = 2000;
inline constexpr int kIntervalSecondsMax = 59;
inline constexpr int kShortestIntervalSeconds = 5;
int SecondsMinimumFor(int minutes);

struct IntervalFields {
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const IntervalFields&, const IntervalFields&) = default;
};
// The two fields showing a stored interval, each brought into its range, the
// seconds raised to the minimum the minutes allow.
IntervalFields IntervalFieldsOf(int intervalSeconds);
int IntervalSecondsOf(const IntervalFields& fields);

// A number field's value for a typed text: a number outside the range is
// brought to the nearest bound, a text that is not a number reads as the minimum.
int NumberFieldValue(const std::string& text, int minimum, int maximum);

// The ten inscription lines as the dialog edits them: the list of lines and
// the two special tokens, each of which a box of its own stands for.
inline constexpr std::size_t kInscriptionLinesMax =
    std::tuple_size_v<decltype(TInscriptionSettings::Lines)>;

enum class SpecialLine { Calendar, Filename };
const char* TokenOf(SpecialLine line);

// Whether the text is one of the tokens, case ignored (blanks around it
// ignored too when `trimmed`).
std::optional<SpecialLine> SpecialLineOf(const std::string& text, bool trimmed);

class InscriptionList {
  public:
    enum class Outcome {
        Done,         // the list changed
        Ignored,      // nothing to do (empty text, a token typed, nothing selected)
        Full,         // already ten lines: message 12
        NotEditable,  // a token cannot be edited: message 4
    };

    // The stored lines in order; a token line (case ignored) ticks its box
    // once, a second one of the same kind and empty lines add nothing.
    static InscriptionList FromLines(const std::array<std::string, kInscriptionLinesMax>& lines);
    // The list, then empty slots; every line cut to a short string.
    std::array<std::string, kInscriptionLinesMax> toLines() const;

    const std::vector<std::string>& items() const { return mItems; }
    std::optional<std::size_t> selected() const { return mSelected; }
    void select(std::optional<std::size_t> row);
    bool ticked(SpecialLine line) const;

    // Add and Edit take the answer of their input box, cut to a short string
    // first; the text is kept as typed, blanks and all.
    Outcome add(const std::string& text);
    // Whether the selected line may be edited (a token may not).
    Outcome canEditSelected() const;
    Outcome editSelected(const std::string& text);
    Outcome moveUp();
    Outcome moveDown();
    // Removing a token unticks its box.
    Outcome removeSelected();
    // Ticking a box appends its token (Full when ten lines are there and the
    // box must be unticked again); unticking deletes it.
    Outcome tick(SpecialLine line);
    void untick(SpecialLine line);

  private:
    std::optional<std::size_t> rowOf(SpecialLine line) const;
    void append(const std::string& text);

    std::vector<std::string> mItems;
    std::optional<std::size_t> mSelected;
};

// Which controls the dialog enables, from the state of the others.
struct SettingsControlsState {
    int changerMode = 0;  // item of RdChanger
    bool applyToAll = false;
    bool calendarTicked = false;
    bool filenameTicked = false;
    std::optional<std::size_t> selectedLine;
    std::size_t lineCount = 0;
};

struct SettingsEnabling {
    bool interval = false;  // every control in GpInterval
    bool sequence = false;
    bool allManner = false;
    bool separateManners = false;  // CmbLarge, CmbSmall and their labels
    bool dateAndDay = false;       // LblDay, CmbDate, CmbDay
    bool filenameOptions = false;  // ChkFullpath, ChkShowExt
    bool editAndRemove = false;
    bool moveUp = false;
    bool moveDown = false;
    friend bool operator==(const SettingsEnabling&, const SettingsEnabling&) = default;
};
SettingsEnabling EnablingOf(const SettingsControlsState& state);

}  // namespace papyra::hub
