/*
 * Checks the fallback loaders for settings and for a library file. When settings fail to load,
 * they reset to the defaults and message 8 is shown. A library file is merged inside exactly one
 * outermost batch, even when it fails. On failure, message 6 names the path and is shown only
 * after that batch has closed. RecordingPresenter records each code and argument together with how
 * many batches BatchedRows has open at that moment, so a test can compare the order of events with
 * plain vector equality.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/LoadWithFallback.h"
#include "common/MessageCodes.h"
#include "tests/TestFiles.h"

namespace papyra {
namespace {

// One recorded message. The defaulted equality lets a whole vector of them be compared in a single
// EXPECT_EQ.
struct Box {
    int code = 0;
    std::string argument;
    int openBatches = 0;  // batches of the rows still open when the box showed
    friend bool operator==(const Box&, const Box&) = default;
};

// A vector of rows that counts its open and its outermost batches.
class BatchedRows final : public VectorLibraryRows {
  public:
    explicit BatchedRows(std::vector<LibraryEntry>& entries) : VectorLibraryRows(entries) {}
    // The outermost count rises only when no batch is open yet, so nested begins count once; open
    // holds the current depth.
    void beginBatch() override {
        if (open++ == 0) ++outermost;
    }
    void endBatch() override { --open; }
    int open = 0;
    int outermost = 0;
};

class RecordingPresenter final : public MessagePresenter {
  public:
    // Without rows every recorded box gets openBatches 0.
    explicit RecordingPresenter(const BatchedRows* rows = nullptr) : mRows(rows) {}
    int showMessage(int code, const std::string& argument) override {
        shown.push_back({code, argument, mRows ? mRows->open : 0});
        return kIdOk;
    }
    // Free-form boxes are not expected from the loaders, so any call fails the test but still
    // answers Ok.
    int showBox(const CatalogueMessage& box) override {
        ADD_FAILURE() << "the loaders show only the catalogue's boxes: " << box.text;
        return kIdOk;
    }
    std::vector<Box> shown;

  private:
    const BatchedRows* mRows;
};

TEST(LoadWithFallback, SettingsLoadOrFallBackToTheDefaultsWithBoxEight) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    TSettingsData saved{};
    DefaultSettings(saved);
    saved.IntervalSeconds = 77;
    SaveSettings(saved, folder + "good.cfg");
    // A file of 100 bytes of 0x01 cannot load as settings, so it must take the fallback path.
    WriteBytes(folder + "short.cfg", std::string(100, '\1'));
    // A folder with a file's name exercises the path that cannot be opened as a file.
    std::filesystem::create_directory(folder + "folder.cfg");

    struct Case {
        const char* file;
        bool loads;
    };
    for (const Case& c : {Case{"good.cfg", true}, Case{"missing.cfg", false},
                          Case{"short.cfg", false}, Case{"folder.cfg", false}}) {
        SCOPED_TRACE(c.file);
        // The menu fields are the only ones the defaults leave alone.
        TSettingsData settings{};
        // 5 differs from the saved 77, so a good load can be seen overwriting this field, while a
        // failed load must still replace it with the default.
        settings.IntervalSeconds = 5;
        settings.MenuShadow = true;
        settings.MenuAnimation = 3;
        RecordingPresenter messages;
        EXPECT_EQ(LoadSettingsWithFallback(settings, folder + c.file, messages), c.loads);
        TSettingsData expected = saved;
        // On failure the expected value starts from zeroed settings that keep the menu fields, and
        // then takes the defaults. So the fallback must reset everything else and leave those menu
        // fields as the caller had them.
        if (!c.loads) {
            expected = TSettingsData{};
            expected.MenuShadow = true;
            expected.MenuAnimation = 3;
            DefaultSettings(expected);
        }
        EXPECT_EQ(settings, expected);
        const std::vector<Box> boxes =
            c.loads ? std::vector<Box>{} : std::vector<Box>{{kMessageSettingsLoadFailed, "", 0}};
        EXPECT_EQ(messages.shown, boxes);
    }
}

TEST(LoadWithFallback, LibraryMergesInOneBatchOrShowsBoxSixWithItsPathAfterIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    const std::string line =
        "#FN#/pics/b.bmp#FN##DM#800*600#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Tiled#DP#\r\n";
    WriteBytes(folder + "good.wlf", line + line);
    // A NUL byte after one valid line makes the whole load fail, and the table still holds its
    // single earlier row, so the valid first line must not be kept.
    WriteBytes(folder + "binary.wlf", line + std::string(1, '\0'));

    struct Case {
        const char* file;
        bool loads;
        std::size_t rows;  // one row was there before
    };
    for (const Case& c :
         {Case{"good.wlf", true, 3}, Case{"missing.wlf", false, 1}, Case{"binary.wlf", false, 1}}) {
        SCOPED_TRACE(c.file);
        std::vector<LibraryEntry> entries(1);
        entries[0].caption = "a.bmp";
        entries[0].cells[kCellPath] = "/pics/";
        BatchedRows rows(entries);
        RecordingPresenter messages(&rows);
        TSettingsData settings{};
        DefaultSettings(settings);
        const std::string path = folder + c.file;
        EXPECT_EQ(LoadLibraryWithFallback(path, settings.Display, rows, messages), c.loads);
        // The good file adds both identical lines as separate rows, giving 1 + 2 = 3.
        EXPECT_EQ(entries.size(), c.rows);
        // Even a missing file opens and closes exactly one batch. The message records zero open
        // batches, so it shows after the batch has ended.
        EXPECT_EQ(rows.outermost, 1);
        EXPECT_EQ(rows.open, 0);
        const std::vector<Box> boxes =
            c.loads ? std::vector<Box>{} : std::vector<Box>{{kMessageLibraryOpenFailed, path, 0}};
        EXPECT_EQ(messages.shown, boxes);
    }
}

}  // namespace
}  // namespace papyra
