/*
 * Tests the library hub: the action table and its enabling rules, the list keys, preview scaling,
 * the change announcements and display truncation of LibraryModel, and LibraryManager from start
 * to shutdown. Manager tests share a fixture with a private temporary root holding data and
 * program folders, a real registry store rooted in a configuration folder, a fake host, and fake
 * services in which the tray agent is marked as running, so messages to it are recorded. Tests
 * usually call loadSettingsAtStart, then loadLibraryAtStart, change rows or settings through the
 * test access or commands, call finish, and read the written files back. This order matters:
 * finish leaves the library file alone when the library was never read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include "common/EntrySort.h"
#include "common/LibraryFile.h"
#include "common/PreviewScale.h"
#include "common/Settings.h"
#include "common/gui/MessageCatalogue.h"
#include "common/services/SystemServices.h"
#include "hubmain/HubActions.h"
#include "hubmain/LibraryManager.h"
#include "platform/Bitmap.h"
#include "platform/BmpWriter.h"
#include "platform/JpegWriter.h"
#include "platform/MessageNumbers.h"
#include "platform/PrintableText.h"
#include "platform/Registry.h"
#include "tests/TestFiles.h"
#include "tests/gui/FakeLibraryHost.h"
#include "tests/gui/LibraryManagerAccess.h"

namespace papyra::hub {
namespace {

using Access = LibraryManagerTestAccess;

// Entry builds a template row with the cells dimensions, Large, Truecolor, Auto, Auto and
// "/pictures/". Tests compare whole rows against Entry(name) to show a row was left untouched.
LibraryEntry Entry(const std::string& name, const std::string& dimensions = "800*600",
                   int icon = 2) {
    LibraryEntry entry;
    entry.caption = name;
    entry.cells = {dimensions, "Large", "Truecolor", "Auto", "Auto", "/pictures/"};
    entry.icon = icon;
    return entry;
}

// Row i must have id i, names must start with "Action_" and be unique, and each row must have a
// caption and a runner. No row may use an enabling value past OneSelected.
TEST(HubActionRows, EveryCommandHasItsOwnCompleteRow) {
    const auto rows = HubActionRows();
    ASSERT_EQ(rows.size(), kHubActionCount);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HubActionRow& row = rows[i];
        // RowOf finds a command's row by its place in the table.
        EXPECT_EQ(static_cast<std::size_t>(row.id), i) << row.name;
        EXPECT_EQ(&RowOf(row.id), &row) << row.name;
        EXPECT_TRUE(std::string_view(row.name).starts_with("Action_")) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << "two rows named " << row.name;
        EXPECT_NE(*row.caption, '\0') << row.name;
        EXPECT_NE(row.run, nullptr) << row.name;
        EXPECT_LE(static_cast<int>(row.enabling), static_cast<int>(Enabling::OneSelected))
            << row.name;
    }
}

// Each string has one character per (n, s) pair in the order of states, with n rows and s of them
// selected. For example, "001010" for CustomizeEntry is on only at (1,1) and (2,1), where exactly
// one row is selected. "000111" needs two rows, and "010110" for SelectAll needs s < n.
TEST(HubActionStates, EnablingTableForNoneOneAndTwoRows) {
    // Columns: (n, s) = (0,0) (1,0) (1,1) (2,0) (2,1) (2,2).
    struct Case {
        HubAction action;
        const char* enabled;
    };
    const Case cases[] = {
        {HubAction::SortFormat, "000111"},      {HubAction::SortReverse, "000111"},
        {HubAction::SortPath, "000111"},        {HubAction::EmptyLibrary, "011111"},
        {HubAction::InvertSelection, "011111"}, {HubAction::ShowStatistics, "011111"},
        {HubAction::UpdateLibrary, "011111"},   {HubAction::SaveLibraryFile, "011111"},
        {HubAction::RemoveSelected, "001011"},  {HubAction::DeselectAll, "001011"},
        {HubAction::CopyFilesTo, "001011"},     {HubAction::MoveFilesTo, "001011"},
        {HubAction::DeleteFiles, "001011"},     {HubAction::RemoveUnselected, "010110"},
        {HubAction::SelectAll, "010110"},       {HubAction::CustomizeEntry, "001010"},
        {HubAction::SetWallpaper, "001010"},    {HubAction::ShellOpen, "001010"},
        {HubAction::ShellEdit, "001010"},       {HubAction::RenameFile, "001010"},
        {HubAction::Pixmend, "111111"},         {HubAction::AddFiles, "111111"},
        {HubAction::SaveLibrary, "111111"},     {HubAction::CancelWallpaper, "111111"},
    };
    const std::pair<std::size_t, std::size_t> states[] = {{0, 0}, {1, 0}, {1, 1},
                                                          {2, 0}, {2, 1}, {2, 2}};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(ActionEnabled(c.action, states[i].first, states[i].second),
                      c.enabled[i] == '1')
                << RowOf(c.action).name << " with n=" << states[i].first
                << " s=" << states[i].second;
        }
    }
}

// Return and Enter customize under any modifiers. Ctrl+A selects all only with Ctrl alone. Delete
// removes rows plain or on the keypad, while Shift+Delete deletes the files and Ctrl blocks both.
// F2 renames even with Alt held.
TEST(HubListKeys, KeysRunTheirActionsOnlyWithTheirShiftStates) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<HubAction> action;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, HubAction::CustomizeEntry},
        {Qt::Key_Enter, Qt::KeypadModifier, HubAction::CustomizeEntry},
        {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, HubAction::CustomizeEntry},
        {Qt::Key_A, Qt::ControlModifier, HubAction::SelectAll},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
        {Qt::Key_Delete, Qt::NoModifier, HubAction::RemoveSelected},
        {Qt::Key_Delete, Qt::KeypadModifier, HubAction::RemoveSelected},
        {Qt::Key_Delete, Qt::ShiftModifier, HubAction::DeleteFiles},
        {Qt::Key_Delete, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier, std::nullopt},
        {Qt::Key_F2, Qt::NoModifier, HubAction::RenameFile},
        {Qt::Key_F2, Qt::AltModifier, HubAction::RenameFile},
        {Qt::Key_Space, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListKeyAction(c.key, c.modifiers), c.action)
            << "key " << c.key << " modifiers " << c.modifiers.toInt();
    }
}

// In a 200x150 box: with neither flag the picture keeps its size, even 800x600. keepAspect alone
// only shrinks: 800x400 scales by min(200/800, 150/400) = 0.25 to 200x100. stretch alone fills the
// box. Both together scale up to fit: 30x60 scales by min(200/30, 150/60) = 2.5 to 75x150. A
// 20000x1 picture keeps a height of 1 rather than 0.
TEST(HubPreviewScale, CheckBoxesDecideHowThePictureFitsTheBox) {
    const QSize box(200, 150);
    struct Case {
        QSize picture;
        bool keepAspect;
        bool stretch;
        QSize shown;
    };
    const Case cases[] = {
        {{100, 50}, false, false, {100, 50}}, {{800, 600}, false, false, {800, 600}},
        {{100, 50}, true, false, {100, 50}},  {{800, 400}, true, false, {200, 100}},
        {{100, 50}, false, true, {200, 150}}, {{800, 400}, false, true, {200, 150}},
        {{100, 50}, true, true, {200, 100}},  {{30, 60}, true, true, {75, 150}},
        {{20000, 1}, true, false, {200, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewSize(c.picture, box, c.keepAspect, c.stretch), c.shown)
            << c.picture.width() << "x" << c.picture.height() << " aspect " << c.keepAspect
            << " stretch " << c.stretch;
    }
}

// What the model announces, as a view hears it; QAbstractItemModelTester
// checks each announcement against the rows it then sees.
class ModelRecorder {
  public:
    // Warning mode makes the item-model tester report problems as Qt warnings instead of aborting.
    // The test's message handler collects those warnings, so each case can require that there were
    // none.
    explicit ModelRecorder(LibraryModel& model)
        : mModel(model), mTester(&model, QAbstractItemModelTester::FailureReportingMode::Warning) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) {
                             note("insert " + std::to_string(first) + "-" + std::to_string(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) {
                             note("remove " + std::to_string(first) + "-" + std::to_string(last));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex& from, const QModelIndex& to) {
                note("data " + std::to_string(from.row()) + "-" + std::to_string(to.row()));
            });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { note("reset"); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { note("layout"); });
    }
    std::string log;

  private:
    // Entries are joined with ", ", giving logs such as "remove 4-4, remove 1-2".
    void note(const std::string& what) {
        log += (log.empty() ? "" : ", ") + what;
        // After each announcement the view's count is the rows' count.
        if (mModel.rowCount() != static_cast<int>(mModel.count())) log += " (count differs)";
    }
    LibraryModel& mModel;
    QAbstractItemModelTester mTester;
};

// Each kind of change outside and inside batches: a batch announces once.
TEST(HubLibraryModel, BatchesAnnounceOnceAndTheRowsAlwaysAgree) {
    using Edit = std::function<void(LibraryModel&)>;
    // batch wraps an edit in a RowBatch scope. Changes made inside the scope are announced when
    // the scope ends, as the cases below show.
    const auto batch = [](Edit inner) {
        return [inner](LibraryModel& m) {
            const RowBatch scope(m);
            inner(m);
        };
    };
    struct Case {
        const char* what;
        Edit edit;
        const char* announced;
        const char* rows;
    };
    const auto add = [](LibraryModel& m, const char* names) {
        for (const char* c = names; *c; ++c) m.append(Entry(std::string(1, *c)));
    };
    // All cases start from the rows "abcdef". Outside a batch, each append announces itself, and a
    // removed row set announces one removal per contiguous run, highest first, so lower indexes
    // stay valid. Inside a batch, appends merge into one insert, and replacements merge into one
    // data range covering them all ("data 1-4"). Mixed removals and inserts, nested batches, and a
    // batch left by an exception each give one reset. A row set naming a row twice throws before
    // any change.
    const Case cases[] = {
        {"appends", [&](LibraryModel& m) { add(m, "xy"); }, "insert 6-6, insert 7-7", "abcdefxy"},
        {"appends in a batch", batch([&](LibraryModel& m) { add(m, "xyz"); }), "insert 6-8",
         "abcdefxyz"},
        {"changes in a batch", batch([](LibraryModel& m) {
             m.replaceAt(4, Entry("E"));
             m.replaceAt(1, Entry("B"));
         }),
         "data 1-4", "aBcdEf"},
        {"runs removed",
         [](LibraryModel& m) {
             m.removeRowSet({1, 2, 4});
         },
         "remove 4-4, remove 1-2", "adf"},
        {"inserted inside",
         [](LibraryModel& m) {
             m.insertAt(2, {Entry("X"), Entry("Y")});
         },
         "insert 2-3", "abXYcdef"},
        {"removals and inserts in a batch", batch([&](LibraryModel& m) {
             m.removeRowSet({1});
             // The view still knows six rows; the ones gone read as empty.
             EXPECT_EQ(m.rowCount(), 6);
             EXPECT_FALSE(m.data(m.index(5, 0)).isValid());
             m.removeRowSet({0, 2});
             m.insertAt(1, {Entry("X")});
             add(m, "z");
             m.replaceAt(0, Entry("C"));
         }),
         "reset", "CXefz"},
        {"nested batches", batch([&](LibraryModel& m) {
             batch([&](LibraryModel& n) {
                 add(n, "x");
                 n.removeRowSet({0});
             })(m);
             add(m, "y");
         }),
         "reset", "bcdefxy"},
        {"appends then a sort in a batch", batch([&](LibraryModel& m) {
             add(m, "0");
             SortRows(m, 0);
         }),
         "insert 6-6, layout", "0abcdef"},
        {"a failing batch",
         [&](LibraryModel& m) {
             try {
                 batch([](LibraryModel& n) {
                     n.removeRowSet({5});
                     throw PapyraError("stop");
                 })(m);
             } catch (const PapyraError&) {
             }
         },
         "reset", "abcde"},
        {"a bad row set",
         [](LibraryModel& m) {
             EXPECT_THROW(m.removeRowSet({3, 3}), PapyraError);
         },
         "", "abcdef"},
    };
    for (const Case& c : cases) {
        LibraryModel model;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) model.append(Entry(name));
        std::vector<std::string> warnings;
        // A QtMessageHandler is a plain function pointer, so the lambda cannot capture. It writes
        // through this static pointer, which is set to each case's own vector.
        static std::vector<std::string>* sink = nullptr;
        sink = &warnings;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                sink->push_back(text.toStdString());
            });
        {
            // The recorder, and the tester inside it, exist only while the edit runs. The warnings
            // they raise go to this case's vector before the old handler returns.
            ModelRecorder recorder(model);
            c.edit(model);
            EXPECT_EQ(recorder.log, c.announced) << c.what;
        }
        qInstallMessageHandler(previous);
        std::string rows;
        for (std::size_t i = 0; i < model.count(); ++i) rows += model.rowAt(i).caption;
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(model.rowCount(), static_cast<int>(model.count())) << c.what;
        // The message, and so front(), is evaluated only when the expectation fails, that is, when
        // there is at least one warning.
        EXPECT_TRUE(warnings.empty()) << c.what << ": " << warnings.front();
    }
}

TEST(HubLibraryModel, EnormousCellsAreShownAsABoundedPrefix) {
    // 1 MB and 30 MB folders; a name of multi-byte characters cut mid-character.
    const std::string oneMb = "/" + std::string(1 << 20, 'a') + "/";
    const std::string thirtyMb = "/" + std::string(30 << 20, 'b') + "/";
    std::string accents;
    while (accents.size() < kMaxShownTextBytes + 10) accents += "\xC3\xA9";
    accents = "x" + accents;  // the cut falls inside a character
    LibraryModel model;
    for (const std::string& folder : {oneMb, thirtyMb}) {
        LibraryEntry entry = Entry(accents + ".jpg");
        entry.cells[kCellPath] = folder;
        entry.cells[kCellInscription] = folder;
        model.append(entry);
    }
    model.append(Entry("short.jpg"));
    const QString ellipsis(QChar(0x2026));
    for (int row = 0; row < 2; ++row) {
        // Column 0 shows the caption, columns 4 and 6 show cells 3 and 5, the inscription and the
        // folder. Each shown text must stay within 3 bytes of kMaxShownTextBytes, end in an
        // ellipsis, and hold no broken character.
        for (const int column : {0, 4, 6}) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const QString shown = model.data(model.index(row, column)).toString();
            const QByteArray bytes = shown.toUtf8();
            EXPECT_LE(static_cast<std::size_t>(bytes.size()), kMaxShownTextBytes + 3);
            EXPECT_GE(static_cast<std::size_t>(bytes.size()), kMaxShownTextBytes - 3);
            EXPECT_TRUE(shown.endsWith(ellipsis));
            EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
            const std::string& full = column == 0
                                          ? model.rowAt(static_cast<std::size_t>(row)).caption
                                          : model.rowAt(static_cast<std::size_t>(row))
                                                .cells[static_cast<std::size_t>(column - 1)];
            // The last 3 bytes are the ellipsis in UTF-8. Everything before them must match the
            // start of the full stored text.
            EXPECT_EQ(full.compare(0, static_cast<std::size_t>(bytes.size()) - 3, bytes.constData(),
                                   static_cast<std::size_t>(bytes.size()) - 3),
                      0);
        }
    }
    // Text under the limit is shown whole, without an ellipsis.
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("short.jpg"));
    EXPECT_EQ(model.data(model.index(2, 6)).toString(), QStringLiteral("/pictures/"));
}

class LibraryManagerTest : public ::testing::Test {
  protected:
    // Each test gets empty data and program folders under its own temporary root, and a registry
    // whose configuration home lies there too.
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        mRoot = mTemp.path().toStdString() + "/";
        std::filesystem::create_directories(mRoot + "data");
        std::filesystem::create_directories(mRoot + "program");
        mFolders = {mRoot + "data/", mRoot + "program/"};
        UseRegistryIn(mRoot + "config");
    }

    // The real registry in a private configuration home: the Run key becomes
    // an autostart entry there.
    void UseRegistryIn(const std::string& configHome) {
        mConfig = configHome;
        // The real store replaces the fake one in the services. The fake's pointer is cleared so
        // no test reads a registry the manager no longer uses.
        mFakes.services.registry = std::make_unique<SystemRegistryStore>(configHome);
        mFakes.registry = nullptr;
    }

    void Fill(LibraryManager& manager, const std::vector<std::string>& names) {
        for (const std::string& name : names) Access::rows(manager).append(Entry(name));
    }
    QTemporaryDir mTemp;
    std::string mRoot;
    LibraryManager::Folders mFolders;
    std::string mConfig;
    FakeLibraryHost mHost;
    // A running tray agent, which takes the manager's messages.
    FakeServices mFakes = [] {
        FakeServices fakes = MakeFakeServices();
        // With the agent's title marked as running, messages to it are delivered and recorded, and
        // TrayAgentMessages reads them back.
        fakes.peers->running.insert(kFlicksetTitle);
        return fakes;
    }();
};

// Neither file exists at first start. Message 8 is shown with an empty argument, then message 6
// with the library file's path. The settings equal the defaults, which turn menu shadow and
// animation off.
TEST_F(LibraryManagerTest, FirstStartUsesDefaultsWithoutMenuStyleAndReportsBothFiles) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    manager.loadLibraryAtStart();
    TSettingsData defaults{};
    DefaultSettings(defaults);
    EXPECT_EQ(manager.settings(), defaults);
    EXPECT_FALSE(manager.settings().MenuShadow);
    EXPECT_EQ(manager.settings().MenuAnimation, 0);
    ASSERT_EQ(mFakes.messages->shown.size(), 2u);
    EXPECT_EQ(mFakes.messages->shown[0], Shown(8, std::string()));
    EXPECT_EQ(mFakes.messages->shown[1], Shown(6, mFolders.data + "libfile.wlf"));
    EXPECT_EQ(manager.rowCount(), 0u);
}

TEST_F(LibraryManagerTest, StartReadsStoredSettingsAndLibrary) {
    TSettingsData stored{};
    DefaultSettings(stored);
    stored.MenuAnimation = 4;
    // With MinWidth 2000, the 1024*768 sample groups as Small. The 0*0 sample groups as "N/A".
    stored.Display.MinWidth = 2000;  // every sample becomes Small
    SaveSettings(stored, mFolders.data + "Data.cfg");
    std::ofstream(mFolders.data + "libfile.wlf", std::ios::binary)
        << "#FN#/p/a.jpg#FN##DM#1024*768#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Tiled#DP#\r\n"
           "#FN#/p/b.bmp#FN##DM#0*0#DM##CL#Unknown#CL##IN#Hi#IN##DP#Auto#DP#\r\n";

    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    manager.loadLibraryAtStart();
    EXPECT_TRUE(mFakes.messages->shown.empty());
    EXPECT_EQ(manager.settings(), stored);
    ASSERT_EQ(manager.rowCount(), 2u);
    EXPECT_EQ(manager.model().rowAt(0).cells[kCellGrouping], "Small");
    EXPECT_EQ(manager.model().rowAt(1).cells[kCellGrouping], "N/A");
    EXPECT_EQ(manager.model().rowCount(), 2);
}

// With the agent launch enabled, finish writes Data.cfg and the library file, and writes an
// autostart entry whose Exec line holds the quoted path of the tray program. It then sends
// WM_RELOADLIBRARY to the running agent. Turning the launch off and finishing again removes the
// autostart entry.
TEST_F(LibraryManagerTest, FinishWritesSettingsAutostartAndLibraryThenTellsTheAgent) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    manager.loadLibraryAtStart();
    mFakes.messages->shown.clear();
    Access::settings(manager).LaunchTrayAgentOnStartup = true;
    Access::settings(manager).MenuAnimation = 3;
    Fill(manager, {"one.jpg", "two.jpg"});
    manager.finish();

    TSettingsData written{};
    LoadSettings(written, mFolders.data + "Data.cfg");
    EXPECT_EQ(written, manager.settings());
    EXPECT_EQ(ReadBytes(mFolders.data + "libfile.wlf"), LibraryText(manager.model()));
    const std::string autostart = mConfig + "/autostart/Papyra.desktop";
    EXPECT_NE(
        ReadBytes(autostart).find("Exec=" + QuoteDesktopExec(mFolders.program + "traytool") + "\n"),
        std::string::npos);
    EXPECT_EQ(TrayAgentMessages(mFakes), std::vector<SuiteMessage>{SuiteMessage::WM_RELOADLIBRARY});
    EXPECT_TRUE(mFakes.messages->shown.empty());

    Access::settings(manager).LaunchTrayAgentOnStartup = false;
    manager.finish();
    EXPECT_FALSE(std::filesystem::exists(autostart));
}

TEST_F(LibraryManagerTest, TheWindowAndTipStatesKeptAreWhatTheShutdownSaves) {
    // One box or flag on at a time, so that no field is mistaken for another.
    for (int on = 0; on < 4; ++on) {
        SCOPED_TRACE(on);
        LibraryManager manager(mHost, mFakes.services, mFolders);
        manager.loadSettingsAtStart();
        TSettingsData expected = manager.settings();
        // The fields go in the order AllowPreview, StretchPreview, KeepPreviewAspect, MenuShadow,
        // MenuAnimation, as the expectations below show. keepTipState takes the tip index and the
        // show-at-start flag.
        manager.keepWindowState({on == 0, on == 1, on == 2, on == 3, on + 1});
        manager.keepTipState(on + 5, on == 1);
        expected.AllowPreview = on == 0;
        expected.StretchPreview = on == 1;
        expected.KeepPreviewAspect = on == 2;
        expected.MenuShadow = on == 3;
        expected.MenuAnimation = on + 1;
        expected.TipIndex = on + 5;
        expected.ShowTipsOnStartup = on == 1;
        EXPECT_EQ(manager.settings(), expected);
        manager.finish();
        TSettingsData written{};
        LoadSettings(written, mFolders.data + "Data.cfg");
        EXPECT_EQ(written, expected);
    }
}

TEST_F(LibraryManagerTest, FinishIntoAnUnwritableFolderReportsAndDoesNotTellTheAgent) {
    // The data folder does not exist, and the configuration home of the registry becomes a regular
    // file written on the next lines. Neither the settings, the autostart entry nor the library
    // can be written.
    mFolders.data = mRoot + "missing/folder/";
    UseRegistryIn(mRoot + "data/libfile-is-not-a-folder");
    std::ofstream(mConfig) << "x";
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    manager.loadLibraryAtStart();
    mFakes.messages->shown.clear();
    manager.finish();
    // The failures show exactly two boxes, 9 and then 5 with the library path. The agent gets no
    // reload message for a library that was not written.
    ASSERT_EQ(mFakes.messages->shown.size(), 2u);
    EXPECT_EQ(mFakes.messages->shown[0].code, 9);
    EXPECT_EQ(mFakes.messages->shown[1], Shown(5, mFolders.data + "libfile.wlf"));
    EXPECT_TRUE(TrayAgentMessages(mFakes).empty());
}

// finish without loadLibraryAtStart keeps the library file byte for byte and does not tell the
// agent. The settings are still written.
TEST_F(LibraryManagerTest, FinishBeforeTheLibraryWasReadLeavesTheLibraryFileAlone) {
    const std::string line =
        "#FN#/p/a.jpg#FN##DM#1*1#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
    std::ofstream(mFolders.data + "libfile.wlf", std::ios::binary) << line;
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();  // a termination signal during its box
    manager.finish();
    EXPECT_EQ(ReadBytes(mFolders.data + "libfile.wlf"), line);
    EXPECT_TRUE(std::filesystem::exists(mFolders.data + "Data.cfg"));
    EXPECT_TRUE(TrayAgentMessages(mFakes).empty());
}

namespace {

// The boxes shown, in order; `during` runs while the box of `code` is open (a
// termination signal that arrives then runs the exit from inside the box).
class PresenterWithHook final : public MessagePresenter {
  public:
    int showMessage(int code, const std::string& argument) override {
        shown.push_back({code, argument});
        // std::exchange clears the hook before running it, so a box of the same code shown from
        // inside the hook does not run it again.
        if (code == hookCode && during) std::exchange(during, nullptr)();
        return kIdOk;
    }
    int showBox(const CatalogueMessage& box) override {
        ADD_FAILURE() << "the manager shows only the catalogue's boxes: " << box.text;
        return kIdOk;
    }
    std::vector<Shown> shown;
    int hookCode = 0;
    std::function<void()> during;
};

// Describes what a test file should hold: either a FIFO node or a regular file with these bytes.
struct NodeOrBytes {
    bool fifo = false;
    std::string bytes;
};

void Put(const std::string& path, const NodeOrBytes& content) {
    if (content.fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
        std::ofstream(path, std::ios::binary) << content.bytes;
    }
}

// lstat inspects the node without opening it. Opening a FIFO for reading could block the test.
void ExpectUnchanged(const std::string& path, const NodeOrBytes& content) {
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    if (content.fifo) {
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << path;
    } else {
        EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
        EXPECT_TRUE(ReadBytes(path) == content.bytes) << path << " changed";
    }
}

}  // namespace

// In each case exactly one start file is refused. Library refusals are one line too many, a NUL
// byte, UTF-16, a name over 255 bytes, or a FIFO. Settings refusals are a truncated Data.cfg or a
// FIFO. A refused file is never overwritten: the exit writes beside it at name plus ".new". Each
// case runs twice, once with a normal exit and once with an exit during the refusal box.
TEST_F(LibraryManagerTest, FilesRefusedAtStartAreKeptAndTheExitSavesBesideThem) {
    const std::string line = "#FN#/p/a.jpg#FN##DM#1*1#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#";
    std::string utf16 = "\xFF\xFE";
    // The FF FE mark and a zero byte after each character make the UTF-16 little-endian form of
    // the same line.
    for (const char c : line + "\r\n") utf16 += {c, '\0'};
    std::string manyLines;
    // The condition <= writes kMaxLibraryLines + 1 lines, one more than the limit.
    for (std::size_t i = 0; i <= kMaxLibraryLines; ++i) manyLines += line + "\r\n";
    const std::string longPath = "#FN#/" + std::string(300, 'x') +
                                 ".jpg#FN##DM#1*1#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#";
    TSettingsData stored{};
    DefaultSettings(stored);
    stored.Sequence = 2;
    SaveSettings(stored, mRoot + "stored.cfg");
    const std::string record = ReadBytes(mRoot + "stored.cfg");
    const NodeOrBytes goodSettings{false, record};
    const NodeOrBytes goodLibrary{false, line + "\r\n"};
    const struct {
        const char* what;
        NodeOrBytes settings;
        NodeOrBytes library;
        bool settingsRefused;  // else the library is
    } cases[] = {
        {"250,001 lines", goodSettings, {false, manyLines}, false},
        {"a NUL byte", goodSettings, {false, line + std::string("\0", 1) + "\r\n"}, false},
        {"UTF-16", goodSettings, {false, utf16}, false},
        {"a name longer than 255 bytes", goodSettings, {false, longPath + "\r\n"}, false},
        {"a FIFO library", goodSettings, {true, {}}, false},
        {"a short Data.cfg", {false, record.substr(0, 647)}, goodLibrary, true},
        {"a FIFO Data.cfg", {true, {}}, goodLibrary, true},
    };
    for (const auto& c : cases) {
        for (const bool duringBox : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (duringBox ? ", exit during the box" : ""));
            mFakes.peers->delivered.clear();
            const std::string settingsFile = mFolders.data + "Data.cfg";
            const std::string libraryFile = mFolders.data + "libfile.wlf";
            for (const std::string& name : {settingsFile, libraryFile})
                for (const std::string& file : {name, name + ".new"}) std::filesystem::remove(file);
            Put(settingsFile, c.settings);
            Put(libraryFile, c.library);
            const bool settingsRefused = c.settingsRefused;
            const bool libraryRefused = !settingsRefused;

            auto presenter = std::make_unique<PresenterWithHook>();
            PresenterWithHook& boxes = *presenter;
            // The services now own the presenter. The reference boxes stays valid until the next
            // iteration replaces it, or until the reset at the end.
            mFakes.services.messages = std::move(presenter);
            LibraryManager manager(mHost, mFakes.services, mFolders);
            if (duringBox) {
                // The exit is hooked onto box 8 when the settings are refused and onto box 6 when
                // the library is. The hook adds a row and calls finish from inside the box.
                boxes.hookCode = settingsRefused ? 8 : 6;
                boxes.during = [&] {
                    Fill(manager, {"kept.jpg"});
                    manager.finish();
                };
            }
            manager.loadSettingsAtStart();
            // An exit during the settings box ends the run before the library would be read, so
            // the load is skipped.
            if (!duringBox || !settingsRefused) manager.loadLibraryAtStart();
            if (!duringBox) {
                Fill(manager, {"kept.jpg"});
                manager.finish();  // Ctrl+X
            }

            // Exit during box 8 comes before the library was read: it stays alone.
            const bool libraryWritten = !(duringBox && settingsRefused);
            ExpectUnchanged(settingsFile, c.settings);
            if (libraryRefused || !libraryWritten) {
                ExpectUnchanged(libraryFile, c.library);
            } else {
                EXPECT_EQ(ReadBytes(libraryFile), LibraryText(manager.model()));
            }
            EXPECT_EQ(std::filesystem::exists(settingsFile + ".new"), settingsRefused);
            if (settingsRefused) {
                TSettingsData saved{};
                LoadSettings(saved, settingsFile + ".new");
                EXPECT_EQ(saved, manager.settings());
            }
            EXPECT_EQ(std::filesystem::exists(libraryFile + ".new"), libraryRefused);
            if (libraryRefused) {
                EXPECT_EQ(ReadBytes(libraryFile + ".new"), LibraryText(manager.model()));
            }
            // The agent is told only when the library was written under its own name.
            EXPECT_EQ(TrayAgentMessages(mFakes),
                      libraryRefused || !libraryWritten
                          ? std::vector<SuiteMessage>{}
                          : std::vector<SuiteMessage>{SuiteMessage::WM_RELOADLIBRARY});
            for (const Shown& box : boxes.shown)
                EXPECT_TRUE(box.code == 6 || box.code == 8) << box.code;
        }
    }
    mFakes.services.messages.reset();
}

// The user's explicit save overwrites a refused library file. Once that save has happened, finish
// also writes to the file's own name, and no ".new" copy appears.
TEST_F(LibraryManagerTest, AnExplicitSaveReplacesARefusedLibrary) {
    std::ofstream(mFolders.data + "libfile.wlf", std::ios::binary) << std::string("\0", 1);
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    manager.loadLibraryAtStart();
    Fill(manager, {"one.jpg"});
    manager.saveWallpaperLibrary();  // the user's own command
    EXPECT_EQ(ReadBytes(mFolders.data + "libfile.wlf"), LibraryText(manager.model()));
    Fill(manager, {"two.jpg"});
    manager.finish();
    EXPECT_EQ(ReadBytes(mFolders.data + "libfile.wlf"), LibraryText(manager.model()));
    EXPECT_FALSE(std::filesystem::exists(mFolders.data + "libfile.wlf.new"));
}

// Inverting rows 1 and 3 selects 0, 2 and 4. Inverting an empty selection selects all five.
TEST_F(LibraryManagerTest, SelectionCommands) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b", "c", "d", "e"});
    SelectRows(manager, {1, 3});
    manager.invertSelection();
    EXPECT_EQ(manager.selectedRows(), (std::vector<std::size_t>{0, 2, 4}));
    manager.selectAll();
    EXPECT_EQ(manager.selectedCount(), 5u);
    manager.deselectAll();
    EXPECT_EQ(manager.selectedCount(), 0u);
    manager.invertSelection();
    EXPECT_EQ(manager.selectedCount(), 5u);
}

// Removing selected entries removes rows and clears the selection. emptyLibrary asks with box 11
// each time: No keeps the rows and Yes empties the list.
TEST_F(LibraryManagerTest, DeletingEntriesRemovesRowsOnly) {
    std::ofstream(mRoot + "kept.jpg") << "x";
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b", "c", "d", "e"});
    SelectRows(manager, {0, 2, 3});
    manager.removeSelected();
    EXPECT_EQ(Captions(manager), "b,e");
    EXPECT_EQ(manager.selectedCount(), 0u);

    mFakes.messages->answers = {kIdNo, kIdYes};
    manager.emptyLibrary();
    EXPECT_EQ(Captions(manager), "b,e");
    manager.emptyLibrary();
    EXPECT_EQ(manager.rowCount(), 0u);
    EXPECT_EQ(mFakes.messages->shown, (std::vector<Shown>{{11, ""}, {11, ""}}));
}

// Selecting every odd row of 1000 makes 500 separate runs. After removal the model's row count
// agrees and the even captions remain in order.
TEST_F(LibraryManagerTest, ManyScatteredRowsAreRemovedAtOnce) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back(std::to_string(i));
    Fill(manager, names);
    std::vector<int> rows;
    for (int i = 1; i < 1000; i += 2) rows.push_back(i);
    SelectRows(manager, rows);
    manager.removeSelected();
    ASSERT_EQ(manager.rowCount(), 500u);
    EXPECT_EQ(manager.model().rowCount(), 500);
    for (std::size_t i = 0; i < 500; ++i) {
        EXPECT_EQ(manager.model().rowAt(i).caption, std::to_string(2 * i));
    }
}

// A drop needs a target row that exists and is not selected. The selected rows move after the
// target in their old order and stay selected at their new places: d and e after b give
// "a,b,d,e,c" with rows 2 and 3 selected.
TEST_F(LibraryManagerTest, DroppingMovesTheSelectedRowsAfterTheTarget) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b", "c", "d", "e"});
    SelectRows(manager, {3, 4});
    EXPECT_FALSE(manager.canDropOn(std::nullopt));
    EXPECT_FALSE(manager.canDropOn(3));
    EXPECT_FALSE(manager.canDropOn(9));
    ASSERT_TRUE(manager.canDropOn(1));
    manager.dropOn(1);
    EXPECT_EQ(Captions(manager), "a,b,d,e,c");
    EXPECT_EQ(manager.selectedRows(), (std::vector<std::size_t>{2, 3}));

    // Rows from both sides of the target keep their order.
    SelectRows(manager, {0, 4});
    manager.dropOn(2);
    EXPECT_EQ(Captions(manager), "b,d,a,c,e");
    EXPECT_EQ(manager.selectedRows(), (std::vector<std::size_t>{2, 3}));
}

// Sorting by column 1 puts 0*0 first and 1024*1024 last, and the selected abc.jpg moves from row 1
// to row 2. Sorting by column 0 compares captions without regard to case and keeps ABC.jpg before
// abc.jpg, their earlier order. Column 7 here reverses the present order, so two calls restore it.
TEST_F(LibraryManagerTest, SortingIsStableAscendingAndKeepsTheSelection) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Access::rows(manager).append(Entry("b.jpg", "1024*1024"));
    Access::rows(manager).append(Entry("abc.jpg", "1024*768"));
    Access::rows(manager).append(Entry("c.jpg", "0*0", 0));
    Access::rows(manager).append(Entry("ABC.jpg", "800*600", 1));
    SelectRows(manager, {1});
    manager.sort(1);
    EXPECT_EQ(Captions(manager), "c.jpg,ABC.jpg,abc.jpg,b.jpg");
    EXPECT_EQ(manager.selectedRows(), std::vector<std::size_t>{2});
    manager.sort(0);
    EXPECT_EQ(Captions(manager), "ABC.jpg,abc.jpg,b.jpg,c.jpg");
    manager.sort(0);
    EXPECT_EQ(Captions(manager), "ABC.jpg,abc.jpg,b.jpg,c.jpg");
    manager.sort(7);
    EXPECT_EQ(Captions(manager), "c.jpg,b.jpg,abc.jpg,ABC.jpg");
    manager.sort(7);
    EXPECT_EQ(Captions(manager), "ABC.jpg,abc.jpg,b.jpg,c.jpg");
    manager.sort(-1);
    EXPECT_EQ(Captions(manager), "c.jpg,ABC.jpg,abc.jpg,b.jpg");
    EXPECT_EQ(manager.selectedRows(), std::vector<std::size_t>{2});
}

// Only the start of each caption is matched, ignoring case, including non-ASCII letters such as Ä.
// Spaces and tabs around the text are dropped: "  SUN.\t" matches sun.bmp at row 2, not
// Sunset.jpg.
TEST_F(LibraryManagerTest, LocatorFindsTheFirstFileNameStartingWithTheText) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"beach.jpg", "Sunset.jpg", "sun.bmp", "Ärger.jpg"});
    EXPECT_EQ(manager.locate("su"), 1u);
    EXPECT_EQ(manager.locate("  SUN.\t"), 2u);
    EXPECT_EQ(manager.locate("är"), 3u);
    EXPECT_EQ(manager.locate("x"), std::nullopt);
    EXPECT_EQ(manager.locate("Quick locator"), std::nullopt);
    EXPECT_EQ(manager.locate("jpg"),
              std::nullopt);  // cells and the middle of names are not searched
}

TEST_F(LibraryManagerTest, LocatingSelectsOnlyTheFoundRowAndMakesItCurrent) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"beach.jpg", "Sunset.jpg", "sun.bmp"});
    std::vector<std::string> newlySelected;
    QObject::connect(&manager.selection(), &QItemSelectionModel::selectionChanged,
                     [&](const QItemSelection& selected) {
                         std::string rows;
                         for (const QModelIndex& index : selected.indexes())
                             if (index.column() == 0) rows += std::to_string(index.row());
                         newlySelected.push_back(rows);
                     });
    // The found row was selected among others: it ends alone, newly selected,
    // so the window previews it.
    SelectRows(manager, {0, 1});
    newlySelected.clear();
    EXPECT_EQ(manager.locate("sun"), 1u);
    EXPECT_EQ(manager.selectedRows(), std::vector<std::size_t>{1});
    EXPECT_EQ(manager.selection().currentIndex().row(), 1);
    ASSERT_FALSE(newlySelected.empty());
    EXPECT_EQ(newlySelected.back(), "1");

    newlySelected.clear();
    // A failed search changes neither the selection nor its signals.
    EXPECT_EQ(manager.locate("nothing"), std::nullopt);
    EXPECT_EQ(manager.selectedRows(), std::vector<std::size_t>{1});
    EXPECT_TRUE(newlySelected.empty());
}

// Passing the row unchanged announces nothing. A changed entry announces one data change for that
// row alone and keeps the order and selection. A row index past the end is ignored.
TEST_F(LibraryManagerTest, CustomizingReplacesOnlyThatRowAndOnlyWhenChanged) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b", "c"});
    SelectRows(manager, {1});
    ModelRecorder recorder(Access::rows(manager));
    LibraryEntry edited = manager.model().rowAt(1);
    edited.cells[kCellInscription] = "Mine";
    edited.cells[kCellDisplay] = "Tiled";

    manager.customizeEntry(1, manager.model().rowAt(1));  // the dialog changed nothing
    EXPECT_EQ(recorder.log, "");
    manager.customizeEntry(1, edited);
    EXPECT_EQ(recorder.log, "data 1-1");
    EXPECT_EQ(manager.model().rowAt(1), edited);
    EXPECT_EQ(manager.model().rowAt(0), Entry("a"));
    EXPECT_EQ(manager.model().rowAt(2), Entry("c"));
    EXPECT_EQ(Captions(manager), "a,b,c");
    EXPECT_EQ(manager.selectedRows(), std::vector<std::size_t>{1});

    manager.customizeEntry(3, Entry("x"));  // a row no longer there
    EXPECT_EQ(Captions(manager), "a,b,c");
}

// The selected rows are kept and then deselected. With none selected every row goes, and no box is
// shown in any case.
TEST_F(LibraryManagerTest, RemovingUnselectedKeepsTheSelectedRowsUnselected) {
    const struct {
        std::vector<int> selected;
        const char* kept;
    } cases[] = {
        {{1, 3}, "b,d"},
        {{0}, "a"},
        {{}, ""},
        {{0, 1, 2, 3, 4}, "a,b,c,d,e"},
    };
    for (const auto& c : cases) {
        LibraryManager manager(mHost, mFakes.services, mFolders);
        Fill(manager, {"a", "b", "c", "d", "e"});
        SelectRows(manager, c.selected);
        manager.removeUnselected();
        EXPECT_EQ(Captions(manager), c.kept) << c.kept;
        EXPECT_EQ(manager.selectedCount(), 0u) << c.kept;
    }
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

// Applying settings saves them and sends WM_RELOADSETTINGS to the agent. It also regroups the rows
// under the new width: 800*600 becomes Small with MinWidth 1000, and 0*0 stays "N/A".
TEST_F(LibraryManagerTest, AppliedSettingsAreSavedToldAndRegroupTheRows) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    manager.loadSettingsAtStart();
    mFakes.messages->shown.clear();
    Access::rows(manager).append(Entry("big.jpg", "800*600"));
    Access::rows(manager).append(Entry("none.jpg", "0*0"));
    LibraryEntry own = Entry("own.jpg", "1600*1200");
    own.cells[kCellInscription] = "Hi";
    own.cells[kCellDisplay] = "Tiled";
    Access::rows(manager).append(own);

    TSettingsData edited = manager.settings();
    edited.Display.MinWidth = 1000;
    edited.Sequence = 2;
    manager.applySettings(edited);
    EXPECT_EQ(manager.settings(), edited);
    TSettingsData written{};
    LoadSettings(written, mFolders.data + "Data.cfg");
    EXPECT_EQ(written, edited);
    EXPECT_EQ(TrayAgentMessages(mFakes),
              std::vector<SuiteMessage>{SuiteMessage::WM_RELOADSETTINGS});
    EXPECT_EQ(manager.model().rowAt(0).cells[kCellGrouping], "Small");
    EXPECT_EQ(manager.model().rowAt(1).cells[kCellGrouping], "N/A");
    EXPECT_EQ(manager.model().rowAt(2), own);  // still Large, its own cells kept

    // Data.cfg cannot be written: silent, the agent not told, the rows kept,
    // the record holds the new values for the shutdown to save.
    std::filesystem::remove(mFolders.data + "Data.cfg");
    // A folder at the settings path makes the write fail. The expectations below check that this
    // failure shows no box.
    std::filesystem::create_directory(mFolders.data + "Data.cfg");
    edited.Display.MinWidth = 500;
    manager.applySettings(edited);
    EXPECT_EQ(manager.settings().Display.MinWidth, 500);
    EXPECT_EQ(TrayAgentMessages(mFakes).size(), 1u);
    EXPECT_EQ(manager.model().rowAt(0).cells[kCellGrouping], "Small");
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

// Nothing happens without a selection. An Auto row gets the manner ChooseDisplayManner picks for
// 320x240 and an automatic inscription. "(Append) Hello" sets the append flag with text "Hello". A
// host failure shows no box, and the following cancel still clears.
TEST_F(LibraryManagerTest, SetWallpaperResolvesTheEntryAndSwallowsFailures) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    DefaultSettings(Access::settings(manager));
    LibraryEntry tiled = Entry("t.jpg", "1024*768");
    tiled.cells[kCellDisplay] = "Tiled";
    tiled.cells[kCellInscription] = "(Append) Hello";
    Access::rows(manager).append(Entry("auto.jpg", "320*240"));
    Access::rows(manager).append(tiled);

    manager.setWallpaper();  // no selection: nothing
    EXPECT_TRUE(mHost.wallpapers.empty());
    SelectRows(manager, {0});
    manager.setWallpaper();
    SelectRows(manager, {1});
    mHost.wallpaperFails = true;
    manager.setWallpaper();
    manager.cancelWallpaper();
    ASSERT_EQ(mHost.wallpapers.size(), 2u);
    EXPECT_EQ(mHost.wallpapers[0].fullPath, "/pictures/auto.jpg");
    EXPECT_EQ(mHost.wallpapers[0].manner,
              ChooseDisplayManner(manager.settings().Display, 320, 240));
    EXPECT_TRUE(mHost.wallpapers[0].inscription.isAuto);
    EXPECT_EQ(mHost.wallpapers[1].manner, kTiled);
    EXPECT_TRUE(mHost.wallpapers[1].inscription.append);
    EXPECT_EQ(mHost.wallpapers[1].inscription.text, "Hello");
    EXPECT_EQ(mHost.clears, 1);
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

// Requests made while a change runs are kept and run after it, and only the newest one runs. Here
// c.jpg is set, while b.jpg and the clear are dropped. A deepest depth of 1 shows that no change
// ever started inside another.
TEST_F(LibraryManagerTest, AWallpaperAskedForDuringAChangeFollowsItNewestFirst) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    DefaultSettings(Access::settings(manager));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        Access::rows(manager).append(Entry(name, "320*240"));
    SelectRows(manager, {0});
    mHost.duringChange = [&] {
        SelectRows(manager, {1});
        manager.setWallpaper();
        manager.cancelWallpaper();
        SelectRows(manager, {2});
        manager.setWallpaper();
    };
    manager.setWallpaper();
    ASSERT_EQ(mHost.wallpapers.size(), 2u);
    EXPECT_EQ(mHost.wallpapers[0].fullPath, "/pictures/a.jpg");
    EXPECT_EQ(mHost.wallpapers[1].fullPath, "/pictures/c.jpg");
    EXPECT_EQ(mHost.clears, 0);
    EXPECT_EQ(mHost.deepest, 1);

    // A failed change still lets the next one run.
    mHost.wallpaperFails = true;
    // The cancel asked for during the failing change still runs after the failure, and its own
    // failure is swallowed too. The last set then records the fourth wallpaper.
    mHost.duringChange = [&] { manager.cancelWallpaper(); };
    manager.setWallpaper();
    EXPECT_EQ(mHost.clears, 1);
    mHost.wallpaperFails = false;
    manager.setWallpaper();
    EXPECT_EQ(mHost.wallpapers.size(), 4u);
}

// The tray program starts only when the agent is not running, by its full path with no arguments.
// Without the editor program, the editor command gives one notice. With one row selected the
// editor gets that row's full path; with two it gets one empty argument.
TEST_F(LibraryManagerTest, SiblingProgramsStartByFullPathWithArgumentLists) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a.jpg", "b.jpg"});
    manager.launchFlickset();  // the agent runs
    EXPECT_TRUE(mFakes.programs->started.empty());
    mFakes.peers->running.erase(kFlicksetTitle);
    manager.launchFlickset();

    manager.startPixmend();  // no editor installed yet
    EXPECT_EQ(mHost.notices.size(), 1u);
    std::ofstream(mFolders.program + "pixtool") << "x";
    SelectRows(manager, {1});
    manager.startPixmend();
    SelectRows(manager, {0, 1});
    manager.startPixmend();

    using Start = FakeProgramStarter::Start;
    const std::string editor = mFolders.program + "pixtool";
    EXPECT_EQ(mFakes.programs->started, (std::vector<Start>{{mFolders.program + "traytool", {}},
                                                            {editor, {"/pictures/b.jpg"}},
                                                            {editor, {""}}}));
}

TEST_F(LibraryManagerTest, LibraryFilesOpenMergeAndSaveWithTheirMessages) {
    const std::string other = mRoot + "other.wlf";
    std::ofstream(other, std::ios::binary)
        << "#FN#/pictures/a#FN##DM#1*1#DM##CL#2 colors#CL##IN#Mine#IN##DP#Auto#DP#\r\n"
           "#FN#/q/new.jpg#FN##DM#1*1#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b"});

    // Mode 0 merges: the row "a" at /pictures/a takes the file's cells, including the inscription
    // "Mine", and new.jpg is appended. Mode 1 replaces the list: a missing file leaves it empty
    // and shows box 6.
    manager.loadLibraryFile(0);  // cancelled
    mHost.libraryChoices = {other};
    manager.loadLibraryFile(0);
    EXPECT_EQ(Captions(manager), "a,b,new.jpg");
    EXPECT_EQ(manager.model().rowAt(0).cells[kCellInscription], "Mine");

    mHost.libraryChoices = {mRoot + "gone.wlf"};
    manager.loadLibraryFile(1);
    EXPECT_EQ(manager.rowCount(), 0u);
    EXPECT_EQ(mFakes.messages->shown.back(), Shown(6, mRoot + "gone.wlf"));

    mHost.libraryChoices = {other};
    manager.loadLibraryFile(1);
    mHost.libraryChoices = {mRoot + "copy.wlf", mRoot + "no/such/folder/x.wlf"};
    manager.saveLibraryFile();
    manager.saveLibraryFile();
    // After replacing from other.wlf, saving writes the same bytes as that file. Saving into a
    // missing folder shows box 5. The dialog log shows four open dialogs and then two save
    // dialogs, and the agent is never told.
    EXPECT_EQ(ReadBytes(mRoot + "copy.wlf"), ReadBytes(other));
    EXPECT_EQ(mFakes.messages->shown.back(), Shown(5, mRoot + "no/such/folder/x.wlf"));
    EXPECT_EQ(mHost.libraryDialogs, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_TRUE(TrayAgentMessages(mFakes).empty());
}

// The blank bitmap is encoded as a JPEG or BMP of the given size, so reading it back gives those
// dimensions.
void WriteImage(const std::string& path, int width, int height, bool jpeg) {
    const Bitmap bitmap(width, height);
    std::ofstream(path, std::ios::binary) << (jpeg ? EncodeJpeg(bitmap) : EncodeBmp(bitmap));
}

// Busy hooks that record their calls as letters: b begin, s showProgress, p
// processEvents, a advance, e end.
struct BusyLog {
    std::string calls;
    std::size_t steps = 0;
    // processEvents throws on the call where this counter reaches zero. A value of 1 throws at the
    // second call, and -1 never throws.
    int failAtEvents = -1;
    BusyHooks hooks() {
        BusyHooks h;
        h.begin = [this] { calls += 'b'; };
        h.showProgress = [this](std::size_t n) {
            calls += 's';
            steps = n;
        };
        h.processEvents = [this] {
            calls += 'p';
            if (failAtEvents-- == 0) throw PapyraError("stop");
        };
        h.advance = [this] { calls += 'a'; };
        h.end = [this] { calls += 'e'; };
        return h;
    }
};

// The known a.bmp is refreshed in place: its size, grouping, colours and icon are read again,
// while its inscription, display and folder stay. The other files are appended in the order
// chosen. The unreadable file becomes 0*0, N/A, Unknown with icon 0. The log "bspapapapae" is
// begin, progress for 4, one events-and-advance pair per file, then end.
TEST_F(LibraryManagerTest, AddingFilesRefreshesKnownOnesInPlaceAndAppendsTheRest) {
    const std::string folder = mRoot + "pictures/";
    std::filesystem::create_directories(folder);
    WriteImage(folder + "a.bmp", 40, 30, false);
    WriteImage(folder + "new1.bmp", 2000, 1500, false);
    WriteImage(folder + "new2.jpg", 64, 48, true);
    std::ofstream(folder + "broken.jpg") << "not a picture";

    LibraryManager manager(mHost, mFakes.services, mFolders);
    DefaultSettings(Access::settings(manager));
    LibraryEntry known;
    known.caption = "a.bmp";
    known.cells = {"1*1", "Small", "2 colors", "Mine", "Tiled", folder};
    Access::rows(manager).append(Entry("z.jpg"));
    Access::rows(manager).append(known);
    BusyLog busy;
    manager.setBusyHooks(busy.hooks());

    manager.addFiles();  // cancelled
    EXPECT_EQ(manager.rowCount(), 2u);
    EXPECT_EQ(busy.calls, "");
    mHost.imageChoices = {
        {folder + "new2.jpg", folder + "a.bmp", folder + "new1.bmp", folder + "broken.jpg"}};
    manager.addFiles();

    EXPECT_EQ(Captions(manager), "z.jpg,a.bmp,new2.jpg,new1.bmp,broken.jpg");
    EXPECT_EQ(manager.model().rowCount(), 5);
    const auto& cells = [&](std::size_t row) { return manager.model().rowAt(row).cells; };
    EXPECT_EQ(cells(1),
              (std::array<std::string, 6>{"40*30", "Small", "Truecolor", "Mine", "Tiled", folder}));
    EXPECT_EQ(manager.model().rowAt(1).icon, 1);
    EXPECT_EQ(cells(2),
              (std::array<std::string, 6>{"64*48", "Small", "Truecolor", "Auto", "Auto", folder}));
    EXPECT_EQ(manager.model().rowAt(2).icon, 2);
    EXPECT_EQ(cells(3)[kCellGrouping], "Large");
    EXPECT_EQ(cells(4),
              (std::array<std::string, 6>{"0*0", "N/A", "Unknown", "Auto", "Auto", folder}));
    EXPECT_EQ(manager.model().rowAt(4).icon, 0);
    EXPECT_EQ(busy.calls, "bspapapapae");
    EXPECT_EQ(busy.steps, 4u);
}

// A name with a line break or a field marker would make every later save of
// the library fail: such files are not added, and the user is told which.
TEST_F(LibraryManagerTest, AddingRefusesFileNamesALibraryFileCannotHold) {
    const std::string folder = mRoot + "pictures/";
    std::filesystem::create_directories(folder);
    const std::vector<std::string> refused = {folder + "two\nlines.bmp", folder + "a#IN#b.bmp"};
    for (const std::string& name : refused) WriteImage(name, 8, 8, false);
    WriteImage(folder + "fine #1.bmp", 8, 8, false);

    LibraryManager manager(mHost, mFakes.services, mFolders);
    DefaultSettings(Access::settings(manager));
    BusyLog busy;
    manager.setBusyHooks(busy.hooks());
    mHost.imageChoices = {{refused[0], folder + "fine #1.bmp", refused[1]}};
    manager.addFiles();

    EXPECT_EQ(Captions(manager), "fine #1.bmp");
    // Progress counts all three chosen files, the refused ones too. The single notice shows the
    // line break as the two characters \n.
    EXPECT_EQ(busy.calls, "bspapapae");
    ASSERT_EQ(mHost.notices.size(), 1u);
    EXPECT_NE(mHost.notices[0].find("two\\nlines.bmp"), std::string::npos) << mHost.notices[0];
    EXPECT_NE(mHost.notices[0].find("a#IN#b.bmp"), std::string::npos) << mHost.notices[0];
    manager.saveWallpaperLibrary();
    EXPECT_TRUE(mFakes.messages->shown.empty());  // the library still saves
}

// A missing file keeps its row, inscription, display and folder. Its size, grouping and colours
// become 0*0, N/A and Unknown with icon 0, while the present file is read again.
TEST_F(LibraryManagerTest, UpdatingKeepsRowsOfMissingFilesAsUnreadable) {
    const std::string folder = mRoot + "pictures/";
    std::filesystem::create_directories(folder);
    WriteImage(folder + "here.bmp", 30, 20, false);
    LibraryManager manager(mHost, mFakes.services, mFolders);
    DefaultSettings(Access::settings(manager));
    LibraryEntry gone = Entry("gone.jpg");
    gone.cells[kCellInscription] = "(Append) Hi";
    gone.cells[kCellDisplay] = "Stretched";
    gone.cells[kCellPath] = folder;
    LibraryEntry here = Entry("here.bmp");
    here.cells[kCellPath] = folder;
    Access::rows(manager).append(gone);
    Access::rows(manager).append(here);
    BusyLog busy;
    manager.setBusyHooks(busy.hooks());
    manager.updateLibrary();

    EXPECT_EQ(
        manager.model().rowAt(0).cells,
        (std::array<std::string, 6>{"0*0", "N/A", "Unknown", "(Append) Hi", "Stretched", folder}));
    EXPECT_EQ(manager.model().rowAt(0).icon, 0);
    EXPECT_EQ(manager.model().rowAt(1).cells[kCellDimensions], "30*20");
    EXPECT_EQ(manager.model().rowAt(1).icon, 1);
    EXPECT_EQ(busy.calls, "bspapae");
}

TEST_F(LibraryManagerTest, BusyModeEndsAlsoWhenTheLoopFails) {
    LibraryManager manager(mHost, mFakes.services, mFolders);
    Fill(manager, {"a", "b", "c"});
    BusyLog busy;
    busy.failAtEvents = 1;
    manager.setBusyHooks(busy.hooks());
    // The second processEvents throws. The end hook still runs ("bspape"), and the three rows
    // remain.
    EXPECT_THROW(manager.updateLibrary(), PapyraError);
    EXPECT_EQ(busy.calls, "bspape");
    EXPECT_EQ(manager.model().rowCount(), 3);
}

}  // namespace
}  // namespace papyra::hub

// A core application is enough here; these tests build no widgets.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
