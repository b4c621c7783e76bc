/*
 * Tests how an image editor is found for a file. ExpandDesktopExec turns a desktop entry's Exec
 * value and its fields into a list of words, and FindImageEditor picks an installed editor from
 * desktop entries and mimeapps.list files. The fixture builds a private home, system, config and
 * bin tree in a QTemporaryDir, points the XDG variables and PATH at it, and restores the saved
 * values when the test ends. The expected results show that entries flagged as viewers or
 * vector-only, and entries whose Exec takes no file, are never chosen.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ImageEditor.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// From the cases: %f, %F, %u and %U each become the file as one word, even with spaces in it;
// double quotes group a word, and a backslash escapes the next character inside them. %i gives
// "--icon" and the icon only when there is an icon, %c gives the name and %k the entry's path, %%
// gives "%", and %d and %m are dropped. An Exec with no file code, a quote left open, or an empty
// value gives nullopt.
TEST(DesktopExecTest, ValuesSplitAsQuotedAndFieldCodesExpand) {
    const std::string file = "/p/my pic.jpg";
    // Field order, as the expansions show: file, name (%c), icon (%i), desktop entry path (%k).
    const DesktopExecFields fields{file, "Paint", "paint-icon", "/apps/paint.desktop"};
    const DesktopExecFields noIcon{file, "Paint", "", "/apps/paint.desktop"};
    struct Case {
        const char* exec;
        DesktopExecFields fields;
        std::optional<Words> expected;
    };
    const Case cases[] = {
        {"gimp-2.10 %U", fields, Words{"gimp-2.10", file}},
        {"  paint   %f  ", fields, Words{"paint", file}},
        {R"("/opt/My Editor/run" --open=%f)", fields,
         Words{"/opt/My Editor/run", "--open=" + file}},
        {R"("a \"b\" \$c \\d" %u)", fields, Words{R"(a "b" $c \d)", file}},
        {"paint %i --title %c %F %k", fields,
         Words{"paint", "--icon", "paint-icon", "--title", "Paint", file, "/apps/paint.desktop"}},
        {"paint %i %f", noIcon, Words{"paint", file}},
        {"paint --zoom=100%% %d %m %f", fields, Words{"paint", "--zoom=100%", file}},
        {"paint", fields, std::nullopt},  // takes no file
        {"paint --new-window", fields, std::nullopt},
        {R"("paint %f)", fields, std::nullopt},  // quote never closed
        {"", fields, std::nullopt},
        {"%f paint", fields, Words{file, "paint"}},  // odd, but what the value says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(ExpandDesktopExec(c.exec, c.fields), c.expected);
    }
}

// A private set of XDG folders and a PATH of our own, so that the programs and
// desktop entries installed on the machine play no part.
class ImageEditorTest : public ::testing::Test {
  protected:
    // `root` reads mTemp's path in the initialiser list, which works only because mTemp is
    // declared before `root`; reordering those members would read a folder not yet made.
    ImageEditorTest() : root(mTemp.path().toStdString()) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "PATH"}) {
            const char* value = std::getenv(name);
            if (value) mSaved[name] = value;
        }
        for (const char* folder :
             {"/home/applications", "/system/applications", "/config", "/sysconfig", "/bin"})
            fs::create_directories(root + folder);
        ::setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root + "/system").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root + "/sysconfig").c_str(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", "Test", 1);
        ::setenv("PATH", (root + "/bin").c_str(), 1);
    }
    // Variables that were unset before the test are unset again, not left holding the private
    // paths.
    ~ImageEditorTest() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "PATH"}) {
            const auto saved = mSaved.find(name);
            if (saved == mSaved.end()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, saved->second.c_str(), 1);
            }
        }
    }

    // An executable shell stub in the private bin folder, so a PATH lookup finds it; the full path
    // it returns is what FindImageEditor is expected to report.
    std::string program(const std::string& name) {
        const std::string path = root + "/bin/" + name;
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // A desktop entry in "home" or "system"; `id` may hold a subfolder.
    void entry(const std::string& where, const std::string& id, const std::string& categories,
               const std::string& exec, const std::string& types = "image/jpeg;image/bmp;",
               const std::string& extra = "") {
        // A subfolder in the ID ends up as a dash in the desktop file ID, as the test treats
        // "kde/paint.desktop" and "kde-paint.desktop" as the same. The translated Name and the
        // action's Exec are written to show that they play no part.
        const fs::path path = root + "/" + where + "/applications/" + id;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << id
                            << "\nName[de]=Ignored\nExec=" << exec << "\nMimeType=" << types
                            << "\nCategories=" << categories << "\n"
                            << extra << "[Desktop Action New]\nExec=ignored %f\n";
    }
    void mimeapps(const std::string& file, const std::string& text) {
        std::ofstream(root + file) << text;
    }

    QTemporaryDir mTemp;
    std::string root;
    const std::string jpeg = "/pictures/Sun set.jpg";

  private:
    std::map<std::string, std::string> mSaved;
};

// The only difference is "Viewer", which is enough to keep an entry from being chosen.
const std::string kEditor = "Graphics;2DGraphics;RasterGraphics;";
const std::string kViewer = "Graphics;2DGraphics;RasterGraphics;Viewer;";

TEST_F(ImageEditorTest, OnlyAnInstalledEditorOfTheTypeIsChosen) {
    EXPECT_EQ(FindImageEditor(jpeg), std::nullopt);

    program("viewer");
    entry("system", "viewer.desktop", kViewer, "viewer %f");
    entry("system", "vector.desktop", "Graphics;VectorGraphics;", "viewer %f");
    EXPECT_EQ(FindImageEditor(jpeg), std::nullopt);

    // Passed over: a missing program, a TryExec that is missing, a hidden entry,
    // an entry of another type, an Exec that takes no file.
    const std::string paint = program("paint");
    entry("system", "a-missing.desktop", kEditor, "not-installed %f");
    entry("system", "b-tryexec.desktop", kEditor, "paint %f", "image/jpeg;", "TryExec=gone\n");
    entry("system", "c-hidden.desktop", kEditor, "paint %f", "image/jpeg;", "Hidden=true\n");
    entry("system", "d-png.desktop", kEditor, "paint %f", "image/png;");
    entry("system", "e-nofile.desktop", kEditor, "paint --new");
    EXPECT_EQ(FindImageEditor(jpeg), std::nullopt);

    // Accepted: a subfolder entry with %U; the extension match ignores case (".JPEG"), and types
    // missing from MimeType are not matched.
    entry("system", "kde/paint.desktop", kEditor, "paint --edit %U", "image/jpeg;");
    EXPECT_EQ(FindImageEditor(jpeg), (ProgramCall{paint, {"--edit", jpeg}}));
    EXPECT_EQ(FindImageEditor("/pictures/x.JPEG"),
              (ProgramCall{paint, {"--edit", "/pictures/x.JPEG"}}));
    EXPECT_EQ(FindImageEditor("/pictures/x.bmp"), std::nullopt);
    EXPECT_EQ(FindImageEditor("/pictures/x.png"), std::nullopt);

    // The user's own entry of the same desktop file ID hides the system's.
    entry("home", "kde-paint.desktop", kEditor, "paint %f", "image/jpeg;", "Hidden=true\n");
    EXPECT_EQ(FindImageEditor(jpeg), std::nullopt);
}

// Default and added associations in mimeapps.list come before plain entries, even for an entry
// whose MimeType lacks the type; a default that is a viewer is passed over. The desktop's own list
// beats mimeapps.list, an alias type stands for the type itself, and a removal in the user's file
// also blocks defaults from the system config.
TEST_F(ImageEditorTest, TheUsersChoicesComeFirstAndRemovedOnesNeverCount) {
    const std::string paint = program("paint");
    const std::string draw = program("draw");
    program("viewer");
    entry("system", "a-paint.desktop", kEditor, "paint %f");
    entry("system", "z-draw.desktop", kEditor, "draw %f", "image/png;");  // chosen, not listed
    entry("system", "viewer.desktop", kViewer, "viewer %f");
    EXPECT_EQ(FindImageEditor(jpeg), (ProgramCall{paint, {jpeg}}));

    // A default that is a viewer does not count; the added editor comes next.
    mimeapps("/config/mimeapps.list",
             "[Default Applications]\nimage/jpeg=viewer.desktop;\n"
             "[Added Associations]\nimage/jpeg=z-draw.desktop;\n");
    EXPECT_EQ(FindImageEditor(jpeg), (ProgramCall{draw, {jpeg}}));

    // An alias of the type counts; the desktop's own list is stronger.
    mimeapps("/config/test-mimeapps.list",
             "[Default Applications]\nimage/x-ms-bmp=z-draw.desktop\nimage/jpeg=a-paint.desktop\n");
    EXPECT_EQ(FindImageEditor("/p/x.bmp"), (ProgramCall{draw, {"/p/x.bmp"}}));
    EXPECT_EQ(FindImageEditor(jpeg), (ProgramCall{paint, {jpeg}}));

    // Removed in the user's file: never chosen, neither from a weaker file.
    mimeapps("/config/test-mimeapps.list", "");
    mimeapps("/config/mimeapps.list", "[Removed Associations]\nimage/jpeg=a-paint.desktop;\n");
    mimeapps("/sysconfig/mimeapps.list", "[Default Applications]\nimage/jpeg=a-paint.desktop\n");
    EXPECT_EQ(FindImageEditor(jpeg), std::nullopt);
}

}  // namespace
}  // namespace papyra
