#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/LibraryRows.h"
#include "hubmain/seekwell/SearchResultModel.h"
#include "hubmain/seekwell/SeekwellLinks.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

namespace papyra::test {

// The main window's library list as the passes see it: it notes whether a
// batch is open and can be told to refuse removals.
class RecordingLibraryRows : public VectorLibraryRows {
  public:
    using VectorLibraryRows::VectorLibraryRows;
    void removeRowSet(const std::vector<std::size_t>& rows) override {
        if (refuseRemovals) throw std::runtime_error("list refused");
        VectorLibraryRows::removeRowSet(rows);
    }
    void beginBatch() override { batchOpen = true; }
    void endBatch() override { batchOpen = false; }

    bool batchOpen = false;
    bool refuseRemovals = false;
};

// The progress bar and status text of the search window, as plain values.
class RecordingControls : public SeekwellControls {
  public:
    void resetProgress(int newMaximum) override {
        maximum = newMaximum;
        position = 0;
    }
    void stepProgress() override { position = NextProgressPosition(position, maximum); }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setFoundText(const std::string& text) override { foundText = text; }

    int maximum = 0;
    int position = 0;
    bool progressVisible = false;
    std::string foundText;
};

// A temporary folder tree with image files of chosen sizes.
class ImageTree {
  public:
    ImageTree() { EXPECT_TRUE(mDir.isValid()); }
    std::string root() const { return mDir.path().toStdString() + "/"; }

    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(root() + relative);
        return root() + relative + (relative.empty() || relative.ends_with('/') ? "" : "/");
    }
    // A 24-bit bitmap or a JPEG, by the extension of the name.
    std::string image(const std::string& relative, int width, int height) const {
        const std::string path = root() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (std::size_t x = 0; x < bitmap.stride(); ++x)
                bitmap.row(y)[x] = static_cast<std::uint8_t>(x * 7 + static_cast<std::size_t>(y));
        if (ImageKindOf(path) == kImageBitmap)
            SavePictureAsBitmap(bitmap, path);
        else
            SavePictureAsJpeg(bitmap, path);
        return path;
    }
    std::string text(const std::string& relative, const std::string& content) const {
        const std::string path = root() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

  private:
    QTemporaryDir mDir;
};

// The two windows' lists and controls on this (the UI) thread, with the
// completion messages counted as the search window would receive them.
class SeekwellHarness {
  public:
    SeekwellHarness() : selection(&results) { results.setSelectionModel(&selection); }

    SeekwellLinks links() {
        return SeekwellLinks{ui,
                             libraryRows,
                             results,
                             controls,
                             [this](SeekwellWorker worker) { completions.push_back(worker); },
                             [this] { ++libraryChangedCount; }};
    }

    // Runs this thread's event loop until a completion message has arrived,
    // then a little longer to catch a second one.
    void waitForDone() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (completions.empty() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(completions.empty()) << "no completion message";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::vector<std::string> captions() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < results.count(); ++i)
            names.push_back(results.entryAt(i).caption);
        return names;
    }

    void selectRows(const std::vector<int>& rows) {
        selection.clearSelection();
        for (const int row : rows)
            selection.select(results.index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    UiHandOff ui;
    std::vector<LibraryEntry> library;
    RecordingLibraryRows libraryRows{library};
    SearchResultModel results;
    QItemSelectionModel selection;
    RecordingControls controls;
    std::vector<SeekwellWorker> completions;
    int libraryChangedCount = 0;
};

inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "test_seekwell";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

}  // namespace papyra::test
