#pragma once

#include <string>
#include <vector>

#include "common/services/PlatformServices.h"

namespace papyra::cli {

using Args = std::vector<std::string>;

// One top-level verb of the papyra tool. `run` gets the words after the verb
// and the system's services, and returns the exit status; it may throw
// PapyraError or UsageError.
struct Verb {
    const char* name;
    const char* usage;  // one or more lines shown by --help
    int (*run)(const Args& args, PlatformServices& services);
};

// Thrown for a malformed command line: printed with the verb's usage, exit 2.
struct UsageError {
    std::string message;
};

// Each verb file registers its verbs from a static initialiser.
bool RegisterVerb(const Verb& verb);
const std::vector<Verb>& RegisteredVerbs();

// Removes "--name VALUE" from args and returns VALUE, or `fallback` when absent.
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback = {});
// Removes "--name" from args and returns whether it was there.
bool TakeFlag(Args& args, const std::string& name);
// Parses a whole decimal integer in [min, max]; throws UsageError otherwise.
long long ParseInteger(const std::string& text, long long min, long long max, const char* what);

}  // namespace papyra::cli
