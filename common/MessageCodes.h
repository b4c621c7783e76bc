#pragma once

namespace papyra {

// Button numbers a message box returns.
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Codes of the catalogue's message boxes (texts in common/gui/MessageCatalogue.cpp).
inline constexpr int kMessageItemNotEditable = 4;
inline constexpr int kMessageLibrarySaveFailed = 5;  // argument: the file's path
inline constexpr int kMessageLibraryOpenFailed = 6;  // argument: the file's path
inline constexpr int kMessageNoWallpaper = 7;
inline constexpr int kMessageSettingsLoadFailed = 8;
inline constexpr int kMessageSettingsSaveFailed = 9;
inline constexpr int kMessageConfirmClearLibrary = 11;
inline constexpr int kMessageTooManyInscriptionLines = 12;
inline constexpr int kMessageConfirmDefaultSettings = 18;
inline constexpr int kMessageConfirmDisableFlickset = 19;
inline constexpr int kMessageConfirmNewSearch = 20;
inline constexpr int kMessageSeekwellBusy = 21;
inline constexpr int kMessageRenameFailed = 22;         // argument: the file
inline constexpr int kMessageCopyFailed = 23;           // argument: the file
inline constexpr int kMessageConfirmDeleteFiles = 24;   // argument: the number of files
inline constexpr int kMessageConfirmRecycleFiles = 25;  // argument: the number of files
inline constexpr int kMessageMoveFailed = 26;           // argument: the file
inline constexpr int kMessageConfirmCreateFolder = 27;
inline constexpr int kMessageFolderNotCreated = 28;
inline constexpr int kMessageDeleteFailed = 29;   // argument: the file
inline constexpr int kMessageRecycleFailed = 30;  // argument: the file
inline constexpr int kMessageResolutionUnsupported = 31;

}  // namespace papyra
