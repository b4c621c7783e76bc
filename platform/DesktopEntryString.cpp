/*
 * Copies the value character by character, turning each backslash pair into one character. A lone
 * trailing backslash is kept as it is.
 */
#include "platform/DesktopEntryString.h"

namespace papyra {

std::string UnescapeDesktopString(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            text += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            text += value[i];
        }
    }
    return text;
}

}  // namespace papyra
