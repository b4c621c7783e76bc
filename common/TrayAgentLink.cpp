#include "common/TrayAgentLink.h"

#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"

namespace papyra {

void NotifyTrayAgent(std::uint32_t message) {
    (void)SendWindowMessage(kFlicksetTitle, message, 0, 0);
}

bool TrayAgentRunning() {
    return FindMessageWindow(kFlicksetTitle);
}

}  // namespace papyra
