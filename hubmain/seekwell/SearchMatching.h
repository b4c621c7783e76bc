#pragma once

#include <cstdint>
#include <string_view>

#include "hubmain/seekwell/SearchFlags.h"

namespace papyra {

// True when part, without spaces and control characters at its ends, is empty
// or occurs in text, with a-z taken as A-Z. Wildcards are ordinary characters.
bool MatchesPart(std::string_view part, std::string_view text);

// Whole texts equal with a-z taken as A-Z.
bool EqualsFolded(std::string_view a, std::string_view b);

// Format filter code (FormatFilterCode) against an image kind by extension:
// no filter passes kind 0.
bool PassesFormatFilter(std::uint8_t filter, int kind);

// Folders a disk search never enters whatever the flags: "recycled",
// "recycler" and "system volume information" in any case of a-z, and the
// freedesktop.org trash folders of a volume (".Trash", ".Trash-UID").
bool IsNeverEnteredFolderName(std::string_view name);

// A hidden folder or file: its name starts with ".".
bool IsHiddenName(std::string_view name);

// Whether an image passes the size test `test` (a SizeTestCode) against value.
bool PassesSizeTest(std::uint8_t test, int size, int value);

// The result icon: valid images 2 x kind (1 bitmap, 2 JPEG), invalid images
// 0, plus 1 when the file is in the library. Odd icons mean "in the library",
// and half an icon (rounded down) is the library's own icon number.
int ResultIcon(bool valid, int kind, bool inLibrary);

}  // namespace papyra
