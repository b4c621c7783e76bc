#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/HotkeyService.h"

class QDBusMessage;

namespace papyra {

// The preferred trigger of a shortcut code as the freedesktop.org shortcuts
// specification writes it ("CTRL+ALT+SHIFT+" then the key's keysym name, as
// "ALT+c" or "CTRL+F5"), or empty for 0 or a key with no name here.
std::string PortalTriggerOfShortcut(std::uint16_t shortcut);

// What the portal shows for one hotkey identifier: an id of its own and a
// description the user reads in the desktop's shortcut settings.
struct PortalHotkeyName {
    std::string id;
    std::string description;
};

// Global hotkeys through the XDG desktop portal's GlobalShortcuts interface
// on the session bus: a session is created and every registered hotkey bound
// to it at once, its code as the preferred trigger (the desktop may let the
// user choose another). A change of the hotkeys closes the session and binds
// the new set in a new one, since a session binds only once. Activated
// signals of the session report the identifier. Registration answers at once
// and binds when the event loop next runs.
class PortalHotkeys final : public QObject, public HotkeyService {
    Q_OBJECT

  public:
    using Pressed = std::function<void(int identifier)>;
    // Told when the portal refuses or lacks the interface, with the reason.
    using Failed = std::function<void(const std::string& reason)>;

    PortalHotkeys(std::map<int, PortalHotkeyName> names, Pressed pressed, Failed failed);
    ~PortalHotkeys() override;

    // Whether the session bus offers org.freedesktop.portal.GlobalShortcuts.
    static bool Available();

    bool registerHotkey(int identifier, std::uint16_t shortcut) override;
    void unregisterHotkey(int identifier) override;

    // The ids bound by the last answer of the portal (tests, diagnostics).
    QStringList boundIds() const { return mBound; }

  private slots:
    void onResponse(uint code, const QVariantMap& results);
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options).
    void onActivated(const QDBusMessage& message);

  private:
    void scheduleBind();
    void bindNow();
    void closeSession();
    QString nextToken();
    QString requestPath(const QString& token) const;
    // Follows the Response signal of the request at `path` (mPendingRequest);
    // stopListening drops the one followed now.
    void listenForResponse(const QString& path);
    void stopListening();
    PortalHotkeyName nameOf(int identifier) const;

    std::map<int, PortalHotkeyName> mNames;
    Pressed mPressed;
    Failed mFailed;
    std::map<int, std::uint16_t> mWanted;  // identifier -> shortcut code
    std::map<int, std::uint16_t> mAsked;   // what the current session was given
    enum class Step { Idle, Creating, Binding } mStep = Step::Idle;
    bool mBindScheduled = false;
    bool mBindAgain = false;
    QString mSession;
    QString mPendingRequest;
    QVariant mPendingShortcuts;  // the a(sa{sv}) list of the bind under way
    QStringList mBound;
    int mTokens = 0;
};

}  // namespace papyra
