#pragma once

#include "common/services/PlatformServices.h"

namespace papyra {

// The catalogue's boxes as ShowMessageOf shows them: application-modal.
class BoxMessagePresenter final : public MessagePresenter {
  public:
    int showMessage(int code, const std::string& argument = {}) override;
    int showBox(const CatalogueMessage& box) override;
};

// The real services of a program with windows: MakeSystemServices plus the
// message boxes. Tests make theirs with MakeFakeServices (papyra_fakes).
PlatformServices MakePlatformServices();

}  // namespace papyra
