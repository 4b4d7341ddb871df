#include "helpview/helpwindow.h"

#include "helpview/helpids.h"
#include "helpview/helpresources.h"
#include "helpview/pagearea.h"
#include "helpview/pageview.h"
#include "startup/pngicon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>

namespace quelvara {

namespace {

// The wheel and the keys keep the pages between the top of the first page and the bottom of the
// last, which then lies at the bottom of the page area.
constexpr qint64 HighestTop = 0;
constexpr qint64 LowestTop =
    -(static_cast<qint64>(LastPage - FirstPage) * PageSpacing + PageHeight - PageAreaHeight);

constexpr int AnglePerNotch = 120; // one notch of a wheel, in eighths of a degree
constexpr int PixelsPerNotch = 60;
constexpr int AnglePerPixel = AnglePerNotch / PixelsPerNotch;
constexpr int ArrowPixels = 20;
constexpr int PagePixels = PageAreaHeight;

} // namespace

HelpWindow::HelpWindow(const PageLoader& load, int scale) : pages(load, scale) {
    // With a core to spare, page 1 is unpacked on a worker while the window is built. On one core
    // that worker would only hold the window back: the page is then unpacked for the first paint,
    // and the pages beside it after that paint in any case.
    if (QThread::idealThreadCount() > 1) {
        keepPagesInView();
    }
    createWindow();
    addPageArea();
    menu.buildPagesMenu(*this, [this](int id) { onCommand(id); });
    menu.followPage(page);
    placeWindow();
    area->installEventFilter(this);
    area->setPageInView(pageInView(top));
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::createWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("AYUDA"));
    setWindowIcon(pngIcon(helpImagePath(HelpIconImage)));
}

void HelpWindow::addPageArea() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    area = new PageArea(client);
    area->move(PageAreaLeft, PageAreaTop);
    area->showPages(&pages, top);
}

void HelpWindow::placeWindow() {
    // The client area is measured below the menu bar, as the page area's place is.
    resize(HelpClientWidth, HelpClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(), size());
        frame.moveCenter(available.center());
        // On a screen smaller than the window keep the title bar reachable.
        move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    }
}

void HelpWindow::onCommand(int id) {
    switch (id) {
    case PreviousPageCommand:
        if (page <= FirstPage) {
            return;
        }
        --page;
        break;
    case NextPageCommand:
        if (page >= LastPage) {
            return;
        }
        ++page;
        break;
    case FirstPageCommand:
        page = FirstPage;
        break;
    case LastPageCommand:
        page = LastPage;
        break;
    default:
        return;
    }
    menu.followPage(page);
    goToPage(page);
}

void HelpWindow::goToPage(int number) {
    if (number < FirstPage || number > LastPage) {
        message(
            this,
            QStringLiteral("No puedo ir a la pagina %1\r\nLa pagina no existe ...").arg(number));
        return;
    }
    top = -static_cast<qint64>(number - FirstPage) * PageSpacing;
    render();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area) {
        switch (event->type()) {
        case QEvent::MouseMove:
            pointerMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            leftButton(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Leave:
            pointer.reset();
            break;
        case QEvent::Wheel:
            wheelTurned(*static_cast<QWheelEvent*>(event));
            break;
        case QEvent::Paint:
            if (!pagesAhead) {
                pagesAhead = true;
                keepPagesInView();
                QMetaObject::invokeMethod(
                    this, [this] { keepPagesNearView(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    // The area's own handling always runs after ours.
    return QMainWindow::eventFilter(watched, event);
}

void HelpWindow::leftButton(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    if (event.type() == QEvent::MouseButtonPress) {
        leftPressed(event.position().toPoint());
    } else {
        leftReleased();
    }
}

void HelpWindow::pointerMoved(QPoint position) {
    // A drag reports moves outside the area too.
    pointer = area->rect().contains(position) ? std::optional(position) : std::nullopt;
    // Before a drag moves the pages.
    showPageUnderPointer(position);
    if (!dragActive) {
        return;
    }
    area->setCursor(Qt::CrossCursor);
    top += position.y() - last.y();
    last = position;
    render();
}

void HelpWindow::leftPressed(QPoint position) {
    if (dragActive || !onStrip(position)) {
        return;
    }
    dragActive = true;
    area->setCursor(Qt::CrossCursor);
    last = position;
}

void HelpWindow::leftReleased() {
    dragActive = false;
    area->setCursor(Qt::ArrowCursor);
}

void HelpWindow::showPageUnderPointer(QPoint position) {
    // Division truncating toward zero: the number is not limited.
    const qint64 underPointer = (position.y() - top) / PageSpacing + 1;
    setWindowTitle(QStringLiteral("AYUDA Pagina %1").arg(underPointer));
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        scrollBy(ArrowPixels);
        break;
    case Qt::Key_Down:
        scrollBy(-ArrowPixels);
        break;
    case Qt::Key_PageUp:
        scrollBy(PagePixels);
        break;
    case Qt::Key_PageDown:
        scrollBy(-PagePixels);
        break;
    // Also where the menu greys the item: after the keys moved the pages, page 1 may be out of
    // sight while it is still the current page.
    case Qt::Key_Home:
        onCommand(FirstPageCommand);
        break;
    case Qt::Key_End:
        onCommand(LastPageCommand);
        break;
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void HelpWindow::wheelTurned(const QWheelEvent& event) {
    // Touchpads send many small turns: they add up to whole pixels.
    wheelAngle += event.angleDelta().y();
    const int pixels = wheelAngle / AnglePerPixel;
    wheelAngle %= AnglePerPixel;
    pointer = event.position().toPoint();
    scrollBy(pixels);
}

void HelpWindow::scrollBy(qint64 pixels) {
    if (pixels == 0) {
        return;
    }
    top = std::clamp(top + pixels, LowestTop, HighestTop);
    render();
    // The pages moved under a pointer that stayed put.
    if (pointer) {
        showPageUnderPointer(*pointer);
    }
}

bool HelpWindow::onStrip(QPoint position) const {
    return position.x() >= 0 && position.x() <= PageWidth && position.y() >= top &&
           position.y() <= top + StripHeight;
}

void HelpWindow::render() {
    keepPagesNearView();
    area->showPages(&pages, top);
    area->setPageInView(pageInView(top));
}

void HelpWindow::keepPagesInView() {
    const PageRange shown = pagesMeeting(top, 0, PageAreaHeight);
    pages.keep(shown.first, shown.last);
}

void HelpWindow::keepPagesNearView() {
    pagesAhead = true;
    const PageRange near = pagesNearView(top);
    pages.keep(near.first, near.last, pageInView(top));
}

} // namespace quelvara
