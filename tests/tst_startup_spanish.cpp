// The toolkit's own texts (standard buttons, the colour dialog) in Spanish, with the catalogue
// loaded by the start-up helper both programs call.
#include "startup/startup.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace quelvara;

class SpanishToolkit : public QObject {
    Q_OBJECT

    QTranslator translator;

    // Every label and button text the user can see in the dialog.
    static QStringList shownTexts(const QWidget& dialog) {
        QStringList texts;
        for (const auto* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts << label->text();
            }
        }
        for (const auto* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                texts << button->text();
            }
        }
        return texts;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // As at start-up: the colour dialog keeps its custom colours in the user's settings.
        redirectUserSettings();
        QVERIFY(installToolkitTranslation(translator));
        // Carried in the program: the package does not depend on the translations package.
        QVERIFY2(translator.filePath().startsWith(QLatin1String(":/")),
                 qPrintable(translator.filePath()));
    }

    void messageBoxButtons_data() {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes") << QMessageBox::Yes << QStringLiteral("&Sí");
        QTest::newRow("No") << QMessageBox::No << QStringLiteral("&No");
        QTest::newRow("OK") << QMessageBox::Ok << QStringLiteral("Aceptar");
    }

    void messageBoxButtons() {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Programador"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
        QVERIFY(box.button(button));
        QCOMPARE(box.button(button)->text(), text);
    }

    void colourDialog_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("OK") << "OK" << QStringLiteral("Aceptar");
        QTest::newRow("Cancel") << "Cancel" << QStringLiteral("Cancelar");
        QTest::newRow("basic colours") << "&Basic colors" << QStringLiteral("Colores &básicos");
        QTest::newRow("custom colours")
            << "&Custom colors" << QStringLiteral("&Colores personalizados");
        QTest::newRow("add to custom")
            << "&Add to Custom Colors" << QStringLiteral("&Añadir a los colores personalizados");
        QTest::newRow("pick from screen")
            << "&Pick Screen Color" << QStringLiteral("Tomar un color de la &pantalla");
        QTest::newRow("hue") << "Hu&e:" << QStringLiteral("&Tono:");
        QTest::newRow("saturation") << "&Sat:" << QStringLiteral("&Saturación:");
        QTest::newRow("value") << "&Val:" << QStringLiteral("&Valor:");
        QTest::newRow("red") << "&Red:" << QStringLiteral("&Rojo:");
        QTest::newRow("green") << "&Green:" << QStringLiteral("&Verde:");
        QTest::newRow("blue") << "Bl&ue:" << QStringLiteral("Az&ul:");
    }

    // The dialog as the editor opens it: Qt's own widgets, custom colours shown.
    void colourDialog() {
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        QColorDialog dialog(QColor(128, 128, 128));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList texts = shownTexts(dialog);
        QVERIFY2(texts.contains(spanish), qPrintable(texts.join(QLatin1String(" | "))));
        QVERIFY(!texts.contains(english));
    }
};

QTEST_MAIN(SpanishToolkit)
#include "tst_startup_spanish.moc"
