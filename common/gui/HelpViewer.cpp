/*
 * Runs one help window per program. Instance creates it on first use. showPage loads a page and
 * makes the window a child window of whatever modal dialog is up. The event filter on that dialog
 * detaches the viewer as soon as the dialog hides, before the dialog goes away.
 */
#include "common/gui/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "common/gui/MessageCatalogue.h"

namespace papyra {

HelpViewer::HelpViewer() : mBrowser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Papyra 1.1 Help"));
    // With this, closing the help window does not count toward quitting the application when its
    // last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(720, 560);
    mBrowser->setOpenExternalLinks(true);
    setCentralWidget(mBrowser);
    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    QAction* forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    connect(back, &QAction::triggered, mBrowser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, mBrowser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this,
            [this] { showPage(QString::fromStdString(HelpFolder() + HelpPageOf(1))); });
    connect(mBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
}

HelpViewer& HelpViewer::Instance() {
    // A QPointer, so that if the viewer is ever destroyed, for instance as a child of a deleted
    // owner, the next call builds a new one instead of returning a dangling reference.
    static QPointer<HelpViewer> viewer;
    if (!viewer) viewer = new HelpViewer();
    return *viewer;
}

void HelpViewer::attachTo(QWidget* owner) {
    if (owner == this || owner == mOwner) return;
    if (mOwner) mOwner->removeEventFilter(this);
    const bool shown = isVisible();
    const QRect placed = geometry();
    // setParent hides a widget, which is why the visibility and geometry are saved before it and
    // restored after it. Qt::Window keeps the viewer a separate top-level window.
    setParent(owner, Qt::Window);
    mOwner = owner;
    if (owner) owner->installEventFilter(this);
    if (shown) {
        setGeometry(placed);
        show();
    }
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    // The owner hides before it is destroyed: the viewer leaves it at once,
    // then joins whatever modal dialog is still up.
    if (watched == mOwner && event->type() == QEvent::Hide) {
        attachTo(nullptr);
        // Deferred to the event loop so that the hide finishes first and activeModalWidget reports
        // the dialog that remains, if any. A viewer closed by then stays on its own.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) attachTo(QApplication::activeModalWidget());
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void HelpViewer::showPage(const QString& file) {
    if (QFileInfo::exists(file)) {
        mBrowser->setSource(QUrl::fromLocalFile(file));
    } else {
        // The path is HTML-escaped before it is put into the page.
        mBrowser->setHtml(QStringLiteral("<h2>Page not found</h2><p>The help page %1 is missing. "
                                         "Reinstalling Papyra restores it.</p>")
                              .arg(file.toHtmlEscaped()));
    }
    attachTo(QApplication::activeModalWidget());
    show();
    raise();
    activateWindow();
}

}  // namespace papyra
