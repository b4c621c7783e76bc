#include "common/TrayAgentLink.h"

#include "common/services/SystemServices.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"

namespace papyra {

void NotifyTrayAgent(SuiteMessage message) {
    SystemPeerMessenger peers;
    NotifyTrayAgent(peers, message);
}

void NotifyTrayAgent(PeerMessenger& peers, SuiteMessage message) {
    (void)peers.sendMessage(kFlicksetTitle, message, 0, 0);
}

bool TrayAgentRunning() {
    return FindMessageWindow(kFlicksetTitle);
}

bool TrayAgentRunning(PeerMessenger& peers) {
    return peers.findWindow(kFlicksetTitle);
}

}  // namespace papyra
