#pragma once

#include <optional>
#include <string>
#include <vector>

namespace papyra {

// A program and its argument list, ready for a process start.
struct ProgramCall {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const ProgramCall&, const ProgramCall&) = default;
};

// The desktop's image editor for `file`: an installed application (desktop
// entry) that handles the file's MIME type (JPEG or BMP, by extension) and is
// a raster graphics editor (category RasterGraphics, not Viewer). The user's
// choices in mimeapps.list come first (defaults, then added associations;
// removed ones never count), then the other installed editors by desktop file
// ID. Entries that are hidden, take no file or name a program that is not
// installed are passed over. Nothing when no editor is registered.
std::optional<ProgramCall> FindImageEditor(const std::string& file);

// What an Exec value's field codes stand for.
struct DesktopExecFields {
    std::string file;       // %f %F %u %U
    std::string name;       // %c
    std::string icon;       // %i gives "--icon" and this, when not empty
    std::string entryPath;  // %k
};

// Splits a desktop entry's Exec value (string escapes already undone) into
// program and arguments as the desktop entry format quotes them, and expands
// its field codes. Nothing when the value is empty, a quote is not closed, or
// no field code takes the file.
std::optional<std::vector<std::string>> ExpandDesktopExec(const std::string& exec,
                                                          const DesktopExecFields& fields);

}  // namespace papyra
