// The suite's small files read through one guarded reader: something other
// than a regular file within the size cap in a file's place gives the same
// fallback as a missing file, at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/Settings.h"
#include "common/Tips.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "traytool/IndexFile.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

// Runs `read` in a child process and returns what it printed. A child that
// has not answered within a minute is killed and the test fails, so that a
// reader stuck on a FIFO fails here instead of stalling CI.
std::string OutcomeUnderWatchdog(const std::function<std::string()>& read) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string out;
        try {
            out = read();
        } catch (const std::exception& e) {
            out = std::string("threw: ") + e.what();
        }
        const char* p = out.data();
        std::size_t left = out.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    pollfd pfd{fds[0], POLLIN, 0};
    bool hung = false;
    for (;;) {
        const int ready = ::poll(&pfd, 1, 60'000);
        if (ready == 0) {
            hung = true;
            break;
        }
        if (ready < 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (hung) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (hung) return "hung";
    return out;
}

enum class InPlace { RegularFile, Fifo, Folder, Oversized };

struct Reader {
    const char* name;
    // Writes a good file that `read` finds a value in.
    std::function<void(const std::string& path)> writeGood;
    std::function<std::string(const std::string& path)> read;
    std::string good;
    std::string fallback;
};

void Replace(const std::string& path, InPlace kind) {
    switch (kind) {
        case InPlace::RegularFile:
            return;
        case InPlace::Fifo:
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            return;
        case InPlace::Folder:
            fs::remove(path);
            fs::create_directory(path);
            return;
        case InPlace::Oversized:
            // The good content stays at the start; the rest is a sparse tail.
            fs::resize_file(path, kMaxSmallFileBytes + 1);
            return;
    }
}

std::vector<Reader> Readers(const std::string& dir) {
    TSettingsData changed;
    changed.TipIndex = 7;
    return {
        {"Data.cfg", [changed](const std::string& p) { SaveSettings(changed, p); },
         [](const std::string& p) {
             TSettingsData s;
             try {
                 LoadSettings(s, p);
             } catch (const PapyraError&) {
                 return std::string("defaults");
             }
             return "tip " + std::to_string(s.TipIndex);
         },
         "tip 7", "defaults"},
        {"Index.cfg", [](const std::string& p) { WriteIndexFile(p, 5); },
         [](const std::string& p) { return std::to_string(ReadIndexFile(p)); }, "5", "-1"},
        {"registry.ini",
         [dir](const std::string&) { Registry(dir).writeString("Papyra", "Name", "value"); },
         [dir](const std::string&) {
             return Registry(dir).readString("Papyra", "Name").value_or("missing");
         },
         "value", "missing"},
        {"Tips.cfg",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << "Title#Text\r\n"; },
         [](const std::string& p) { return LoadTipLines(p).front(); }, "Title#Text", kFallbackTip},
    };
}

TEST(SmallFileReaders, OnlyRegularFilesWithinTheCapAreRead) {
    const struct {
        InPlace kind;
        const char* name;
    } kinds[] = {{InPlace::RegularFile, "regular file"},
                 {InPlace::Fifo, "FIFO"},
                 {InPlace::Folder, "folder"},
                 {InPlace::Oversized, "oversized file"}};
    for (const auto& kind : kinds) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string home = dir.path().toStdString();
        for (const Reader& reader : Readers(home)) {
            // The registry keeps its own place under the folder it is given.
            const std::string path = reader.name == std::string("registry.ini")
                                         ? Registry(home).filePath()
                                         : home + "/" + reader.name;
            reader.writeGood(path);
            Replace(path, kind.kind);
            const std::string expected =
                kind.kind == InPlace::RegularFile ? reader.good : reader.fallback;
            EXPECT_EQ(OutcomeUnderWatchdog([&] { return reader.read(path); }), expected)
                << reader.name << " replaced by: " << kind.name;
        }
    }
}

TEST(SmallFileReaders, TheReaderSaysWhyItRefused) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/f";
    std::string problem;
    EXPECT_FALSE(ReadRegularFile(path, 8, &problem));
    EXPECT_EQ(problem, "Cannot open " + path + ": No such file or directory");
    std::ofstream(path, std::ios::binary) << "123456789";
    EXPECT_FALSE(ReadRegularFile(path, 8, &problem));
    EXPECT_EQ(problem, "Cannot read " + path + ": larger than 8 bytes");
    EXPECT_EQ(ReadRegularFile(path, 9), "123456789");
    EXPECT_FALSE(ReadRegularFile("/dev/zero", 8, &problem));
    EXPECT_EQ(problem, "Cannot read /dev/zero: not a regular file");
}

}  // namespace
}  // namespace papyra
