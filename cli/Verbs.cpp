/*
 * Keeps the tool's table of verbs and the helpers verbs use to pull options and numbers out of
 * their words. RegisterVerb appends to a shared table, and RegisteredVerbs sorts that table in
 * place by name on every call. The option helpers erase what they consume, so the words left
 * afterwards are the positional ones.
 */
#include "cli/Verbs.h"

#include <algorithm>
#include <charconv>

namespace papyra::cli {

namespace {
std::vector<Verb>& Registry() {
    static std::vector<Verb> verbs;
    return verbs;
}
}  // namespace

// Always returns true, so the call can initialise a static variable.
bool RegisterVerb(const Verb& verb) {
    Registry().push_back(verb);
    return true;
}

const std::vector<Verb>& RegisteredVerbs() {
    std::vector<Verb>& verbs = Registry();
    std::sort(verbs.begin(), verbs.end(),
              [](const Verb& a, const Verb& b) { return std::string(a.name) < b.name; });
    return verbs;
}

// Only the first occurrence is taken: with "--size", the words ["--size","3","x"] give "3" and
// leave ["x"].
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return fallback;
    if (it + 1 == args.end()) throw UsageError{name + " needs a value"};
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

bool TakeFlag(Args& args, const std::string& name) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

long long ParseInteger(const std::string& text, long long min, long long max, const char* what) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr == end rejects trailing text such as "12x". Out-of-range values fail through
    // ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        throw UsageError{std::string(what) + " must be an integer from " + std::to_string(min) +
                         " to " + std::to_string(max) + ", not \"" + text + "\""};
    return value;
}

}  // namespace papyra::cli
