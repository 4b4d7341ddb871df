#pragma once

#include <QImage>
#include <QWidget>

namespace quelvara {

// The borderless white control the pages are seen on: it shows the top-left part of the page
// image it is given and white where that image does not reach.
class PageArea : public QWidget {
    Q_OBJECT

public:
    explicit PageArea(QWidget* parent = nullptr);

    // The image stays the caller's; the area paints from it until given another.
    void showImage(const QImage* image);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The second press of a quick double press arrives as a double-click; it is delivered
    // again as the press it is, so whoever watches the area's presses sees every one.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QImage* source = nullptr;
};

} // namespace quelvara
