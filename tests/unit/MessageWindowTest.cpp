#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/TrayAgentLink.h"
#include "common/services/SystemServices.h"
#include "platform/Error.h"
#include "platform/LocalSocket.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"
#include "platform/MessageWindow.h"
#include "platform/SingleInstance.h"

namespace papyra {
namespace {

// Numbers on the wire. The window carries any number; the last three mean
// nothing to any program of the suite.
constexpr std::uint32_t kReloadSettings = WireNumber(SuiteMessage::WM_RELOADSETTINGS);
constexpr std::uint32_t kReloadLibrary = WireNumber(SuiteMessage::WM_RELOADLIBRARY);
constexpr std::uint32_t kSettingChange = WireNumber(SuiteMessage::WM_WININICHANGE);
constexpr std::uint32_t kNumber1184 = 1184;
constexpr std::uint32_t kNumber1195 = 1195;
constexpr std::uint32_t kNumber1208 = 1208;

struct Received {
    std::uint32_t message;
    std::int64_t wParam;
    std::int64_t lParam;
};

class MessageWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_message_window";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(mRuntime.isValid());
        ::setenv("XDG_RUNTIME_DIR", mRuntime.path().toLocal8Bit().constData(), 1);
    }

    std::unique_ptr<MessageWindow> OpenWindow(const std::string& title, std::vector<Received>& log,
                                              uid_t allowed = ::geteuid()) {
        std::optional<SingleInstance> claim = SingleInstance::Claim(title);
        if (!claim) return nullptr;
        return std::make_unique<MessageWindow>(
            std::move(*claim),
            [&log](std::uint32_t message, std::int64_t w, std::int64_t l) {
                log.push_back({message, w, l});
                return w + l;
            },
            allowed);
    }

    // Runs the event loop of this thread while `work` runs on another one.
    template <typename Work>
    void RunBeside(Work work) {
        std::atomic<bool> done = false;
        std::thread sender([&] {
            work();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(done.load()) << "sender still waiting";
        sender.join();
    }

    // Leaves a socket file at path as a crashed program would: bound, never unlinked.
    static void LeaveStaleSocket(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(fd, 1), 0);
        ::close(fd);
        ASSERT_TRUE(std::filesystem::exists(path));
    }

    QTemporaryDir mRuntime;
    SystemPeerMessenger mPeers;
};

TEST_F(MessageWindowTest, SendWaitsForTheHandlerAndPostArrivesLater) {
    std::vector<Received> log;
    std::atomic<bool> handled = false;
    std::optional<SingleInstance> claim = SingleInstance::Claim(kFlicksetTitle);
    ASSERT_TRUE(claim);
    MessageWindow window(std::move(*claim),
                         [&](std::uint32_t message, std::int64_t w, std::int64_t l) {
                             log.push_back({message, w, l});
                             handled = true;
                             return std::int64_t{-7} * w;
                         });
    EXPECT_EQ(window.socketPath(),
              mRuntime.path().toStdString() + "/papyra/Papyra%201.1%20Flickset.sock");

    std::optional<std::int64_t> result;
    bool handledWhenReturned = false;
    bool posted = false;
    RunBeside([&] {
        result = SendWindowMessage(kFlicksetTitle, kReloadLibrary, 6, -1);
        handledWhenReturned = handled;
        posted = PostWindowMessage(kFlicksetTitle, kNumber1195, 1, 2);
    });
    EXPECT_EQ(result, -42);
    EXPECT_TRUE(handledWhenReturned);
    EXPECT_TRUE(posted);
    while (log.size() < 2) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(log[0].message, kReloadLibrary);
    EXPECT_EQ(log[0].wParam, 6);
    EXPECT_EQ(log[0].lParam, -1);
    EXPECT_EQ(log[1].message, kNumber1195);
}

TEST_F(MessageWindowTest, NotifyTrayAgentReachesTheAgentAndIsQuietWithoutIt) {
    NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADSETTINGS);  // nobody runs: returns at once
    EXPECT_FALSE(TrayAgentRunning(mPeers));
    EXPECT_FALSE(SendWindowMessage(kFlicksetTitle, kReloadSettings));
    EXPECT_FALSE(PostWindowMessage(kFlicksetTitle, kReloadSettings));

    std::vector<Received> log;
    auto window = OpenWindow(kFlicksetTitle, log);
    ASSERT_TRUE(window);
    bool running = false;
    RunBeside([&] {
        running = TrayAgentRunning(mPeers);
        NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADSETTINGS);
    });
    EXPECT_TRUE(running);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, kReloadSettings);
    EXPECT_EQ(log[0].wParam, 0);
    EXPECT_EQ(log[0].lParam, 0);

    // Closing the window ends it for the others at once.
    window.reset();
    EXPECT_FALSE(TrayAgentRunning(mPeers));
}

TEST_F(MessageWindowTest, SocketLeftByACrashIsNoWindowAndIsReplaced) {
    const std::string path = MessageSocketFolder() + SocketNameForTitle(kHubwiseTitle);
    LeaveStaleSocket(path);
    EXPECT_FALSE(FindMessageWindow(kHubwiseTitle));
    EXPECT_FALSE(SendWindowMessage(kHubwiseTitle, kNumber1184));

    std::vector<Received> log;
    auto window = OpenWindow(kHubwiseTitle, log);
    ASSERT_TRUE(window);
    std::optional<std::int64_t> result;
    RunBeside([&] { result = SendWindowMessage(kHubwiseTitle, kNumber1184, 2, 3); });
    EXPECT_EQ(result, 5);
    ASSERT_EQ(log.size(), 1u);
}

TEST_F(MessageWindowTest, OnlyOneProcessClaimsATitle) {
    std::optional<SingleInstance> first = SingleInstance::Claim("Papyra test title");
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Claim("Papyra test title"));
    EXPECT_TRUE(SingleInstance::Claim("Papyra other title"));

    // Another process sees the claim too; once given up, a new claim wins.
    const auto claimInChild = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(SingleInstance::Claim("Papyra test title") ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(claimInChild());
    first.reset();
    EXPECT_TRUE(claimInChild());
    EXPECT_TRUE(SingleInstance::Claim("Papyra test title"));
}

TEST_F(MessageWindowTest, PeersOfAnotherUserAndMalformedFramesAreNotHeard) {
    std::vector<Received> log;
    // A window that only hears another user hears nobody here.
    auto foreign = OpenWindow("Papyra foreign", log, ::geteuid() + 1);
    ASSERT_TRUE(foreign);
    std::optional<std::int64_t> result = 1;
    RunBeside([&] { result = SendWindowMessage("Papyra foreign", kReloadSettings, 1, 1); });
    EXPECT_FALSE(result);

    auto window = OpenWindow("Papyra strict", log);
    ASSERT_TRUE(window);
    bool closedWithoutAnswer = false;
    RunBeside([&] {
        const int fd = ConnectToSocket(window->socketPath());
        std::uint8_t junk[kFrameSize];
        std::memset(junk, 0x5A, sizeof(junk));
        std::uint8_t answer[kAnswerSize];
        closedWithoutAnswer =
            fd >= 0 && WriteAll(fd, junk, sizeof(junk)) && !ReadAll(fd, answer, sizeof(answer));
        ::close(fd);
    });
    EXPECT_TRUE(closedWithoutAnswer);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageWindowTest, BroadcastReachesEverySuiteWindowIncludingOurOwn) {
    std::vector<Received> hubLog, trayLog;
    auto hub = OpenWindow(kHubwiseTitle, hubLog);
    auto tray = OpenWindow(kFlicksetTitle, trayLog);
    ASSERT_TRUE(hub && tray);
    LeaveStaleSocket(MessageSocketFolder() + SocketNameForTitle("Papyra crashed"));

    // From the windows' own thread the send must not wait for itself.
    BroadcastSuiteMessage(kSettingChange);
    EXPECT_EQ(SendWindowMessage(kHubwiseTitle, kNumber1184, 4, 4), 8);
    RunBeside([] { BroadcastSuiteMessage(kSettingChange, 0, 1); });

    ASSERT_EQ(hubLog.size(), 3u);
    ASSERT_EQ(trayLog.size(), 2u);
    EXPECT_EQ(trayLog[0].message, kSettingChange);
    EXPECT_EQ(trayLog[1].lParam, 1);
    EXPECT_EQ(hubLog[1].message, kNumber1184);
}

TEST_F(MessageWindowTest, TwoWindowsSendingToEachOtherDoNotWaitForever) {
    std::vector<Received> log;
    auto a = OpenWindow("Papyra A", log);
    ASSERT_TRUE(a);
    // Window B lives on a second thread; its handler sends on to A, whose
    // thread is meanwhile blocked in its own send to B.
    std::atomic<bool> ready = false, stop = false;
    std::thread other([&] {
        QEventLoop loop;
        std::optional<SingleInstance> claim = SingleInstance::Claim("Papyra B");
        MessageWindow b(std::move(*claim), [](std::uint32_t message, std::int64_t, std::int64_t) {
            return SendWindowMessage("Papyra A", message + 1, 5, 6).value_or(-1);
        });
        ready = true;
        while (!stop) loop.processEvents(QEventLoop::AllEvents, 20);
    });
    while (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::atomic<bool> answered = false;
    std::thread watchdog([&] {
        for (int i = 0; i < 400 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!answered) {
            std::fprintf(stderr, "the two senders wait for each other\n");
            std::abort();
        }
    });
    const std::optional<std::int64_t> result = SendWindowMessage("Papyra B", 100);
    answered = true;
    watchdog.join();
    stop = true;
    other.join();
    EXPECT_EQ(result, 11);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, 101u);
}

TEST_F(MessageWindowTest, SocketFolderIsPrivate) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(mRuntime.path().toStdString()) / "papyra";
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(MessageSocketFolder(), folder.string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link planted in place of the folder is not followed; nor is another
    // folder chosen, which a later process could resolve differently.
    fs::remove(folder);
    fs::create_directory_symlink("/", folder);
    EXPECT_THROW(MessageSocketFolder(), PapyraError);
    EXPECT_THROW(SingleInstance::Claim("Papyra test title"), PapyraError);
}

TEST_F(MessageWindowTest, ARuntimeFolderThatAppearsLaterKeepsTheClaimInOnePlace) {
    const std::string later = mRuntime.path().toStdString() + "/later/run";
    ::setenv("XDG_RUNTIME_DIR", later.c_str(), 1);
    std::optional<SingleInstance> first = SingleInstance::Claim("Papyra test title");
    ASSERT_TRUE(first);
    // The folder appears (a login manager makes it) before a second start.
    std::filesystem::create_directories(later);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(SingleInstance::Claim("Papyra test title") ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "a second process claimed";
}

// Runs `body` in a child process with a /tmp of its own (a private mount
// namespace; root only) and returns its exit code: 0 when every step held,
// else the number of the step that failed; kNoPrivateTmp when no private /tmp
// can be made here, -1 when the child did not end normally.
constexpr int kNoPrivateTmp = 77;
int RunOnPrivateTmp(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, nullptr) != 0)
            ::_exit(kNoPrivateTmp);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MessageWindowTest, AForeignFolderInTmpNeitherStopsNorDoublesTheClaim) {
    // Without XDG_RUNTIME_DIR, another user makes /tmp/papyra-<uid> first.
    const int outcome = RunOnPrivateTmp([] {
        const std::string shared = "/tmp/papyra-" + std::to_string(::geteuid());
        if (::mkdir(shared.c_str(), 0755) ||
            ::chown(shared.c_str(), ::geteuid() + 1, ::getegid()) != 0)
            return kNoPrivateTmp;
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_STATE_HOME", "/tmp/state", 1);
        try {
            std::optional<SingleInstance> first = SingleInstance::Claim("Papyra test title");
            if (!first) return 1;
            if (first->folder() != "/tmp/state/papyra/run/") return 2;
            if (SingleInstance::Claim("Papyra test title")) return 3;
            // The foreign folder goes; a later start makes its own there and
            // still finds the title taken.
            ::rmdir(shared.c_str());
            if (SingleInstance::Claim("Papyra test title")) return 4;
        } catch (const PapyraError&) {
            return 5;
        }
        return 0;
    });
    ASSERT_GE(outcome, 0) << "the child did not end normally";
    if (outcome == kNoPrivateTmp) GTEST_SKIP() << "no private mount namespace here";
    const char* const outcomes[] = {"",
                                    "no claim at all",
                                    "claim not in the state folder",
                                    "a second claim",
                                    "a second claim after the folder went",
                                    "no usable folder"};
    EXPECT_EQ(outcome, 0) << outcomes[std::min(outcome, 5)];
}

TEST_F(MessageWindowTest, ARuntimeFolderTooLongForASocketFallsBackOrStopsTheStart) {
    const int outcome = RunOnPrivateTmp([] {
        const std::string shared = "/tmp/papyra-" + std::to_string(::geteuid()) + "/";
        // A runtime folder of 150 bytes: its sockets would pass the 108-byte limit.
        const std::string runtime = "/tmp/" + std::string(145, 'r');
        const std::string longState = "/tmp/" + std::string(145, 's');
        std::filesystem::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_STATE_HOME", "/tmp/state", 1);
        try {
            std::optional<SingleInstance> claim = SingleInstance::Claim("Papyra test title");
            if (!claim) return 1;
            if (claim->folder() != shared) return 2;
            const std::string socket = claim->folder() + SocketNameForTitle(kFlicksetTitle);
            if (socket.size() >= sizeof(sockaddr_un::sun_path)) return 3;
            if (std::filesystem::exists(runtime + "/papyra")) return 4;
            // Another process of the same environment finds the same place.
            if (SingleInstance::Claim("Papyra test title")) return 5;
            claim.reset();
            // No usable place: /tmp's belongs to another user, the state
            // folder is too long as well. The start is refused, saying why.
            ::chown(shared.c_str(), ::geteuid() + 1, ::getegid());
            ::setenv("XDG_STATE_HOME", longState.c_str(), 1);
            try {
                (void)SingleInstance::Claim("Papyra test title");
                return 6;
            } catch (const PapyraError& error) {
                if (!std::strstr(error.what(), "too long")) return 7;
            }
        } catch (const PapyraError&) {
            return 8;
        }
        return 0;
    });
    ASSERT_GE(outcome, 0) << "the child did not end normally";
    if (outcome == kNoPrivateTmp) GTEST_SKIP() << "no private mount namespace here";
    const char* const outcomes[] = {"",
                                    "no claim",
                                    "not in the /tmp folder",
                                    "socket path too long",
                                    "the runtime folder was used",
                                    "a second claim",
                                    "started without a reachable place",
                                    "the refusal does not say why",
                                    "no usable folder"};
    EXPECT_EQ(outcome, 0) << outcomes[std::min(outcome, 8)];
}

TEST_F(MessageWindowTest, AStuckWindowIsFoundButFreezesNoSender) {
    std::vector<Received> log;
    auto window = OpenWindow("Papyra stuck", log);
    ASSERT_TRUE(window);
    // This thread runs no event loop meanwhile, as a stopped or busy program.
    std::atomic<bool> done = false;
    int found = 0;
    bool posted = true;
    std::optional<std::int64_t> sent = 1;
    std::thread lookups([&] {
        for (int i = 0; i < 20; ++i) found += FindMessageWindow("Papyra stuck") ? 1 : 0;
        posted = PostWindowMessage("Papyra stuck", kReloadSettings);
        sent = SendWindowMessage("Papyra stuck", kReloadSettings);
        done = true;
    });
    for (int i = 0; i < 200 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) {
        std::fprintf(stderr, "a lookup waits for the stuck window\n");
        std::abort();
    }
    lookups.join();
    EXPECT_EQ(found, 20);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(sent);

    // Running again, the window answers as before once it has worked off the
    // connections left in its backlog; until then a send may be turned away as busy.
    std::optional<std::int64_t> result;
    RunBeside([&] {
        for (int i = 0; i < 200 && !result; ++i) {
            result = SendWindowMessage("Papyra stuck", kReloadLibrary, 2, 3);
            if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ(result, 5);
}

TEST_F(MessageWindowTest, IdleConnectionsNeitherShutOutASendNorStayForever) {
    std::vector<Received> log;
    auto window = OpenWindow("Papyra idle", log);
    ASSERT_TRUE(window);
    std::vector<int> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(ConnectToSocket(window->socketPath()));
        ASSERT_GE(idle.back(), 0);
        QCoreApplication::processEvents();
    }
    std::optional<std::int64_t> result;
    RunBeside([&] { result = SendWindowMessage("Papyra idle", kReloadLibrary, 2, 3); });
    EXPECT_EQ(result, 5);

    // A connection that never delivers its frame is closed after a while.
    const auto allClosed = [&] {
        for (int fd : idle) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) != 0) return false;
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!allClosed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(allClosed());
    for (int fd : idle) ::close(fd);
}

TEST_F(MessageWindowTest, WithoutFreeDescriptorsTheWindowWaitsInsteadOfSpinning) {
#ifdef PAPYRA_SANITIZED
    // The sanitizer runtimes open files of their own to check a call; with
    // every descriptor taken they report a fault that is not there.
    GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
    std::vector<Received> log;
    auto window = OpenWindow("Papyra crowded", log);
    ASSERT_TRUE(window);
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);

    // Every descriptor below a lowered limit in use: accept cannot succeed.
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    rlimit lowered = original;
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::dup(client)) >= 0;) fillers.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, window->socketPath().c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // Half a second of the event loop: the queued connection must not wake
    // it again and again, at most at the window's pace of retrying.
    QTimer halfSecond;
    halfSecond.setSingleShot(true);
    halfSecond.start(500);
    int wakeups = 0;
    while (halfSecond.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++wakeups;
    }

    for (int fd : fillers) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);
    EXPECT_LT(wakeups, 100);

    // With descriptors back, the waiting sender is served.
    bool answered = false;
    RunBeside([&] {
        const auto frame = EncodeFrame({FrameKind::Send, kReloadSettings, 4, 5});
        std::uint8_t answer[kAnswerSize];
        answered = WriteAll(client, frame.data(), frame.size()) &&
                   ReadAll(client, answer, sizeof(answer)) && answer[0] == 9;
    });
    EXPECT_TRUE(answered);
    ::close(client);
}

TEST_F(MessageWindowTest, ALockOrSocketPathThatIsAFolderNeverAllowsASecondClaim) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(MessageSocketFolder());
    // A folder in place of the lock: nobody can claim, so nobody runs twice.
    fs::create_directory(folder / LockNameForTitle("Papyra locked"));
    EXPECT_THROW(SingleInstance::Claim("Papyra locked"), PapyraError);

    // A folder in place of the socket: the window cannot listen, yet keeps the claim.
    fs::create_directories(folder / SocketNameForTitle("Papyra deaf") / "something");
    std::vector<Received> log;
    auto window = OpenWindow("Papyra deaf", log);
    ASSERT_TRUE(window);
    EXPECT_FALSE(FindMessageWindow("Papyra deaf"));
    EXPECT_FALSE(SingleInstance::Claim("Papyra deaf"));
}

TEST(MessageFrameTest, FramesRoundTripAndNamesFitASocketAddress) {
    const MessageFrame frame{FrameKind::Post, kNumber1208, -1, INT64_MIN};
    EXPECT_EQ(DecodeFrame(EncodeFrame(frame).data()), frame);
    auto bytes = EncodeFrame(frame);
    bytes[4] = 9;  // unknown kind
    EXPECT_FALSE(DecodeFrame(bytes.data()));

    EXPECT_EQ(SocketNameForTitle("a/b"), "a%2Fb.sock");
    const std::string longName = SocketNameForTitle(std::string(300, 'x'));
    EXPECT_LT(longName.size(), 50u);
    EXPECT_NE(longName, SocketNameForTitle(std::string(301, 'x')));
    EXPECT_NE(SocketNameForTitle(".."), "...sock");
}

}  // namespace
}  // namespace papyra
