/*
 * A minimal X session manager that serves one client. The constructor registers with SMlib and
 * opens the ICE listeners. Their network ids become the SESSION_MANAGER address, or the address
 * stays empty if either step fails. Nothing runs in the background: every wait goes through
 * runUntil, which polls the sockets, accepts the first connection and dispatches its messages.
 * NewClient connects those messages to the flags and the restart hint that the test reads.
 * saveAtLogOut needs a client that has already connected, so waitForClient comes first.
 */
#include "FakeSessionManager.h"

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace papyra {

namespace {

// Host-based authentication that accepts any host; it serves both SmsInitialize and each listener,
// so a local client connects without auth cookies.
Bool AcceptAnyHost(char*) {
    return True;
}

}  // namespace

FakeSessionManager::FakeSessionManager() {
    // The library writes without MSG_NOSIGNAL, and its own handlers end the
    // process on a broken connection.
    std::signal(SIGPIPE, SIG_IGN);
    // The default ICE handlers would end the test process when the client disconnects, so both are
    // replaced with handlers that do nothing.
    IceSetIOErrorHandler([](IceConn) {});
    IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
    char error[256] = "";
    // NewClient receives `this` as its data pointer, so the object must stay at this address while
    // the manager runs; copying is deleted for this reason.
    if (!SmsInitialize("papyra-test", "1.0", &FakeSessionManager::NewClient, this, AcceptAnyHost,
                       sizeof(error), error))
        return;
    if (!IceListenForConnections(&mListenCount, &mListeners, sizeof(error), error)) return;
    // The listeners also need the permissive host check, or a client with no matching authority
    // entry is turned away.
    for (int i = 0; i < mListenCount; ++i) IceSetHostBasedAuthProc(mListeners[i], AcceptAnyHost);
    char* ids = IceComposeNetworkIdList(mListenCount, mListeners);
    mAddress = ids ? ids : "";
    std::free(ids);
}

FakeSessionManager::~FakeSessionManager() {
    if (mClient) SmsCleanUp(mClient);
    if (mIce) IceCloseConnection(mIce);
    if (mListeners) IceFreeListenObjs(mListenCount, mListeners);
}

Status FakeSessionManager::NewClient(SmsConn connection, SmPointer data, unsigned long* mask,
                                     SmsCallbacks* callbacks, char**) {
    // Only the latest client is remembered; this manager assumes a single client.
    auto* self = static_cast<FakeSessionManager*>(data);
    self->mClient = connection;
    std::memset(callbacks, 0, sizeof(*callbacks));
    // Registration replies with a freshly generated client id; mRegistered is what waitForClient
    // waits for.
    callbacks->register_client.callback = [](SmsConn client, SmPointer manager, char*) -> Status {
        static_cast<FakeSessionManager*>(manager)->mRegistered = true;
        char* id = SmsGenerateClientID(client);
        return SmsRegisterClientReply(client, id);
    };
    callbacks->register_client.manager_data = self;
    // The client's answer to a SaveYourself; saveAtLogOut clears mSaveDone first and then waits
    // for this.
    callbacks->save_yourself_done.callback = [](SmsConn, SmPointer manager, Bool) {
        static_cast<FakeSessionManager*>(manager)->mSaveDone = true;
    };
    callbacks->save_yourself_done.manager_data = self;
    callbacks->set_properties.callback = [](SmsConn, SmPointer manager, int count,
                                            SmProp** properties) {
        for (int i = 0; i < count; ++i) {
            // Only a restart-style property with a single non-empty value counts; its first byte
            // is the hint. A later property of the same name replaces an earlier one.
            if (std::strcmp(properties[i]->name, SmRestartStyleHint) == 0 &&
                properties[i]->num_vals == 1 && properties[i]->vals[0].length >= 1) {
                static_cast<FakeSessionManager*>(manager)->mRestartHint =
                    static_cast<unsigned char*>(properties[i]->vals[0].value)[0];
            }
            // SMlib passes ownership of the properties to this callback, so each property and the
            // array itself are freed here, whether or not the property was used.
            SmFreeProperty(properties[i]);
        }
        std::free(properties);
    };
    callbacks->set_properties.manager_data = self;
    // The rest answer nothing; the client only asks for them in other cases.
    callbacks->interact_request.callback = [](SmsConn, SmPointer, int) {};
    callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {
    };
    callbacks->save_yourself_phase2_request.callback = [](SmsConn, SmPointer) {};
    // These callbacks own their string arguments too, so they free them even though they ignore
    // the message.
    callbacks->close_connection.callback = [](SmsConn, SmPointer, int count, char** reasons) {
        SmFreeReasons(count, reasons);
    };
    callbacks->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
        for (int i = 0; i < count; ++i) std::free(names[i]);
        std::free(names);
    };
    // Replies with an empty property list, so a client that asks gets an answer and does not wait.
    callbacks->get_properties.callback = [](SmsConn client, SmPointer) {
        SmsReturnProperties(client, 0, nullptr);
    };
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    // Nonzero status accepts the client.
    return 1;
}

void FakeSessionManager::acceptAndProcess(int waitMs) {
    std::vector<pollfd> watched;
    for (int i = 0; i < mListenCount; ++i)
        watched.push_back({IceGetListenConnectionNumber(mListeners[i]), POLLIN, 0});
    if (mIce) watched.push_back({IceConnectionNumber(mIce), POLLIN, 0});
    // A timeout or a poll error returns without work; runUntil then checks its deadline and calls
    // again.
    if (::poll(watched.data(), watched.size(), waitMs) <= 0) return;
    for (int i = 0; i < mListenCount; ++i) {
        // Once a connection exists, further connections are not accepted and stay pending on the
        // listener.
        if ((watched[static_cast<std::size_t>(i)].revents & POLLIN) == 0 || mIce) continue;
        IceAcceptStatus status;
        mIce = IceAcceptConnection(mListeners[i], &status);
    }
    if (mIce) {
        // An I/O error means the client has gone; dropping mIce lets a later connection be
        // accepted.
        if (IceProcessMessages(mIce, nullptr, nullptr) == IceProcessMessagesIOError) {
            IceCloseConnection(mIce);
            mIce = nullptr;
        }
    }
}

bool FakeSessionManager::runUntil(bool (*done)(const FakeSessionManager&), int guardMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    // The condition is tested before the first wait, so a condition that already holds returns
    // true at once.
    while (!done(*this)) {
        if (std::chrono::steady_clock::now() > end) return false;
        acceptAndProcess(50);
    }
    return true;
}

bool FakeSessionManager::waitForClient(int guardMs) {
    return runUntil([](const FakeSessionManager& m) { return m.mRegistered; }, guardMs);
}

bool FakeSessionManager::saveAtLogOut(int guardMs) {
    if (!mClient) return false;
    mSaveDone = false;
    // Global save, shutdown True and no interaction, as at a log-out. The client answers with
    // SaveYourselfDone.
    SmsSaveYourself(mClient, SmSaveBoth, True, SmInteractStyleNone, False);
    return runUntil([](const FakeSessionManager& m) { return m.mSaveDone; }, guardMs);
}

void FakeSessionManager::die() {
    if (mClient) SmsDie(mClient);
    // Flushes now, because no further message processing follows to send the Die.
    if (mIce) IceFlush(mIce);
}

}  // namespace papyra
