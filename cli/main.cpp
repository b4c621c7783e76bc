// papyra: the suite's command-line tool over the wallpaper core.
#include <cstring>
#include <iostream>
#include <memory>

#include "cli/Verbs.h"
#include "common/gui/MessageCatalogue.h"
#include "platform/Error.h"
#include "platform/PrintableText.h"

using papyra::CatalogueMessage;
using papyra::PlatformServices;
using papyra::cli::Args;
using papyra::cli::RegisteredVerbs;
using papyra::cli::UsageError;
using papyra::cli::Verb;

namespace {

// Boxes become lines on standard error, each answered with its default button.
class StandardErrorMessages final : public papyra::MessagePresenter {
  public:
    // Looks the code up in the message catalogue with its argument; a code the catalogue does not
    // know prints nothing and answers 0.
    int showMessage(int code, const std::string& argument) override {
        const auto message = papyra::CatalogueMessageOf(code, argument);
        return message ? showBox(*message) : 0;
    }
    // Control characters in the text are escaped so each message stays on one line, and the box's
    // default button is returned because nobody can press another.
    int showBox(const CatalogueMessage& box) override {
        std::cerr << papyra::EscapeControls(box.text) << "\n";
        return box.defaultButton;
    }
};

// Prints the usage line of each registered verb in the order RegisteredVerbs gives, then explains
// how values in the output are escaped.
void PrintHelp(std::ostream& out) {
    out << "Usage: papyra VERB [ARGS...]\n\nVerbs:\n";
    for (const Verb& verb : RegisteredVerbs()) out << verb.usage << "\n";
    out << "\nValues in the output show control characters escaped, so that each value\n"
           "stays on its line and in its column: \\t tab, \\n line feed, \\r carriage\n"
           "return, \\\\ backslash, \\xHH any other control byte.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With no verb, help goes to standard error and the exit code is 2; an explicit help request
    // prints to standard output and exits 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        PrintHelp(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    // Verbs match by exact, case-sensitive name, and the first match runs with its result as the
    // exit code.
    for (const Verb& verb : RegisteredVerbs()) {
        if (std::strcmp(verb.name, argv[1]) != 0) continue;
        // The verb sees only the arguments after its own name.
        const Args args(argv + 2, argv + argc);
        try {
            PlatformServices services = papyra::MakeSystemServices();
            // Replaces the system presenter so every message lands on standard error and nothing
            // waits for a click.
            services.messages = std::make_unique<StandardErrorMessages>();
            return verb.run(args, services);
        } catch (const UsageError& e) {
            std::cerr << "papyra " << verb.name << ": " << e.message << "\nUsage:\n"
                      << verb.usage << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "papyra " << verb.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "papyra: unknown verb \"" << argv[1] << "\" (see papyra --help)\n";
    return 2;
}
