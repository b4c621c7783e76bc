/*
 * Decides whether a main-window action is enabled from the number of rows n and the number of
 * selected rows s. ActionEnabled looks up the action's object name in a fixed table of name and
 * rule pairs, and Holds evaluates that rule against n and s. A name that is not in the table gives
 * true, and so does a rule value that falls outside the switch.
 */
#include "hubmain/ActionStates.h"

#include <array>

namespace papyra {

namespace {

// Each rule is one condition on the row count and the selected count; Holds spells out the
// conditions.
enum class Rule { MoreThanOneRow, AnyRow, AnySelected, NotAllSelected, OneSelected };

struct Enabling {
    std::string_view action;
    Rule rule;
};

// The names must match the actions' object names exactly, letter case included, because the lookup
// compares whole strings. A name that is not listed leaves its action always enabled.
constexpr std::array kEnabling{
    Enabling{"Action_SortFormat", Rule::MoreThanOneRow},
    Enabling{"Action_SortFilename", Rule::MoreThanOneRow},
    Enabling{"Action_SortDimensions", Rule::MoreThanOneRow},
    Enabling{"Action_SortGrouping", Rule::MoreThanOneRow},
    Enabling{"Action_SortColors", Rule::MoreThanOneRow},
    Enabling{"Action_SortInscription", Rule::MoreThanOneRow},
    Enabling{"Action_SortDisplay", Rule::MoreThanOneRow},
    Enabling{"Action_SortPath", Rule::MoreThanOneRow},
    Enabling{"Action_SortReverse", Rule::MoreThanOneRow},
    Enabling{"Action_EmptyLibrary", Rule::AnyRow},
    Enabling{"Action_InvertSelection", Rule::AnyRow},
    Enabling{"Action_ShowStatistics", Rule::AnyRow},
    Enabling{"Action_UpdateLibrary", Rule::AnyRow},
    Enabling{"Action_SaveLibraryFile", Rule::AnyRow},
    Enabling{"Action_RemoveSelected", Rule::AnySelected},
    Enabling{"Action_DeselectAll", Rule::AnySelected},
    Enabling{"Action_CopyFilesTo", Rule::AnySelected},
    Enabling{"Action_MoveFilesTo", Rule::AnySelected},
    Enabling{"Action_DeleteFiles", Rule::AnySelected},
    Enabling{"Action_RemoveUnselected", Rule::NotAllSelected},
    Enabling{"Action_SelectAll", Rule::NotAllSelected},
    Enabling{"Action_CustomizeEntry", Rule::OneSelected},
    Enabling{"Action_SetWallpaper", Rule::OneSelected},
    Enabling{"Action_ShellOpen", Rule::OneSelected},
    Enabling{"Action_ShellEdit", Rule::OneSelected},
    Enabling{"Action_RenameFile", Rule::OneSelected},
};

// Worked cases: NotAllSelected with n = 0 and s = 0 gives false, so Select all stays off on an
// empty list. With n = 3 and s = 2 it gives true. MoreThanOneRow with n = 1 gives false, so
// sorting a single row is off.
bool Holds(Rule rule, std::size_t n, std::size_t s) {
    switch (rule) {
        case Rule::MoreThanOneRow:
            return n > 1;
        case Rule::AnyRow:
            return n > 0;
        case Rule::AnySelected:
            return s > 0;
        case Rule::NotAllSelected:
            return s < n;
        case Rule::OneSelected:
            return s == 1;
    }
    return true;
}

}  // namespace

// The scan is linear and stops at the first matching name. If a name were listed twice, only its
// first rule would count.
bool ActionEnabled(std::string_view name, std::size_t n, std::size_t s) {
    for (const Enabling& enabling : kEnabling) {
        if (enabling.action == name) return Holds(enabling.rule, n, s);
    }
    return true;
}

}  // namespace papyra
