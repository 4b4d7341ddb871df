// The toolkit's Spanish catalogue as the programs carry it: the build machine's file without its
// regular-expression messages, stored plain.
#include "cataloguepruner.h"

#include <QFile>
#include <QResource>
#include <QTest>
#include <QTranslator>
#include <QtEndian>

using namespace quelvara;

namespace {

// Returns an empty array when the file cannot be opened; initTestCase then fails and the later
// slots, which index into the bytes, do not run.
QByteArray machineCatalogue() {
    QFile file(QStringLiteral(QUELVARA_QTBASE_ES));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hands the pruner a view of the array's bytes without copying them, so the array has to stay
// alive during the call. An empty optional means the catalogue was refused.
std::optional<std::string> pruned(const QByteArray& catalogue) {
    return withoutContext(std::string_view(catalogue.constData(), catalogue.size()),
                          "QRegularExpression");
}

// Where the data of the first block tagged `tag` starts.
qsizetype blockData(const QByteArray& catalogue, quint8 tag) {
    // Blocks follow the 16-byte signature: one tag byte, a big-endian 32-bit length, then the
    // data. A first block of length 100 has its data at 21 and the next header at 121. The
    // condition stops before a header that does not fit.
    for (qsizetype at = 16; at + 5 <= catalogue.size();) {
        const auto length = qFromBigEndian<quint32>(catalogue.constData() + at + 1);
        if (quint8(catalogue[at]) == tag)
            return at + 5;
        at += 5 + length;
    }
    return -1;
}

} // namespace

class Catalogue : public QObject {
    Q_OBJECT

    QByteArray original;
    // QTranslator reads loaded bytes in place, so this string must stay unchanged while the
    // translator is in use. Declared before it, it is also destroyed after it.
    std::string result;
    QTranslator translator;

private slots:
    void initTestCase() {
        original = machineCatalogue();
        QVERIFY(!original.isEmpty());
        const std::optional<std::string> out = pruned(original);
        QVERIFY(out);
        result = *out;
        QVERIFY(translator.load(reinterpret_cast<const uchar*>(result.data()), int(result.size())));
    }

    // The first and last messages, those next to the dropped run, and the standard buttons.
    void keepsEveryOtherContext_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("first") << "CloseButton"
                               << "Close Tab" << QStringLiteral("Cerrar pestaña");
        QTest::newRow("before the dropped") << "QRegExp"
                                            << "unexpected end" << QStringLiteral("fin inesperado");
        QTest::newRow("after the dropped")
            << "QSQLite2Driver"
            << "Error opening database" << QStringLiteral("Error al abrir la base de datos");
        QTest::newRow("last") << "QXmlStream"
                              << "XML declaration not at start of document."
                              << QStringLiteral("La declaración XML no está al principio del "
                                                "documento.");
        QTest::newRow("yes") << "QPlatformTheme"
                             << "&Yes" << QStringLiteral("&Sí");
        QTest::newRow("colour dialog") << "QColorDialog"
                                       << "&Basic colors" << QStringLiteral("Colores &básicos");
    }

    void keepsEveryOtherContext() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, spanish);
        // translate returns an empty string for a message it does not find, so a lost entry fails
        // here just as a wrong text does.
        QCOMPARE(translator.translate(qPrintable(context), qPrintable(source)), spanish);
    }

    void dropsTheRegularExpressionMessages() {
        for (const char* source :
             {"(*MARK) must have an argument", "unrecognized character follows \\"})
            QVERIFY(translator.translate("QRegularExpression", source).isEmpty());
        // A failed lookup does not prove that the text is gone, so the raw bytes are searched too.
        // The check on the original shows that the search word was there to be removed.
        QVERIFY(!QByteArray::fromStdString(result).contains("PCRE"));
        QVERIFY(original.contains("PCRE"));
    }

    // What the programs carry is exactly that, and not compressed: inflating it cost a start a
    // millisecond.
    void programsCarryItPlain() {
        const QResource carried(QStringLiteral(":/translations/qtbase_es.qm"));
        QVERIFY(carried.isValid());
        // uncompressedData gives the same bytes for a compressed resource, so the storage form
        // needs its own check.
        QCOMPARE(carried.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(carried.uncompressedData(), QByteArray::fromStdString(result));
    }

    void refusesWhatItCannotRead_data() {
        QTest::addColumn<QByteArray>("catalogue");
        const QByteArray good = machineCatalogue();
        QByteArray signature = good;
        signature[3] = 0;
        QTest::newRow("signature") << signature;
        QTest::newRow("cut in the signature") << good.left(10);
        // Sixteen signature bytes plus three leave the first five-byte header incomplete.
        QTest::newRow("cut in a block header") << good.left(19);
        QTest::newRow("cut in the messages") << good.left(good.size() / 2);
        QByteArray field = good;
        // Puts a foreign tag in the first byte of the messages, where a field is expected to
        // begin.
        field[blockData(good, 0x69)] = char(0x42);
        QTest::newRow("unknown message field") << field;
        QByteArray lookup = good;
        // Sets the second 32-bit word of the lookup data to 1, an offset that is not the start of
        // a message.
        qToBigEndian<quint32>(1, lookup.data() + blockData(good, 0x42) + 4);
        QTest::newRow("lookup inside a message") << lookup;
    }

    void refusesWhatItCannotRead() {
        QFETCH(QByteArray, catalogue);
        QVERIFY(!pruned(catalogue));
    }
};

QTEST_GUILESS_MAIN(Catalogue)
#include "tst_startup_catalogue.moc"
