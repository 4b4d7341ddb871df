#pragma once

#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace quelvara {

class EditorCore;

// Ctrl+P: the toolkit's print dialog for the table on screen, then one page to the printer or
// file chosen there. The printer and what was chosen in the dialog are kept for the run.
class PrintCommand : public QObject {
    Q_OBJECT
public:
    using Message = std::function<void(const QString&)>;

    PrintCommand(QWidget& window, EditorCore& core, Message message);
    ~PrintCommand() override;

    // Opens the dialog, unless there is no table or a dialog is already open. Ctrl+P calls it
    // while the window is active and nothing blocks it.
    void start();
    // The print dialog while it is open.
    QPrintDialog* dialog() const { return openDialog; }

private:
    QPrinter& printer();
    QString title() const;
    void print();

    QWidget& window;
    EditorCore& core;
    Message message;
    std::unique_ptr<QPrinter> kept;
    QPointer<QPrintDialog> openDialog;
};

} // namespace quelvara
