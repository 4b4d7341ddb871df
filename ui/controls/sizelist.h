#pragma once

#include <QComboBox>

namespace quelvara {

// The size list: a drop-down combo box with an edit field whose typed text is never read. Only
// a choice from the list counts (activated).
class SizeList : public QComboBox {
    Q_OBJECT

public:
    explicit SizeList(QWidget* parent = nullptr);

    // The down-arrow key opens the list instead of stepping through it.
    void setExtendedKeys(bool on) { extendedKeys = on; }
    bool hasExtendedKeys() const { return extendedKeys; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool extendedKeys = false;
};

// "06" ... "09", "10" ... `maximum`; empty below 6. Turns the extended keys on.
void fillSizeList(SizeList& list, int maximum);

} // namespace quelvara
