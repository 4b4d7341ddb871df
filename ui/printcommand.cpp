#include "ui/printcommand.h"

#include "document/windows1252.h"
#include "editor/editorcore.h"
#include "print/tableprinter.h"

#include <QDir>
#include <QKeySequence>
#include <QPageSize>
#include <QPrinterInfo>
#include <QShortcut>

namespace quelvara {

PrintCommand::PrintCommand(QWidget& window, EditorCore& core, Message message)
    : window(window), core(core), message(std::move(message)) {
    // A key of the window itself, like the undo keys: the menus stay as they are. A box or
    // dialog blocking the window keeps the key from it.
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &window);
    key->setAutoRepeat(false);
    connect(key, &QShortcut::activated, this, &PrintCommand::start);
}

PrintCommand::~PrintCommand() {
    delete openDialog;
}

void PrintCommand::start() {
    if (!core.hasTable() || openDialog)
        return;
    QPrinter& target = printer();
    target.setDocName(title());
    TablePrinter::preparePage(target);
    openDialog = new QPrintDialog(&target, &window);
    openDialog->setAttribute(Qt::WA_DeleteOnClose);
    openDialog->setMinMax(1, 1);
    connect(openDialog, &QDialog::accepted, this, &PrintCommand::print);
    // Window-modal: the dialog blocks only the editor's window, and returns at once.
    openDialog->open();
}

// Made at the first print, so a run that never prints never asks the print system.
QPrinter& PrintCommand::printer() {
    if (kept)
        return *kept;
    kept = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // The dialog then offers a file only, and would propose a folder as its name.
        kept->setOutputFormat(QPrinter::PdfFormat);
        kept->setPageSize(QPageSize(QPageSize::A4));
        kept->setOutputFileName(QDir::current().absoluteFilePath(title() + ".pdf"));
    }
    return *kept;
}

QString PrintCommand::title() const {
    const QString name = QString::fromStdU16String(decodeWindows1252(core.workName()));
    return name.isEmpty() ? QStringLiteral("Horario") : name;
}

void PrintCommand::print() {
    if (!core.hasTable())
        return;
    // The dialog may have changed the printer, and with it the paper and its margins.
    TablePrinter::preparePage(*kept);
    TablePrinter pages(*kept);
    if (pages.addTable(core.timetable()) && pages.finish())
        return;
    message(QStringLiteral("No se pudo imprimir en %1:\r\n%2")
                .arg(TablePrinter::destination(*kept), pages.problem()));
}

} // namespace quelvara
