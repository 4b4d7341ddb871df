#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace quelvara {

class EditorCore;

enum FileNamePromptControl : int {
    FileNameBox = 7001,
    FileNameLabel = 7002,
    FileNameAccept = 7003,
    FileNameCancel = 7004,
};

inline constexpr int FileNamePromptFontPoints = 8; // the dialog's own font, for its units
inline constexpr int FileNameControlPoints = 10;

// "Nombre del fichero": asks for the work name, without extension. "Aceptar" stores what is
// typed as the core's work name (an empty text too) and closes only for a name.
class FileNamePrompt : public QDialog {
    Q_OBJECT

public:
    using MessageFunction = std::function<void(QWidget* parent, const QString& text)>;

    // Blocks `owner` (the main window) while it is open.
    FileNamePrompt(EditorCore& core, QWidget* owner);

    void setMessageFunction(MessageFunction function) { message = std::move(function); }

private:
    void buildLayout();
    void acceptName();

    EditorCore& core;
    MessageFunction message;
    QLineEdit* nameBox = nullptr;
};

// Shows the prompt and waits for it. True when the calling command goes on: a name was
// accepted. "Cancelar" (or the end of the run) stops the command.
bool askWorkName(QWidget* owner, EditorCore& core);

} // namespace quelvara
