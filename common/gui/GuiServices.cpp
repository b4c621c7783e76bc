/*
 * Shows catalogue messages through ShowMessageOf and ShowCatalogueBox. MakePlatformServices puts
 * this presenter in place of the messages service of the system set.
 */
#include "common/gui/GuiServices.h"

#include "common/gui/ShowMessageOf.h"

namespace papyra {

int BoxMessagePresenter::showMessage(int code, const std::string& argument) {
    return ShowMessageOf(code, argument);
}

int BoxMessagePresenter::showBox(const CatalogueMessage& box) {
    return ShowCatalogueBox(box);
}

PlatformServices MakePlatformServices() {
    PlatformServices services = MakeSystemServices();
    services.messages = std::make_unique<BoxMessagePresenter>();
    return services;
}

}  // namespace papyra
