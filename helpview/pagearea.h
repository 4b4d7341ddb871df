#pragma once

#include "helpview/pagetext.h"

#include <QWidget>

namespace quelvara {

class PageCache;

// The borderless white control the pages are seen on: it paints the pages it is given straight
// from their images, with the strip's top where it is told, and white where no page is. Readers
// get the text of the page in view, named by its title.
class PageArea : public QWidget {
    Q_OBJECT

public:
    explicit PageArea(QWidget* parent = nullptr);

    // The pages stay the caller's; the area paints from them until given others.
    void showPages(PageCache* pages, qint64 stripTop);

    // The page most of the area shows, 1 to 10; readers are told when it changes.
    void setPageInView(int page);
    int pageInView() const { return page; }
    const PageText& pageText() const { return text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The second press of a quick double press arrives as a double-click; it is delivered
    // again as the press it is, so whoever watches the area's presses sees every one.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PageCache* source = nullptr;
    qint64 top = 0;
    int page = 0;
    PageText text;
};

// The page that covers most of the page area with the strip's top at `stripTop` (the upper one
// of two that cover as much); beyond the strip, the nearest page.
int pageInView(qint64 stripTop);

} // namespace quelvara
