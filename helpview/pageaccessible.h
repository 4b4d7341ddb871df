#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

namespace quelvara {

class PageArea;

// What readers see of the page area: a document named by the title of the page in view, whose
// text is that page's text. It cannot be selected or edited.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(PageArea* area);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

    // Tells readers that the area shows another page, whose text was `before`.
    static void pageChanged(PageArea& area, const QString& before);
    // What tells them: QAccessible::updateAccessibility, or a test's recorder (readers are told
    // only while one is active, which no test platform is).
    static inline void (*tell)(QAccessibleEvent* event) = QAccessible::updateAccessibility;

private:
    const QString& pageText() const;
};

// Makes readers get a PageAccessible for every PageArea; once, before the first is built.
void installPageAccessible();

} // namespace quelvara
