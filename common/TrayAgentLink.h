#pragma once

#include "common/services/PeerMessenger.h"

namespace papyra {

// Tells a running traytool that a shared file changed: sends the message
// (WM_RELOADSETTINGS or WM_RELOADLIBRARY) to the window titled
// "Papyra 1.1 Flickset" and returns when its handler has finished. Does
// nothing when traytool is not running.
void NotifyTrayAgent(PeerMessenger& peers, SuiteMessage message);

// True when traytool's window runs.
bool TrayAgentRunning(PeerMessenger& peers);

}  // namespace papyra
