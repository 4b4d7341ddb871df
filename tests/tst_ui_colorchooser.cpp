/*
 * Opens the colour dialog through ColorChooser and checks the returned colour, the start colour
 * and position, the custom colours and which windows are blocked. chooseColor returns only after
 * the dialog has closed, so each test first registers a handler with whenShown that inspects the
 * dialog and ends it. What the handler sees is kept in local variables and checked after the call.
 */
#include "support.h"
#include "ui/colorchooser/colorchooser.h"

#include <QColorDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

class ColorChooserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensGreyBesideItsOwner();
    void returnsTheChoice_data();
    void returnsTheChoice();
    void keepsCustomColours_data();
    void keepsCustomColours();
    void blocksOnlyItsOwner();

private:
    // A member of the test object, so it is in force before the first test and until after the
    // last.
    testsupport::PrivateSettings settings;
};

namespace {

struct Owner {
    QWidget window;
    // A child of the window, which deletes it. The window must be declared first, as this
    // initialiser uses its address.
    QPushButton* button = new QPushButton(QStringLiteral("owner"), &window);

    Owner() {
        window.setGeometry(200, 150, 300, 200);
        button->setGeometry(10, 10, 100, 30);
        window.show();
    }
};

} // namespace

// A failure here stops Qt Test from running any of the other tests.
void ColorChooserTest::initTestCase() {
    // The colour dialog stores its custom colours in the user's Qt settings.
    QVERIFY(settings.isValid());
}

void ColorChooserTest::opensGreyBesideItsOwner() {
    Owner owner;
    QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
    ColorChooser chooser;

    whenShown<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(Qt::red);
        dialog.accept();
    });
    // The first call ends with red, so the second one shows that the chooser does not start from
    // the last choice.
    QCOMPARE(chooser.chooseColor(&owner.window), rgb(255, 0, 0));

    QColor shownFirst;
    QPoint shownAt;
    bool asked = false;
    // QVERIFY in here would only leave the lambda, so the handler just collects values.
    whenShown<QColorDialog>([&](QColorDialog& dialog) {
        shownFirst = dialog.currentColor();
        shownAt = dialog.frameGeometry().topLeft();
        asked = dialog.parentWidget() == &owner.window &&
                dialog.windowModality() == Qt::WindowModal &&
                dialog.testOption(QColorDialog::DontUseNativeDialog);
        dialog.accept();
    });
    // Accepting without a choice returns the start colour, 128 in each channel.
    QCOMPARE(chooser.chooseColor(&owner.window), 0x00808080);
    QCOMPARE(shownFirst, QColor(128, 128, 128));
    QCOMPARE(shownAt, owner.window.frameGeometry().topLeft() + QPoint(30, 30));
    QVERIFY(asked);
}

void ColorChooserTest::returnsTheChoice_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<int>("result");

    // Red 0x12 fills the low byte, green 0x34 the next and blue 0x56 the third, giving 0x00563412.
    QTest::newRow("confirmed, red in the low byte")
        << true << QColor(0x12, 0x34, 0x56) << 0x00563412;
    QTest::newRow("confirmed white") << true << QColor(Qt::white) << 0x00FFFFFF;
    // -1 lies outside 0 to 0x00FFFFFF, so a cancelled dialog cannot be mistaken for any colour,
    // white included.
    QTest::newRow("cancelled") << false << QColor(Qt::blue) << -1;
}

void ColorChooserTest::returnsTheChoice() {
    QFETCH(bool, confirm);
    QFETCH(QColor, picked);
    QFETCH(int, result);

    Owner owner;
    ColorChooser chooser;
    whenShown<QColorDialog>([&](QColorDialog& dialog) {
        dialog.setCurrentColor(picked);
        confirm ? dialog.accept() : dialog.reject();
    });
    QCOMPARE(chooser.chooseColor(&owner.window), result);
}

void ColorChooserTest::keepsCustomColours_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void ColorChooserTest::keepsCustomColours() {
    QFETCH(bool, confirm);

    Owner owner;
    ColorChooser chooser;
    QVERIFY(std::all_of(chooser.customColors.begin(), chooser.customColors.end(),
                        [](ColorRef c) { return c == Black; }));
    // Given to the chooser only, so it can appear in Qt's set only if chooseColor copies it there.
    chooser.customColors[3] = rgb(1, 2, 3);

    QColor shownThird;
    QColor shownFirst;
    whenShown<QColorDialog>([&](QColorDialog& dialog) {
        shownThird = QColorDialog::customColor(3);
        shownFirst = QColorDialog::customColor(0);
        QColorDialog::setCustomColor(5, QColor(200, 100, 50)); // as "add to custom colours" does
        confirm ? dialog.accept() : dialog.reject();
    });
    // Another program part may have left its own colours in Qt's shared set.
    QColorDialog::setCustomColor(0, Qt::yellow);
    chooser.chooseColor(&owner.window);

    QCOMPARE(shownThird, QColor(1, 2, 3));
    QCOMPARE(shownFirst, QColor(Qt::black));
    // Colours added in the dialog are copied back even when it is cancelled; both rows expect the
    // same result.
    QCOMPARE(chooser.customColors[5], rgb(200, 100, 50));
    QCOMPARE(chooser.customColors[3], rgb(1, 2, 3));
    QCOMPARE(chooser.customColors[0], Black);
}

void ColorChooserTest::blocksOnlyItsOwner() {
    Owner owner;
    QPushButton other(QStringLiteral("other"));
    other.setGeometry(600, 150, 100, 30);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner.window));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    int ownerClicks = 0;
    int otherClicks = 0;
    // The counters are captured by reference and must outlive every click, which they do as locals
    // of this test.
    connect(owner.button, &QPushButton::clicked, [&] { ++ownerClicks; });
    connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });

    ColorChooser chooser;
    whenShown<QColorDialog>([&](QColorDialog& dialog) {
        // Through the windows, so modality applies as it does to real input.
        QTest::mouseClick(owner.window.windowHandle(), Qt::LeftButton, {},
                          owner.button->geometry().center());
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 15));
        dialog.reject();
    });
    chooser.chooseColor(&owner.window);

    QCOMPARE(ownerClicks, 0);
    // The click on the other window proves that clicks do arrive while the dialog is open, so the
    // owner's zero is due to modality.
    QCOMPARE(otherClicks, 1);
}

QTEST_MAIN(ColorChooserTest)
#include "tst_ui_colorchooser.moc"
