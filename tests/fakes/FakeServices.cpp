/*
 * Provides test doubles for the program's services. Each fake appends what it was asked to public
 * lists or counters and answers from settings a test fills in beforehand, such as failing
 * channels, queued answers or a success flag. MakeFakeServices builds one fake of each kind and
 * moves their ownership into the services bundle. It keeps raw pointers to them so a test can both
 * configure the fakes and inspect them afterwards. The registry compares keys and value names
 * without regard to letter case.
 */
#include "tests/fakes/FakeServices.h"

#include "common/gui/MessageCatalogue.h"
#include "platform/Error.h"

namespace papyra {

namespace {

// Only ASCII A-Z are lowered; other bytes stay as they are. For example, "Control Panel\Desktop"
// becomes "control panel\desktop".
std::string Folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

// A missing key and a missing name both give nullopt, which keeps them apart from a value stored
// as an empty string.
std::optional<std::string> FakeRegistryStore::readString(const std::string& key,
                                                         const std::string& name) const {
    const auto found = mKeys.find(Folded(key));
    if (found == mKeys.end()) return std::nullopt;
    const auto value = found->second.find(Folded(name));
    if (value == found->second.end()) return std::nullopt;
    return value->second;
}

// operator[] creates the key on its first write, and a later write to the same name overwrites the
// earlier value.
void FakeRegistryStore::writeString(const std::string& key, const std::string& name,
                                    const std::string& data) {
    mKeys[Folded(key)][Folded(name)] = data;
}

// Returns false when either the key or the name is absent. A key whose last value is deleted stays
// in the map, empty.
bool FakeRegistryStore::deleteValue(const std::string& key, const std::string& name) {
    const auto found = mKeys.find(Folded(key));
    return found != mKeys.end() && found->second.erase(Folded(name)) != 0;
}

// An empty string means the channel applies.
std::string FakeWallpaperChannels::notApplicableReason(Channel channel) const {
    return notApplicable.count(channel) ? "fake reason" : "";
}

void FakeWallpaperChannels::writeDesktopValues(const std::string& path, DisplayManner manner,
                                               bool withStyle) {
    record({Channel::DesktopValues, path, manner, withStyle});
}

// The path, manner and whether a composed bitmap was passed go to rootPaints. The generic call
// record holds only the channel. rootPaints is filled before record runs, so a paint still shows
// up there when the channel is set to fail.
void FakeWallpaperChannels::paintRootWindow(const std::string& path, DisplayManner manner,
                                            const Bitmap* composed) {
    rootPaints.push_back({path, manner, composed != nullptr});
    record({Channel::RootWindow, {}, kCentered, false});
}

void FakeWallpaperChannels::setDesktopEnvironment(const std::string& path, DisplayManner manner) {
    record({Channel::DesktopEnvironment, path, manner, false});
}

// The channel is copied before `call` is moved away. The call is stored before the throw, so a
// failing call still appears in `calls`.
void FakeWallpaperChannels::record(Call call) {
    const Channel channel = call.channel;
    calls.push_back(std::move(call));
    if (failing.count(channel)) throw PapyraError("fake channel failed");
}

// The counter is raised before the throw, so a failed rebuild still counts as an attempt.
void FakeDesktopToolbox::rebuildIconCache() {
    ++iconCacheRebuilds;
    if (failIconCache) throw PapyraError("Failed to set data for 'Shell Icon Size'");
}

DisplayModeResult FakeDesktopToolbox::changeDisplayMode(int width, int height) {
    displayModes.emplace_back(width, height);
    return displayModeResult;
}

bool FakeDesktopToolbox::openDisplaySettings() {
    ++displaySettingsOpened;
    return displaySettingsInstalled;
}

bool FakeProgramStarter::startProgram(const std::string& program,
                                      const std::vector<std::string>& arguments) {
    started.push_back({program, arguments});
    return succeeds;
}

bool FakeProgramStarter::openWithDesktop(const std::string& target) {
    opened.push_back(target);
    return succeeds;
}

bool FakePeerMessenger::findWindow(const std::string& title) {
    return running.count(title) != 0;
}

// With no running window of that title, nothing is recorded and nullopt is returned. Otherwise the
// answer callback receives the stored record, and without a callback the result is 0.
std::optional<std::int64_t> FakePeerMessenger::sendMessage(const std::string& title,
                                                           SuiteMessage message,
                                                           std::int64_t wParam,
                                                           std::int64_t lParam) {
    if (!findWindow(title)) return std::nullopt;
    delivered.push_back({title, message, wParam, lParam});
    return answer ? answer(delivered.back()) : 0;
}

// A code the catalogue does not know returns 0 and is not recorded.
int FakeMessagePresenter::showMessage(int code, const std::string& argument) {
    const auto box = CatalogueMessageOf(code, argument);
    if (!box) return 0;
    shown.push_back({code, argument});
    return nextAnswer(box->defaultButton);
}

int FakeMessagePresenter::showBox(const CatalogueMessage& box) {
    boxes.push_back(box);
    return nextAnswer(box.defaultButton);
}

// whileShown runs for every box, before the answer is chosen. Queued answers are used in the order
// they were queued, and once the queue is empty the box's default button is returned.
int FakeMessagePresenter::nextAnswer(int defaultButton) {
    if (whileShown) whileShown();
    if (answers.empty()) return defaultButton;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

FakeServices MakeFakeServices() {
    FakeServices fakes;
    auto registry = std::make_unique<FakeRegistryStore>();
    auto wallpaper = std::make_unique<FakeWallpaperChannels>();
    auto desktop = std::make_unique<FakeDesktopToolbox>();
    auto programs = std::make_unique<FakeProgramStarter>();
    auto peers = std::make_unique<FakePeerMessenger>();
    auto messages = std::make_unique<FakeMessagePresenter>();
    // The raw pointers are taken before the moves below. Moving a unique_ptr does not move the
    // object it owns, so these pointers stay valid as long as fakes.services lives.
    fakes.registry = registry.get();
    fakes.wallpaper = wallpaper.get();
    fakes.desktop = desktop.get();
    fakes.programs = programs.get();
    fakes.peers = peers.get();
    fakes.messages = messages.get();
    fakes.services = {std::move(registry), std::move(wallpaper), std::move(desktop),
                      std::move(programs), std::move(peers),     std::move(messages)};
    return fakes;
}

}  // namespace papyra
