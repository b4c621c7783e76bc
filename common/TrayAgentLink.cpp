/*
 * Reaches traytool through PeerMessenger by its window title; the send's result is ignored.
 */
#include "common/TrayAgentLink.h"

#include "platform/MessageNumbers.h"

namespace papyra {

void NotifyTrayAgent(PeerMessenger& peers, SuiteMessage message) {
    (void)peers.sendMessage(kFlicksetTitle, message, 0, 0);
}

bool TrayAgentRunning(PeerMessenger& peers) {
    return peers.findWindow(kFlicksetTitle);
}

}  // namespace papyra
