/*
 * Turns numbered message codes into ready-to-show boxes, and help topics and web page numbers into
 * locations. CatalogueMessageOf first searches the fixed table for the code, then falls back to a
 * switch that builds texts around the argument. MessageOfKind turns a Kind into caption, icon,
 * buttons and default button. Help pages and web addresses are plain switches with a default.
 */
#include "common/gui/MessageCatalogue.h"

#include <array>

#include "platform/Paths.h"

namespace papyra {

namespace {

// Fixed boxes: code, text, kind. Codes 24 and 25 depend on the argument and
// 5, 6, 22, 23, 26, 29, 30 embed it; those are built in CatalogueMessageOf.
enum class Kind { Error, YesNoNo, YesNoYes, Info, WarningNo };

// One row of the fixed table; its literal text is copied into a std::string only when the row
// matches.
struct Entry {
    int code;
    const char* text;
    Kind kind;
};

// std::array deduces its element type and count from the initialisers, so a row can be added
// without touching a size. A code listed twice would only ever yield its first row, because the
// lookup returns on the first match.
constexpr std::array kFixed = {
    Entry{kMessageItemNotEditable, "This item cannot be edited.", Kind::Error},
    Entry{kMessageNoWallpaper, "No wallpaper applied or invalid wallpaper file.", Kind::Error},
    Entry{kMessageSettingsLoadFailed,
          "Unable to load configuration of the application.\rDefault settings are loaded.",
          Kind::Error},
    Entry{kMessageSettingsSaveFailed, "Unable to save configuration of the application.",
          Kind::Error},
    Entry{kMessageConfirmClearLibrary, "Are you sure you want to clear the wallpaper library?",
          Kind::YesNoNo},
    Entry{kMessageTooManyInscriptionLines, "Maximum 10 lines of inscription.", Kind::Error},
    Entry{kMessageConfirmDefaultSettings,
          "Are you sure you want to load default settings?\rSome of your current settings will "
          "be lost.",
          Kind::YesNoNo},
    Entry{kMessageConfirmDisableFlickset,
          "You are going to disable Flickset.\rThis is strongly discouraged. Continue?",
          Kind::YesNoYes},
    Entry{kMessageConfirmNewSearch,
          "You are going to start a new search.\rResults of previous search will be "
          "cleared.\rContinue?",
          Kind::YesNoYes},
    Entry{kMessageSeekwellBusy,
          "Seekwell is busy now. Please wait until the job is done.\rIf it is searching, you can "
          "click \"Stop\" button to stop the job.",
          Kind::Info},
    Entry{kMessageConfirmCreateFolder, "The folder you entered does not exist. Create one?",
          Kind::YesNoYes},
    Entry{kMessageFolderNotCreated,
          "The folder you entered cannot be created.\rPlease make sure that full path is "
          "provided,\rand it does not contain any illegal character.",
          Kind::Error},
    Entry{kMessageResolutionUnsupported, "This resolution is not supported by your computer.",
          Kind::Error},
};

// Error and Info keep the struct's defaults of a lone OK button with kIdOk as the default. YesNoNo
// and WarningNo make No the default button and YesNoYes makes Yes the default, so a box that asks
// about a risky step answers No when its default is taken.
CatalogueMessage MessageOfKind(Kind kind, std::string text) {
    switch (kind) {
        case Kind::Error:
            return {"Error", std::move(text), MessageIcon::Error};
        case Kind::Info:
            return {"Information", std::move(text), MessageIcon::Information};
        case Kind::YesNoNo:
            return {"Confirmation", std::move(text), MessageIcon::Question, MessageButtons::YesNo,
                    kIdNo};
        case Kind::YesNoYes:
            return {"Confirmation", std::move(text), MessageIcon::Question, MessageButtons::YesNo,
                    kIdYes};
        case Kind::WarningNo:
            return {"Confirmation", std::move(text), MessageIcon::Warning, MessageButtons::YesNo,
                    kIdNo};
    }
    // Reached only for a Kind outside the enumerators; it gives an empty caption and text.
    return {};
}

}  // namespace

std::optional<CatalogueMessage> CatalogueMessageOf(int code, const std::string& arg) {
    // Fixed rows take precedence: a code present both in kFixed and in the switch below gets the
    // fixed text.
    for (const Entry& entry : kFixed)
        if (entry.code == code) return MessageOfKind(entry.kind, entry.text);
    // Both suffixes start with "\r", so they appear as a new line. They are built on every call
    // that misses kFixed, even when the code uses neither.
    const std::string maybeExists = "\rThe destination file maybe already exists.";
    const std::string maybeInUse = "\rThe file may be in use, or simly does not exist.";
    switch (code) {
        case kMessageLibrarySaveFailed:
            // arg is appended verbatim; an empty arg leaves the text ending in a line break.
            return MessageOfKind(Kind::Error, "Unable to save wallpaper library file:\r" + arg);
        case kMessageLibraryOpenFailed:
            return MessageOfKind(Kind::Error, "Unable to open wallpaper library file:\r" + arg);
        case kMessageRenameFailed:
            return MessageOfKind(
                Kind::Error, "Rename failed. Please check the validity of the file " + arg + ".");
        case kMessageCopyFailed:
            return MessageOfKind(Kind::Error, "Failed to copy the file " + arg +
                                                  " to the destination folder." + maybeExists);
        // arg carries the file count as text. Only the exact string "1" picks the singular
        // wording, so "01" gives "delete the 01 selected files".
        case kMessageConfirmDeleteFiles:
            return MessageOfKind(
                Kind::WarningNo,
                (arg == "1" ? std::string("Are you sure you want to delete the "
                                          "selected file?")
                            : "Are you sure you want to delete the " + arg + " selected files?") +
                    "\rThis action is irreversible!");
        // Unlike the delete box, this one has no line warning that the action is irreversible.
        case kMessageConfirmRecycleFiles:
            return MessageOfKind(Kind::WarningNo,
                                 arg == "1" ? std::string("Are you sure you want to send the "
                                                          "selected file to recycle bin?")
                                            : "Are you sure you want to send the " + arg +
                                                  " selected files to recycle bin?");
        case kMessageMoveFailed:
            return MessageOfKind(Kind::Error, "Failed to move the file " + arg +
                                                  " to the destination folder." + maybeExists);
        case kMessageDeleteFailed:
            return MessageOfKind(Kind::Error,
                                 "Failed to delete the file " + arg + "." + maybeInUse);
        case kMessageRecycleFailed:
            return MessageOfKind(
                Kind::Error, "Failed to send the file " + arg + " to recycle bin." + maybeInUse);
        // For an unknown code no box exists; ShowMessageOf then shows nothing and returns 0.
        default:
            return std::nullopt;
    }
}

// Topic 3, and any other value not listed, falls to the contents page, the same page as topic 1.
std::string HelpPageOf(int topic) {
    switch (topic) {
        case 1:
            return "index.htm";
        case 2:
            return "about/license.htm";
        case 4:
            return "settings/general.htm";
        case 5:
            return "task/search.htm";
        case 6:
            return "task/cust.htm";
        case 7:
            return "settings/hotkeys.htm";
        case 8:
            return "task/library.htm";
        default:
            return "index.htm";
    }
}

std::string HelpFolder() {
    // No separator is inserted before "help/". Topic 7, for example, resolves through
    // ShowHelpTopic to this folder followed by "settings/hotkeys.htm".
    return SharedDataFolder() + "help/";
}

std::string WebPageAddress(int page) {
    switch (page) {
        case 0:
            // The PAPYRA_*_URL macros come from the build; an unknown page gives an empty string,
            // which callers can test for.
            return PAPYRA_HOMEPAGE_URL;
        case 1:
            return PAPYRA_FEEDBACK_URL;
        case 2:
            return PAPYRA_SUPPORT_URL;
        default:
            return {};
    }
}

}  // namespace papyra
