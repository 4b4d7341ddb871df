/*
 * Draws a framed picture with its caption, or a dashed placeholder, as one image to set into a
 * page. makeFigure chooses the content, measures frame and caption in page pixels, and only then
 * creates the canvas and paints on it. The images carry their device pixel ratio, so the same
 * layout arithmetic serves each scale.
 */
#include "figure.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace quelvara {

namespace {

constexpr int CaptionGap = 6;
const QColor FrameColor(0x8a, 0x94, 0xa6);
const QColor CaptionColor(0x44, 0x4c, 0x5a);

QFont captionFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setItalic(true);
    return font;
}

// The size in page pixels: an image of 400 x 200 device pixels at ratio 2 counts as 200 x 100.
QSize pageSize(const QImage& image) {
    return image.deviceIndependentSize().toSize();
}

QImage fittedPicture(const QImage& picture, QSize box) {
    const QSize size = pageSize(picture);
    if (size.width() <= box.width() && size.height() <= box.height()) {
        return picture;
    }
    const qreal ratio = picture.devicePixelRatio();
    if (ratio == 1) {
        return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The page pixels the 1x picture gets, so both sets lay the page out alike.
    const QSize fitted = size.scaled(box, Qt::KeepAspectRatio);
    // The proportions are already settled in `fitted`, so the exact device size is asked for here.
    // At ratio 2, a picture of 600 x 300 page pixels in a 300 x 300 box is fitted to 300 x 150 and
    // scaled to 600 x 300 device pixels.
    QImage scaled = picture.scaled(fitted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

QImage placeholder(QSize box, const QString& caption, int scale) {
    QImage image(box * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(0xf3, 0xf5, 0xf8));
    QPainter painter(&image);
    painter.setPen(QPen(FrameColor, 1.5, Qt::DashLine));
    // The pen is 1.5 wide and reaches 0.75 to either side of its line, so an inset of 1 keeps the
    // dashes inside the image.
    painter.drawRect(QRectF(1, 1, box.width() - 2, box.height() - 2));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(CaptionColor);
    const QRect inside = image.rect().adjusted(16, 16, -16, -16);
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap,
                     caption + QStringLiteral("\n\n(imagen en preparación)"));
    return image;
}

} // namespace

QImage makeFigure(const QImage* picture, QSize box, const QString& caption, int leftPadding,
                  int scale) {
    const QImage shown =
        picture != nullptr ? fittedPicture(*picture, box) : placeholder(box, caption, scale);
    const QSize shownSize = pageSize(shown);
    // One pixel of frame on each side of the picture.
    const int frameWidth = shownSize.width() + 2;
    const QFont font = captionFont();
    const QFontMetrics metrics(font);
    // A placeholder has the caption written inside it, so none is measured or drawn below.
    const QString captionText = picture != nullptr ? caption : QString();
    // The caption wraps at the frame's width, but not below 160, so under a narrow picture it may
    // be wider than the frame and then sets the figure's width.
    const QRect captionRect =
        captionText.isEmpty()
            ? QRect()
            : metrics.boundingRect(QRect(0, 0, std::max(frameWidth, 160), 1000),
                                   Qt::AlignHCenter | Qt::TextWordWrap, captionText);
    const int width = std::max(frameWidth, captionRect.width()) + leftPadding;
    const int height =
        shownSize.height() + 2 + (captionRect.isNull() ? 0 : CaptionGap + captionRect.height());

    QImage figure(width * scale, height * scale, QImage::Format_ARGB32);
    figure.setDevicePixelRatio(scale);
    figure.fill(Qt::white);
    QPainter painter(&figure);
    // Centres the frame in what the padding leaves. A picture 100 wide with a caption 150 wide and
    // a padding of 12 gives a frame of 102, a width of 162 and a left edge at 12 + 48 / 2 = 36.
    const int left = leftPadding + (width - leftPadding - frameWidth) / 2;
    painter.drawImage(left + 1, 1, shown);
    painter.setPen(FrameColor);
    // An outline one pixel thick covers one pixel more than the width and height given, so these
    // values put it just around the picture drawn at (left + 1, 1).
    painter.drawRect(left, 0, frameWidth - 1, shownSize.height() + 1);
    if (!captionRect.isNull()) {
        painter.setFont(font);
        painter.setPen(CaptionColor);
        painter.drawText(QRect(leftPadding, shownSize.height() + 2 + CaptionGap,
                               width - leftPadding, captionRect.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, captionText);
    }
    return figure;
}

} // namespace quelvara
