/*
 * Registers global hotkeys through the desktop portal's GlobalShortcuts D-Bus interface and
 * reports their activations by identifier. Changes to the wanted set are merged by a zero-delay
 * timer into bindNow. It opens a fresh session with CreateSession, then, on that request's
 * Response, calls BindShortcuts with the same list and records the ids the portal bound. A step
 * machine (Idle, Creating, Binding) keeps one request in flight; changes arriving meanwhile set
 * mBindAgain and rebind after the answer. Activated signals must match the current session and an
 * asked identifier's id before the pressed callback runs.
 */
#include "platform/freedesktop/PortalHotkeys.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QList>
#include <QTimer>

#include "platform/ShortcutCode.h"

namespace {

// One element of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    // id is the name the portal knows the shortcut by; properties carry the description and the
    // optional preferred_trigger.
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

// Marshals as a D-Bus structure, the sa{sv} element of the portal's lists. Usable only after
// RegisterTypes has run.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

// Declared at global scope, as the macro requires, so QVariant::fromValue can hold the list for
// the calls below.
Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcutList)

namespace papyra {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The portal answers at once; activating it on a fresh bus takes a moment.
constexpr int kAvailableTimeoutMs = 5000;

// X keysym names of the virtual-key codes the hotkey box records.
std::string KeyNameOfVirtualKey(int vk) {
    // Letters become lower-case keysym names, so 0x41 gives "a". Keypad digits give "KP_0" to
    // "KP_9", and 0x70 to 0x87 give "F1" to "F24". An unknown code gives an empty string, which
    // makes PortalTriggerOfShortcut return empty.
    if ((vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 'a'));
    if (vk >= 0x60 && vk <= 0x69) return "KP_" + std::to_string(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x70 + 1);
    static const std::map<int, const char*> names = {
        {0x08, "BackSpace"},  {0x09, "Tab"},          {0x0C, "Clear"},       {0x0D, "Return"},
        {0x13, "Pause"},      {0x1B, "Escape"},       {0x20, "space"},       {0x21, "Prior"},
        {0x22, "Next"},       {0x23, "End"},          {0x24, "Home"},        {0x25, "Left"},
        {0x26, "Up"},         {0x27, "Right"},        {0x28, "Down"},        {0x2C, "Print"},
        {0x2D, "Insert"},     {0x2E, "Delete"},       {0x2F, "Help"},        {0x6A, "KP_Multiply"},
        {0x6B, "KP_Add"},     {0x6C, "KP_Separator"}, {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"},
        {0x6F, "KP_Divide"},  {0x91, "Scroll_Lock"},  {0xBA, "semicolon"},   {0xBB, "equal"},
        {0xBC, "comma"},      {0xBD, "minus"},        {0xBE, "period"},      {0xBF, "slash"},
        {0xC0, "grave"},      {0xDB, "bracketleft"},  {0xDC, "backslash"},   {0xDD, "bracketright"},
        {0xDE, "apostrophe"},
    };
    const auto found = names.find(vk);
    return found == names.end() ? std::string() : found->second;
}

// Accepts the handle either as an object path, chosen only when the exact user type is
// QDBusObjectPath, or as anything toString reads.
QString SessionHandleOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

void RegisterTypes() {
    // The static initializer runs the registration once, on the first construction.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcutList>();
        return true;
    }();
    (void)registered;
}

}  // namespace

// Modifiers are written in the fixed order CTRL, ALT, SHIFT, so Ctrl+Shift with 0x41 gives
// "CTRL+SHIFT+a".
std::string PortalTriggerOfShortcut(std::uint16_t shortcut) {
    const ShortcutParts parts = SplitShortcut(shortcut);
    const std::string key = KeyNameOfVirtualKey(parts.virtualKey);
    if (key.empty()) return {};
    std::string trigger;
    if (parts.control) trigger += "CTRL+";
    if (parts.alt) trigger += "ALT+";
    if (parts.shift) trigger += "SHIFT+";
    return trigger + key;
}

PortalHotkeys::PortalHotkeys(std::map<int, PortalHotkeyName> names, Pressed pressed, Failed failed)
    : mNames(std::move(names)), mPressed(std::move(pressed)), mFailed(std::move(failed)) {
    // Runs before any shortcut list is marshalled or unmarshalled.
    RegisterTypes();
    // The whole message: a slot of the signal's own types is refused here.
    QDBusConnection::sessionBus().connect(kService, kObject, kInterface,
                                          QStringLiteral("Activated"), this,
                                          SLOT(onActivated(QDBusMessage)));
}

PortalHotkeys::~PortalHotkeys() {
    closeSession();
}

// A blocking Get of the interface's version property. An error reply or a timeout after
// kAvailableTimeoutMs reads as unavailable, and the caller waits all that time.
bool PortalHotkeys::Available() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(get, QDBus::Block, kAvailableTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Only records the wish; the portal hears of it when the scheduled bind runs. Zero is refused as
// no shortcut.
bool PortalHotkeys::registerHotkey(int identifier, std::uint16_t shortcut) {
    if (shortcut == 0) return false;
    mWanted[identifier] = shortcut;
    scheduleBind();
    return true;
}

void PortalHotkeys::unregisterHotkey(int identifier) {
    // Rebinds only when an identifier was actually removed.
    if (mWanted.erase(identifier)) scheduleBind();
}

void PortalHotkeys::scheduleBind() {
    // Several changes in one event-loop turn lead to a single bindNow.
    if (mBindScheduled) return;
    mBindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        mBindScheduled = false;
        bindNow();
    });
}

PortalHotkeyName PortalHotkeys::nameOf(int identifier) const {
    const auto found = mNames.find(identifier);
    if (found != mNames.end()) return found->second;
    // Identifiers without a given name get generated ones, e.g. "hotkey-3" and "Hotkey 3".
    return {"hotkey-" + std::to_string(identifier), "Hotkey " + std::to_string(identifier)};
}

QString PortalHotkeys::nextToken() {
    // The pid plus a per-object counter keeps each token distinct.
    return QStringLiteral("papyra_%1_%2").arg(::getpid()).arg(++mTokens);
}

QString PortalHotkeys::requestPath(const QString& token) const {
    // The portal's documented request path: the caller's unique name without
    // its ":" and with "." as "_".
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kObject + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void PortalHotkeys::closeSession() {
    // Close is sent without waiting for its answer. mBound is cleared because a closed session
    // binds nothing.
    if (!mSession.isEmpty()) {
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            kService, mSession, QStringLiteral("org.freedesktop.portal.Session"),
            QStringLiteral("Close")));
    }
    mSession.clear();
    mBound.clear();
}

void PortalHotkeys::bindNow() {
    if (mStep != Step::Idle) {
        mBindAgain = true;  // after the answer under way
        return;
    }
    // Nothing to do when the same set was already asked and a session exists, or when nothing is
    // wanted and nothing was asked. Any other change tears the session down and starts a new one.
    if (mWanted == mAsked && (!mSession.isEmpty() || mWanted.empty())) return;
    closeSession();
    // Set before the request so onActivated and the next comparison see it. The failure paths
    // clear it again so a later bind retries.
    mAsked = mWanted;
    // An empty wanted set ends with the session closed and nothing asked.
    if (mWanted.empty()) return;

    PortalShortcutList shortcuts;
    for (const auto& [identifier, code] : mWanted) {
        const PortalHotkeyName name = nameOf(identifier);
        QVariantMap properties{
            {QStringLiteral("description"), QString::fromStdString(name.description)}};
        const std::string trigger = PortalTriggerOfShortcut(code);
        // A code with no keysym name is still offered, only with its description.
        if (!trigger.empty())
            properties.insert(QStringLiteral("preferred_trigger"), QString::fromStdString(trigger));
        shortcuts.append({QString::fromStdString(name.id), properties});
    }
    const QString token = nextToken();
    // Subscribes to the predicted request path before the call, so a Response sent before the
    // method reply is not missed.
    listenForResponse(requestPath(token));
    mStep = Step::Creating;
    QDBusMessage create = QDBusMessage::createMethodCall(kService, kObject, kInterface,
                                                         QStringLiteral("CreateSession"));
    // Backends of the interface's first release (Plasma 5.27) take the
    // shortcuts with the session; later ones ignore the key.
    create << QVariantMap{{QStringLiteral("handle_token"), token},
                          {QStringLiteral("session_handle_token"), token},
                          {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}};
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(create), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, shortcuts](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                // A failed call goes back to Idle without a session and forgets the asked set.
                if (reply.isError()) {
                    stopListening();
                    mStep = Step::Idle;
                    mAsked.clear();
                    if (mFailed)
                        mFailed("the desktop portal offers no global shortcuts (" +
                                reply.error().message().toStdString() + ")");
                    return;
                }
                // Kept for the bind that follows the session's answer.
                mPendingShortcuts = QVariant::fromValue(shortcuts);
                const QString handle = reply.value().path();
                if (handle != mPendingRequest) {
                    // An older portal chose its own request path.
                    stopListening();
                    listenForResponse(handle);
                }
            });
}

void PortalHotkeys::listenForResponse(const QString& path) {
    mPendingRequest = path;
    QDBusConnection::sessionBus().connect(kService, path, kRequest, QStringLiteral("Response"),
                                          this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalHotkeys::stopListening() {
    QDBusConnection::sessionBus().disconnect(kService, mPendingRequest, kRequest,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
}

void PortalHotkeys::onResponse(uint code, const QVariantMap& results) {
    stopListening();
    // The step is read before being reset, since each branch depends on which request answered.
    const Step step = mStep;
    mStep = Step::Idle;
    // Any non-zero code is a refusal, and 1 is labelled cancelled. The session is closed and
    // mAsked cleared so the next bindNow starts over.
    if (code != 0) {
        mAsked.clear();
        closeSession();
        if (mFailed)
            mFailed(std::string(step == Step::Creating ? "the desktop portal refused a session"
                                                       : "the desktop portal refused the hotkeys") +
                    (code == 1 ? " (cancelled)" : ""));
    } else if (step == Step::Creating) {
        // Stays in Binding and returns before the mBindAgain check, so a change made meanwhile
        // waits for the bind's answer.
        mSession = SessionHandleOf(results.value(QStringLiteral("session_handle")));
        const QString token = nextToken();
        listenForResponse(requestPath(token));
        mStep = Step::Binding;
        QDBusMessage bind = QDBusMessage::createMethodCall(kService, kObject, kInterface,
                                                           QStringLiteral("BindShortcuts"));
        // The empty string is the parent-window argument, none here.
        bind << QVariant::fromValue(QDBusObjectPath(mSession)) << mPendingShortcuts << QString()
             << QVariantMap{{QStringLiteral("handle_token"), token}};
        QDBusConnection::sessionBus().asyncCall(bind);
        return;
    } else if (step == Step::Binding) {
        // mBound becomes exactly the ids the portal reports. A missing or non-array value leaves
        // it empty.
        mBound.clear();
        const QDBusArgument list =
            results.value(QStringLiteral("shortcuts")).value<QDBusArgument>();
        PortalShortcutList bound;
        if (list.currentType() == QDBusArgument::ArrayType) list >> bound;
        for (const PortalShortcut& shortcut : bound) mBound << shortcut.id;
    }
    // A bind requested during the exchange runs now that the step machine is Idle.
    if (mBindAgain) {
        mBindAgain = false;
        scheduleBind();
    }
}

void PortalHotkeys::onActivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || !mPressed) return;
    // Signals from another or an older session are ignored. The empty-session check keeps anything
    // from matching before a session exists.
    if (SessionHandleOf(arguments[0]) != mSession || mSession.isEmpty()) return;
    const QString id = arguments[1].toString();
    // Searches only the asked identifiers, so a shortcut from an earlier set reports nothing. The
    // first identifier whose name id matches is reported.
    for (const auto& [identifier, code] : mAsked) {
        (void)code;
        if (QString::fromStdString(nameOf(identifier).id) == id) {
            mPressed(identifier);
            return;
        }
    }
}

}  // namespace papyra
