/*
 * Checks how readCount turns typed text into a whole number. The table pairs a text with the
 * expected count, and the test function runs once per row. The rows cover what may precede the
 * digits, where reading stops, how fractions round and what a value out of range gives.
 */
#include "ui/newtable/countreader.h"

#include <QTest>

using namespace quelvara;

class CountReaderTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

void CountReaderTest::reads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("plain") << "53" << 53;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("leading blanks and breaks") << " \t\r\n12" << 12;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("minus sign") << "-3" << -3;
    QTest::newRow("blank after sign") << "- 3" << 0;
    QTest::newRow("letters first") << "abc" << 0;
    QTest::newRow("trailing garbage") << "12abc" << 12;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    QTest::newRow("half down to even") << "2.5" << 2;
    QTest::newRow("half up to even") << "3.5" << 4;
    QTest::newRow("negative half") << "-2.5" << -2;
    QTest::newRow("below half") << "2.49" << 2;
    QTest::newRow("above half") << "2.51" << 3;
    QTest::newRow("fraction only") << ".7" << 1;
    QTest::newRow("point without fraction") << "5." << 5;
    QTest::newRow("lone point") << "." << 0;
    QTest::newRow("second point ends it") << "1.5.3" << 2;
    QTest::newRow("no exponent") << "1e3" << 1;
    QTest::newRow("no hex") << "0x10" << 0;
    QTest::newRow("no comma") << "1,5" << 1;
    QTest::newRow("other blanks are not skipped") << "\v5" << 0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0663") << 0;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("one too large") << "32768" << -32768;
    // The range applies after rounding: 32767.5 becomes 32768 and falls out, while -32768.5 rounds
    // to -32768 and still fits.
    QTest::newRow("rounds out of range") << "32767.5" << -32768;
    QTest::newRow("rounds into range") << "-32768.5" << -32768;
    QTest::newRow("one too small") << "-32769" << -32768;
    // 400 nines exceed the largest double, about 1.8e308.
    QTest::newRow("beyond a double") << QString(400, QLatin1Char('9')) << -32768;
}

void CountReaderTest::reads() {
    QFETCH(QString, text);
    QFETCH(int, count);
    // QCOMPARE wants both sides of one type, hence the cast.
    QCOMPARE(int(readCount(text)), count);
}

QTEST_APPLESS_MAIN(CountReaderTest)
#include "tst_ui_countreader.moc"
