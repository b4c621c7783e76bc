#pragma once

#include <string>

#include "common/MessageCodes.h"

namespace papyra {

enum class MessageIcon { Error, Question, Warning, Information };
enum class MessageButtons { Ok, YesNo };

// One message box: of the suite's numbered catalogue (common/gui/MessageCatalogue.h)
// or of a program's own. "\r" in the text is a line break.
struct CatalogueMessage {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::Error;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = kIdOk;
    bool beep = false;  // the system's beep before the box shows
    friend bool operator==(const CatalogueMessage&, const CatalogueMessage&) = default;
};

// Shows message boxes and returns the button pressed: kIdOk, kIdYes or kIdNo.
// Each program builds one and hands it to the logic that shows boxes.
class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;

    // The catalogue's box of `code` (codes in common/MessageCodes.h); 0 and
    // nothing shown for a code not in the catalogue.
    virtual int showMessage(int code, const std::string& argument = {}) = 0;
    // A box of a program's own catalogue.
    virtual int showBox(const CatalogueMessage& box) = 0;
};

}  // namespace papyra
