#pragma once

#include <QComboBox>

namespace quelvara {

// The size list: a drop-down combo box with an edit field of at most two digits. A typed size
// that names an entry counts as choosing it (activated) on Enter, on leaving the field and when
// the owner asks; anything else typed gives way to the chosen entry again.
class SizeList : public QComboBox {
    Q_OBJECT

public:
    explicit SizeList(QWidget* parent = nullptr);

    // The down-arrow key opens the list instead of stepping through it.
    void setExtendedKeys(bool on) { extendedKeys = on; }
    bool hasExtendedKeys() const { return extendedKeys; }

    // Chooses the entry the field names, if any; otherwise shows the current entry again.
    void takeTypedSize();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool extendedKeys = false;
};

// "06" ... "09", "10" ... `maximum`; empty below 6. Turns the extended keys on.
void fillSizeList(SizeList& list, int maximum);

} // namespace quelvara
