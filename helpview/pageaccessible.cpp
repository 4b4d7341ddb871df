/*
 * Presents the page area to screen readers through Qt's accessibility interfaces. The factory
 * wraps a PageArea in a PageAccessible, which keeps no copy of title or text but asks the widget
 * at each query, so its answers follow the page in view. pageChanged announces a switch once the
 * area holds the new text, which is why the old text has to be handed in.
 */
#include "helpview/pageaccessible.h"

#include "helpview/pagearea.h"

namespace quelvara {

namespace {

QAccessibleInterface* pageAreaFactory(const QString& className, QObject* object) {
    // The class name comes with its namespace; null for other objects leaves them to Qt's
    // remaining factories.
    if (className == QLatin1String("quelvara::PageArea") && object && object->isWidgetType())
        return new PageAccessible(static_cast<PageArea*>(object));
    return nullptr;
}

} // namespace

void installPageAccessible() {
    // A static's initialiser runs once, so later calls install no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(pageAreaFactory);
        return true;
    }();
    (void)installed;
}

PageAccessible::PageAccessible(PageArea* area) : QAccessibleWidget(area, QAccessible::Document) {}

void* PageAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

const QString& PageAccessible::pageText() const {
    return static_cast<const PageArea*>(widget())->pageText().text;
}

QString PageAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name)
        return static_cast<const PageArea*>(widget())->pageText().title;
    return QAccessibleWidget::text(kind);
}

QString PageAccessible::text(int startOffset, int endOffset) const {
    const QString& whole = pageText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, whole.size());
    // The end is held at or above the start: with 10 characters, (8, 20) gives the last two and
    // (6, 3) gives an empty string.
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, whole.size());
    return whole.mid(start, end - start);
}

int PageAccessible::characterCount() const {
    return static_cast<int>(pageText().size());
}

QString PageAccessible::attributes(int offset, int* start, int* end) const {
    // One run without attributes: the whole text.
    *start = offset < 0 ? -1 : 0;
    *end = offset < 0 ? -1 : characterCount();
    return {};
}

void PageAccessible::pageChanged(PageArea& area, const QString& before) {
    QAccessibleEvent renamed(&area, QAccessible::NameChanged);
    tell(&renamed);
    QAccessibleTextUpdateEvent replaced(&area, 0, before, area.pageText().text);
    tell(&replaced);
}

} // namespace quelvara
