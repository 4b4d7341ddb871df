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

QImage fittedPicture(const QImage& picture, QSize box) {
    if (picture.width() <= box.width() && picture.height() <= box.height()) {
        return picture;
    }
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage placeholder(QSize box, const QString& caption) {
    QImage image(box, QImage::Format_ARGB32);
    image.fill(QColor(0xf3, 0xf5, 0xf8));
    QPainter painter(&image);
    painter.setPen(QPen(FrameColor, 1.5, Qt::DashLine));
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

QImage makeFigure(const QImage* picture, QSize box, const QString& caption, int leftPadding) {
    const QImage shown =
        picture != nullptr ? fittedPicture(*picture, box) : placeholder(box, caption);
    const int frameWidth = shown.width() + 2;
    const QFont font = captionFont();
    const QFontMetrics metrics(font);
    const QString captionText = picture != nullptr ? caption : QString();
    const QRect captionRect =
        captionText.isEmpty()
            ? QRect()
            : metrics.boundingRect(QRect(0, 0, std::max(frameWidth, 160), 1000),
                                   Qt::AlignHCenter | Qt::TextWordWrap, captionText);
    const int width = std::max(frameWidth, captionRect.width()) + leftPadding;
    const int height =
        shown.height() + 2 + (captionRect.isNull() ? 0 : CaptionGap + captionRect.height());

    QImage figure(width, height, QImage::Format_ARGB32);
    figure.fill(Qt::white);
    QPainter painter(&figure);
    const int left = leftPadding + (width - leftPadding - frameWidth) / 2;
    painter.drawImage(left + 1, 1, shown);
    painter.setPen(FrameColor);
    painter.drawRect(left, 0, frameWidth - 1, shown.height() + 1);
    if (!captionRect.isNull()) {
        painter.setFont(font);
        painter.setPen(CaptionColor);
        painter.drawText(QRect(leftPadding, shown.height() + 2 + CaptionGap, width - leftPadding,
                               captionRect.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, captionText);
    }
    return figure;
}

} // namespace quelvara
