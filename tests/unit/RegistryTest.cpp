/*
 * Exercises the ini-backed Registry under a fresh QTemporaryDir home. Values written through one
 * handle must be read back by another opened later, and names match without regard to case. One
 * key is diverted to autostart desktop entries, and failed writes raise PapyraError. A separate
 * case checks that desktop Exec quoting round-trips.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Error.h"
#include "platform/Registry.h"
#include "tests/TestFiles.h"

namespace papyra {
namespace {

class RegistryTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Initialised from dir, so dir must stay declared before it; each test gets its own folder,
    // removed with the fixture.
    std::string home = dir.path().toStdString();
};

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndDataSurvivesReopening) {
    Registry registry(home);
    EXPECT_FALSE(registry.keyExists(kDesktopKey));
    registry.writeString("Control Panel\\Desktop", "Wallpaper", "/pics/a b=c.bmp");
    registry.writeString(kDesktopKey, "WALLPAPER", "/pics/second.bmp");
    // Brackets, an equals sign, a newline and a trailing backslash must survive the file's
    // encoding and come back unchanged.
    registry.writeString(kDesktopKey, "[odd]=name", "line one\nline two\\");

    const Registry reopened(home);
    EXPECT_TRUE(reopened.keyExists("CONTROL PANEL\\DESKTOP"));
    EXPECT_TRUE(reopened.keyExists("control panel"));  // parent of a key with values
    EXPECT_EQ(reopened.readString(kDesktopKey, "wallpaper"), "/pics/second.bmp");
    EXPECT_EQ(reopened.readString(kDesktopKey, "[ODD]=NAME"), "line one\nline two\\");
    EXPECT_EQ(reopened.readString(kDesktopKey, "Missing"), std::nullopt);
    EXPECT_EQ(reopened.readString("Other\\Key", "Wallpaper"), std::nullopt);
    // One value per name: the second write replaced the first.
    const std::string text = ReadBytes(reopened.filePath());
    // Searched in the raw file, so a stale line left behind would be caught even if reads returned
    // the newer value.
    EXPECT_EQ(text.find("a b=c"), std::string::npos);
    EXPECT_EQ(reopened.filePath(), home + "/papyra/registry.ini");
}

TEST_F(RegistryTest, DeleteValueAndCreateKey) {
    Registry registry(home);
    EXPECT_TRUE(registry.createKey(kWindowMetricsKey));
    EXPECT_TRUE(registry.keyExists(kWindowMetricsKey));
    registry.writeString(kWindowMetricsKey, "Shell Icon Size", "32");
    registry.writeString(kWindowMetricsKey, "Other", "1");
    EXPECT_TRUE(registry.deleteValue(kWindowMetricsKey, "shell icon size"));
    // A second delete of the same name reports false, so the result tells whether anything was
    // removed.
    EXPECT_FALSE(registry.deleteValue(kWindowMetricsKey, "shell icon size"));
    EXPECT_EQ(registry.readString(kWindowMetricsKey, "Shell Icon Size"), std::nullopt);
    EXPECT_EQ(registry.readString(kWindowMetricsKey, "Other"), "1");
}

TEST_F(RegistryTest, UnwritableStoreRaisesTheValueNamedError) {
    // A plain file where the configuration folder should be.
    const std::string blocked = home + "/blocked";
    std::ofstream(blocked) << "x";
    Registry registry(blocked);
    // createKey reports failure by returning false, while writeString throws with the value's name
    // in the message.
    EXPECT_FALSE(registry.createKey(kWindowMetricsKey));
    try {
        registry.writeString(kWindowMetricsKey, "Shell Icon Size", "32");
        FAIL() << "write did not raise";
    } catch (const PapyraError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'Shell Icon Size'");
    }
}

TEST_F(RegistryTest, RunKeyIsAnAutostartEntry) {
    Registry registry(home);
    const std::string program = "/opt/my \"apps\"/100%/$bin\\traytool";
    // This key, given in lower case, goes to a desktop entry under home/autostart named after the
    // value, instead of the registry file.
    registry.writeString("software\\microsoft\\windows\\currentversion\\run", "Papyra", program);

    const std::string file = home + "/autostart/Papyra.desktop";
    const std::string entry = ReadBytes(file);
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
    // Quoted for Exec, then escaped as a desktop-entry string.
    EXPECT_NE(entry.find("Exec=\"/opt/my \\\\\"apps\\\\\"/100%%/\\\\$bin\\\\\\\\traytool\"\n"),
              std::string::npos)
        << entry;
    // From the expected line: the backslash before traytool becomes two for Exec and four in the
    // file, the $ gains one backslash and then two, and % becomes %%. Reading back must undo both
    // steps to give the original path.
    EXPECT_EQ(registry.readString(kRunKey, "Papyra"), program);
    // Nothing of it lands in the registry file.
    EXPECT_FALSE(std::filesystem::exists(registry.filePath()));

    EXPECT_TRUE(registry.deleteValue(kRunKey, "Papyra"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(registry.readString(kRunKey, "Papyra"), std::nullopt);
    // A value name with .. is refused, since the value name gives the desktop file its name.
    EXPECT_THROW(registry.writeString(kRunKey, "../escape", program), PapyraError);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoValue) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t)
        writers.emplace_back([&, t] {
            Registry registry(home);  // each its own handle, as separate programs
            for (int i = 0; i < 15; ++i)
                registry.writeString(kDesktopKey, "v" + std::to_string(t) + "_" + std::to_string(i),
                                     std::to_string(i));
        });
    // All 90 values (6 writers × 15) must be present afterwards: no writer's save may drop lines
    // another writer added.
    for (std::thread& writer : writers) writer.join();
    const Registry registry(home);
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(
                registry.readString(kDesktopKey, "v" + std::to_string(t) + "_" + std::to_string(i)),
                std::to_string(i));
}

TEST(DesktopExecQuoting, RoundTripsPlainAndOddPaths) {
    for (const std::string path : {"/usr/bin/traytool", "/a b/c", "/x/\"q\"/`$%\\", "/p%%"})
        EXPECT_EQ(UnquoteDesktopExec(QuoteDesktopExec(path)), path) << path;
    // An Exec line that is not quoted yields only its first word, the program without its
    // arguments.
    EXPECT_EQ(UnquoteDesktopExec("/usr/bin/prog --arg"), "/usr/bin/prog");
}

}  // namespace
}  // namespace papyra
