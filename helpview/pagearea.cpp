#include "helpview/pagearea.h"

#include "helpview/helpids.h"
#include "helpview/pageaccessible.h"
#include "helpview/pageview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace quelvara {

// The base class gets no parent: one given while it is being built announces the widget to
// readers, and the plain interface they would get then stays cached for it.
PageArea::PageArea(QWidget* parent) : QWidget(nullptr) {
    installPageAccessible();
    setParent(parent);
    setObjectName(QString::number(PageAreaId));
    setFixedSize(PageAreaWidth, PageAreaHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // moves without a button name the page too
    // The window's keys act on the pages, so the pages take the focus as the window opens (the
    // only control that can): a reader then names the page in view, not only the window.
    setFocusPolicy(Qt::StrongFocus);
}

void PageArea::showPages(PageCache* pages, qint64 stripTop) {
    source = pages;
    top = stripTop;
    update();
}

void PageArea::setPageInView(int shown) {
    if (shown == page)
        return;
    page = shown;
    const QString before = text.text;
    text = helpPageText(page);
    PageAccessible::pageChanged(*this, before);
}

int pageInView(qint64 stripTop) {
    const qint64 viewTop = -stripTop;
    int best = 0;
    qint64 bestCover = 0;
    for (int page = FirstPage; page <= LastPage; ++page) {
        const qint64 pageTop = static_cast<qint64>(page - FirstPage) * PageSpacing;
        const qint64 cover =
            std::min(viewTop + PageAreaHeight, pageTop + PageHeight) - std::max(viewTop, pageTop);
        if (cover > bestCover) {
            best = page;
            bestCover = cover;
        }
    }
    if (best != 0)
        return best;
    return viewTop < 0 ? FirstPage : LastPage;
}

void PageArea::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(this, &press);
    event->setAccepted(press.isAccepted());
}

void PageArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect() & rect();
    if (source == nullptr) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    paintPageView(painter, dirty, top, *source);
}

} // namespace quelvara
