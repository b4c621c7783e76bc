// papyra settings: write, show and change a settings file.
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "cli/Verbs.h"
#include "common/Settings.h"
#include "platform/PrintableText.h"
#include "platform/ShortString.h"

namespace papyra::cli {

namespace {

// One field of the record as the tool shows and assigns it.
struct Field {
    // The key used both in show's Name=value lines and in set's NAME=VALUE arguments, matched
    // exactly.
    std::string name;
    std::function<std::string(TSettingsData&)> show;
    // Stores a text value into the field of the given record, after the field's own check.
    std::function<void(TSettingsData&, const std::string&)> assign;
};

// Numbers, colours, shortcuts and booleans, in decimal; a value outside the
// field's type is refused.
template <typename Access>
Field NumberField(std::string name, Access access) {
    using T = std::remove_reference_t<decltype(access(std::declval<TSettingsData&>()))>;
    // T is the field's type with the reference removed, so its numeric limits bound the input: an
    // 8-bit unsigned field takes 0..255 and a bool takes 0..1. The unary plus promotes bool and
    // char-sized values to int before they are printed.
    return {name, [access](TSettingsData& s) { return std::to_string(+access(s)); },
            [access, name](TSettingsData& s, const std::string& value) {
                access(s) =
                    static_cast<T>(ParseInteger(value, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max(), name.c_str()));
            }};
}

// Text is stored as given, up to kShortStringMax bytes. The size counts bytes, so a multi-byte
// UTF-8 character uses several.
template <typename Access>
Field TextField(std::string name, Access access) {
    return {name, [access](TSettingsData& s) { return access(s); },
            [access, name](TSettingsData& s, const std::string& value) {
                if (value.size() > kShortStringMax)
                    throw UsageError{name + " holds at most " + std::to_string(kShortStringMax) +
                                     " bytes"};
                access(s) = value;
            }};
}

// clang-format off
#define PAPYRA_FIELD(kind, name, member) \
    kind(#name, [](TSettingsData& s) -> auto& { return s.member; })
// clang-format on

// Every field in record order.
const std::vector<Field>& Fields() {
    // The list is built once on first use, thread-safely as for any function-local static; show
    // prints in this vector's order, and set searches it.
    static const std::vector<Field> fields = [] {
        std::vector<Field> f = {
            PAPYRA_FIELD(NumberField, ChangerMode, ChangerMode),
            PAPYRA_FIELD(NumberField, IntervalSeconds, IntervalSeconds),
            PAPYRA_FIELD(NumberField, Sequence, Sequence),
            PAPYRA_FIELD(NumberField, SeparateSmallLarge, Display.SeparateSmallLarge),
            PAPYRA_FIELD(NumberField, StretchIfProportional, Display.StretchIfProportional),
            PAPYRA_FIELD(NumberField, AllManner, Display.AllManner),
            PAPYRA_FIELD(NumberField, LargeManner, Display.LargeManner),
            PAPYRA_FIELD(NumberField, SmallManner, Display.SmallManner),
            PAPYRA_FIELD(NumberField, MinWidth, Display.MinWidth),
            PAPYRA_FIELD(NumberField, MinHeight, Display.MinHeight),
            PAPYRA_FIELD(NumberField, BothDimensions, Display.BothDimensions),
            PAPYRA_FIELD(TextField, FontName, Inscription.FontName),
            PAPYRA_FIELD(NumberField, FontStyle, Inscription.FontStyle),
            PAPYRA_FIELD(NumberField, FontColor, Inscription.FontColor),
            PAPYRA_FIELD(NumberField, FontCharset, Inscription.FontCharset),
            PAPYRA_FIELD(NumberField, FontSize, Inscription.FontSize),
            PAPYRA_FIELD(NumberField, Position, Inscription.Position),
            PAPYRA_FIELD(NumberField, DateStyle, Inscription.DateStyle),
            PAPYRA_FIELD(NumberField, DayStyle, Inscription.DayStyle),
            PAPYRA_FIELD(NumberField, FilenameWithPath, Inscription.FilenameWithPath),
            PAPYRA_FIELD(NumberField, NoInscriptionWhenTiled, Inscription.NoInscriptionWhenTiled),
            PAPYRA_FIELD(NumberField, FilenameWithExtension, Inscription.FilenameWithExtension),
            PAPYRA_FIELD(NumberField, Margin, Inscription.Margin),
            PAPYRA_FIELD(NumberField, LineSpacing, Inscription.LineSpacing),
        };
        // Ten fields, Lines0 to Lines9, one per inscription line. Each lambda captures i by value,
        // so every field keeps addressing its own line after the loop moves on.
        for (std::size_t i = 0; i < 10; ++i)
            f.push_back(TextField(
                "Lines" + std::to_string(i), [i](TSettingsData & s) -> auto& {
                    return s.Inscription.Lines[i];
                }));
        // The fields after the inscription lines are appended so the vector stays in record order.
        const std::vector<Field> tail = {
            PAPYRA_FIELD(NumberField, HotkeyChange, HotkeyChange),
            PAPYRA_FIELD(NumberField, HotkeyHideIcons, HotkeyHideIcons),
            PAPYRA_FIELD(NumberField, HotkeyPrevious, HotkeyPrevious),
            PAPYRA_FIELD(NumberField, HideIconsOnStartup, HideIconsOnStartup),
            PAPYRA_FIELD(NumberField, TransparentIconsOnStartup, TransparentIconsOnStartup),
            PAPYRA_FIELD(NumberField, LaunchTrayAgentOnStartup, LaunchTrayAgentOnStartup),
            PAPYRA_FIELD(NumberField, AllowPreview, AllowPreview),
            PAPYRA_FIELD(NumberField, StretchPreview, StretchPreview),
            PAPYRA_FIELD(NumberField, KeepPreviewAspect, KeepPreviewAspect),
            PAPYRA_FIELD(NumberField, TipIndex, TipIndex),
            PAPYRA_FIELD(NumberField, ShowTipsOnStartup, ShowTipsOnStartup),
            PAPYRA_FIELD(NumberField, ShowGridlines, ShowGridlines),
            PAPYRA_FIELD(NumberField, RecycleOnDelete, RecycleOnDelete),
            PAPYRA_FIELD(NumberField, MenuShadow, MenuShadow),
            PAPYRA_FIELD(NumberField, MenuAnimation, MenuAnimation),
        };
        f.insert(f.end(), tail.begin(), tail.end());
        return f;
    }();
    return fields;
}

#undef PAPYRA_FIELD

// A linear search by exact, case-sensitive name; the pointer refers into the static vector and
// stays valid for the rest of the program.
const Field* FindField(const std::string& name) {
    for (const Field& field : Fields())
        if (field.name == name) return &field;
    return nullptr;
}

// A value-initialised record passed through DefaultSettings, used by defaults and by set when FILE
// is missing.
TSettingsData DefaultRecord() {
    TSettingsData s{};
    DefaultSettings(s);
    return s;
}

// Overwrites FILE with the default record.
int Defaults(const Args& args) {
    if (args.size() != 1) throw UsageError{"defaults takes one FILE"};
    SaveSettings(DefaultRecord(), args[0]);
    return 0;
}

// Unlike set, show loads FILE without the defaults fallback; each value passes through
// EscapeControls.
int Show(const Args& args) {
    if (args.size() != 1) throw UsageError{"show takes one FILE"};
    TSettingsData s{};
    LoadSettings(s, args[0]);
    for (const Field& field : Fields())
        std::cout << field.name << '=' << EscapeControls(field.show(s)) << '\n';
    return 0;
}

// Starts from FILE when it exists, or from the defaults otherwise, then applies the assignments
// left to right, so a later one to the same name wins. The record is saved only after all of them
// succeed; a bad one throws before SaveSettings, so this call leaves FILE untouched.
int Set(const Args& args) {
    if (args.size() < 2) throw UsageError{"set takes FILE and at least one NAME=VALUE"};
    const std::string& file = args[0];
    TSettingsData s{};
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        LoadSettings(s, file);
    else
        s = DefaultRecord();
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Split at the first '=', so the value may contain more: "FontName=A=B" sets FontName to
        // "A=B", and "=5" looks for a setting with an empty name.
        const auto equals = args[i].find('=');
        if (equals == std::string::npos) throw UsageError{"\"" + args[i] + "\" is not NAME=VALUE"};
        const std::string name = args[i].substr(0, equals);
        const Field* field = FindField(name);
        if (!field) throw UsageError{"unknown setting \"" + name + "\""};
        field->assign(s, args[i].substr(equals + 1));
    }
    SaveSettings(s, file);
    return 0;
}

int Run(const Args& args, PlatformServices&) {
    if (args.empty()) throw UsageError{"missing sub-command"};
    // Each sub-command receives only the arguments after its name.
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "defaults") return Defaults(rest);
    if (args[0] == "show") return Show(rest);
    if (args[0] == "set") return Set(rest);
    throw UsageError{"unknown sub-command \"" + args[0] + "\""};
}

const bool registered = RegisterVerb(
    {"settings",
     "  settings defaults FILE           write the default settings record to FILE\n"
     "  settings show FILE               print every field of FILE as Name=value\n"
     "  settings set FILE NAME=VALUE...  change fields of FILE (defaults when missing)",
     Run});

}  // namespace

}  // namespace papyra::cli
