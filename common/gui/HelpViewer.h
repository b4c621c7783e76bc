#pragma once

#include <QMainWindow>
#include <QPointer>

class QTextBrowser;

namespace papyra {

// The suite's help window: one per program, showing the HTML help pages.
// A widget: the UI thread only, never a worker.
//
// A modal dialog blocks every window of the program except its own child
// windows. Opened while one is up, the viewer therefore becomes a window of
// that dialog (a window of its own, owned by the dialog), so that it can be
// read, followed and closed beside it; when the dialog goes, the viewer is a
// window of its own again and stays open.
class HelpViewer : public QMainWindow {
  public:
    static HelpViewer& Instance();
    // Shows the window and opens the page file (a missing page says so).
    void showPage(const QString& file);
    QTextBrowser* browser() const { return mBrowser; }
    // The modal dialog the viewer belongs to now; null when it is on its own.
    QWidget* owner() const { return mOwner; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HelpViewer();
    // Makes the viewer a window of owner (null: of its own), keeping its
    // place, size and visibility.
    void attachTo(QWidget* owner);

    QTextBrowser* mBrowser = nullptr;
    QPointer<QWidget> mOwner;
};

}  // namespace papyra
