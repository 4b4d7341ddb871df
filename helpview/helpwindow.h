#pragma once

#include "helpview/helpids.h"
#include "helpview/helpmessage.h"
#include "helpview/helpresources.h"
#include "helpview/pagecache.h"
#include "helpview/pagesmenu.h"

#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <optional>

class QMouseEvent;
class QWheelEvent;

namespace quelvara {

class PageArea;

// The window "AYUDA": the ten help pages one under the other, paged with the "Paginas" menu and
// dragged up and down with the left button, moved with the wheel and the keys. The caption names
// the page under the pointer.
class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    // The pages come from `load`, by default the embedded set for the screen; `scale` is the
    // strip's device pixel ratio.
    explicit HelpWindow(const PageLoader& load = {}, int scale = screenHelpImageScale());
    ~HelpWindow() override;

    void onCommand(int id);
    // Shows page `page` from its top; a page that does not exist brings a message instead.
    void goToPage(int page);

    int currentPage() const { return page; }
    qint64 stripTop() const { return top; }
    bool dragging() const { return dragActive; }
    PageArea& pageArea() const { return *area; }
    PageCache& pageCache() { return pages; }
    const PagesMenu& pagesMenu() const { return menu; }

    // Replaceable so the message can be checked without a user.
    std::function<void(QWidget*, const QString&)> message = showHelpMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createWindow();
    void addPageArea();
    void placeWindow();
    void pointerMoved(QPoint position);
    void wheelTurned(const QWheelEvent& event);
    void showPageUnderPointer(QPoint position);
    // Moves the pages by `pixels` (down when positive), kept between the top of the first page
    // and the bottom of the last.
    void scrollBy(qint64 pixels);
    void leftButton(const QMouseEvent& event);
    void leftPressed(QPoint position);
    void leftReleased();
    bool onStrip(QPoint position) const;
    void render();
    // Keeps the pages in view (and beside it) and starts unpacking those not yet unpacked.
    void keepPagesInView();
    void keepPagesNearView();

    PageCache pages;
    bool pagesAhead = false; // whether the pages beside the view are kept yet
    qint64 top = 0;
    int page = FirstPage;
    bool dragActive = false;
    QPoint last;
    std::optional<QPoint> pointer; // over the page area, in its coordinates
    int wheelAngle = 0;            // what the wheel turned that has not yet moved a pixel
    PageArea* area = nullptr;
    PagesMenu menu;
};

} // namespace quelvara
