/*
 * Asks for the work name in a small window-modal prompt laid out in dialog units. The constructor
 * sets the font, builds the controls from a table and offers the core's current name. Accepting
 * writes the cut name into the core and closes only if something is left of it. askWorkName runs
 * the prompt and tells its caller whether there is a name to use.
 */
#include "ui/fileprompt/filenameprompt.h"

#include "document/pathrules.h"
#include "editor/editorcore.h"
#include "ui/controls/controltable.h"
#include "ui/controls/dialogfont.h"
#include "ui/controls/dialogrunner.h"
#include "ui/controls/dialogunits.h"
#include "ui/controls/readingorder.h"
#include "ui/messagebox/messagebox.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <array>

namespace quelvara {

namespace {

// Positions and sizes in dialog units of the prompt's own font.
struct UnitEntry {
    int id;
    ControlKind kind;
    int x, y, width, height;
    const char* text;
};

using enum ControlKind;

// In creation order.
constexpr std::array<UnitEntry, 4> Controls{{
    {FileNameBox, TextBox, 5, 20, 155, 15, ""},
    {FileNameLabel, Label, 5, 5, 155, 15, "Nombre del fichero sin extension"},
    {FileNameAccept, Button, 5, 45, 50, 15, "Aceptar"},
    {FileNameCancel, Button, 110, 45, 50, 15, "Cancelar"},
}};

// The box and "Cancelar" both end at 160 (5 + 155 and 110 + 50), leaving a margin of 5 at the
// right like the one at the left.
constexpr int PromptWidth = 165;
constexpr int PromptHeight = 67;
constexpr int PromptPosition = 70;

// Without a primary screen the origin falls back to (0, 0).
QPoint screenOrigin() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().topLeft() : QPoint();
}

} // namespace

FileNamePrompt::FileNamePrompt(EditorCore& core, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), core(core),
      message(showMessage) {
    setWindowTitle(QStringLiteral("Nombre del fichero"));
    setWindowModality(Qt::WindowModal);
    // Has to precede buildLayout, which derives every size and position from font().
    setFont(roundedDialogFont(FileNamePromptFontPoints));
    buildLayout();
    nameBox->setText(QString::fromStdString(core.workName()));
    // Selected, so a typed name replaces the offered one and an arrow key keeps it.
    nameBox->selectAll();
    connect(findControl<QPushButton>(this, FileNameAccept), &QPushButton::clicked, this,
            &FileNamePrompt::acceptName);
    connect(findControl<QPushButton>(this, FileNameCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

void FileNamePrompt::buildLayout() {
    const DialogUnits units(font());
    setFixedSize(units.size(PromptWidth, PromptHeight));
    move(screenOrigin() + units.point(PromptPosition, PromptPosition));
    for (const UnitEntry& entry : Controls) {
        const ControlEntry control{entry.id, entry.kind,
                                   units.rect(entry.x, entry.y, entry.width, entry.height),
                                   entry.text, FileNameControlPoints};
        // Its buttons are no default buttons: Enter in the text box presses nothing.
        buildControl(this, control);
    }
    nameBox = findControl<QLineEdit>(this, FileNameBox);
    nameBox->setAccessibleName(QStringLiteral("Nombre del fichero"));
    // Both buttons are at y 45, so x decides between them: Tab goes from the box to "Aceptar" (5),
    // then "Cancelar" (110).
    constexpr std::array<int, 2> Closing{FileNameAccept, FileNameCancel};
    tabInReadingOrder(*this, Closing);
}

void FileNamePrompt::acceptName() {
    // Stored before the test, so an empty box empties the name.
    core.setWorkName(cutWorkName(nameBox->text().toStdString()));
    // Tests the name after cutting, so typed text of which nothing remains is refused like an
    // empty box, and the prompt stays open.
    if (core.workName().empty()) {
        message(this, QStringLiteral("Tienes que escribir un nombre de fichero ..."));
        return;
    }
    accept();
}

// Cancelling returns false but does not restore a name that an earlier refused attempt has
// emptied.
bool askWorkName(QWidget* owner, EditorCore& core) {
    FileNamePrompt prompt(core, owner);
    return runDialog(prompt) == QDialog::Accepted && !core.workName().empty();
}

} // namespace quelvara
