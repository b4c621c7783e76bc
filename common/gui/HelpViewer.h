#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace papyra {

// The suite's help window: one per program, showing the HTML help pages.
// A widget: the UI thread only, never a worker.
class HelpViewer : public QMainWindow {
  public:
    static HelpViewer& Instance();
    // Shows the window and opens the page file (a missing page says so).
    void showPage(const QString& file);
    QTextBrowser* browser() const { return mBrowser; }

  private:
    HelpViewer();
    QTextBrowser* mBrowser = nullptr;
};

}  // namespace papyra
