#include "common/gui/HelpViewer.h"

#include <QAction>
#include <QFileInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include "common/gui/MessageCatalogue.h"

namespace papyra {

HelpViewer::HelpViewer() : mBrowser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Papyra 1.1 Help"));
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
    static HelpViewer* viewer = new HelpViewer();
    return *viewer;
}

void HelpViewer::showPage(const QString& file) {
    if (QFileInfo::exists(file)) {
        mBrowser->setSource(QUrl::fromLocalFile(file));
    } else {
        mBrowser->setHtml(QStringLiteral("<h2>Page not found</h2><p>The help page %1 is missing. "
                                         "Reinstalling Papyra restores it.</p>")
                              .arg(file.toHtmlEscaped()));
    }
    show();
    raise();
    activateWindow();
}

}  // namespace papyra
