/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 in both directions. Decoding gives
 * one UTF-16 unit for each byte, and encoding puts one '?' for each character that has no byte.
 * The two helpers move text between QString and std::u16string by length, so embedded zeros
 * survive.
 */
#include "document/windows1252.h"

#include <QtTest>

using namespace quelvara;

namespace {

QString fromU16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

} // namespace

class Windows1252Test : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void everyByteRoundTrips();
    void encode_data();
    void encode();
};

void Windows1252Test::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The explicit length 5 keeps the zero as data on both sides and leaves out the literal's own
    // terminator.
    QTest::newRow("ascii and zero")
        << QByteArray("Az\r\n\0", 5) << QStringView(u"Az\r\n\0", 5).toString();
    QTest::newRow("euro") << QByteArray("\x80") << QString::fromUtf16(u"\u20AC");
    QTest::newRow("quotes and dashes")
        << QByteArray("\x91\x92\x93\x94\x96\x97")
        << QString::fromUtf16(u"\u2018\u2019\u201C\u201D\u2013\u2014");
    QTest::newRow("letters in the high controls")
        << QByteArray("\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83")
        << QString::fromUtf16(u"\u0160\u0152\u017D\u0161\u0153\u017E\u0178\u0192");
    // These five bytes have no character in the code page. Giving each the code point of its own
    // value lets it be encoded back to the same byte.
    QTest::newRow("undefined bytes keep their value")
        << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("latin-1 half") << QByteArray("\xA0\xE1\xF1\xFF")
                                  << QString::fromUtf16(u"\u00A0\u00E1\u00F1\u00FF");
}

void Windows1252Test::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(fromU16(decodeWindows1252(std::string_view(bytes.constData(), size_t(bytes.size())))),
             text);
}

void Windows1252Test::everyByteRoundTrips() {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::u16string text = decodeWindows1252(all);
    QCOMPARE(text.size(), all.size());
    // This finds only the first '?'. A later byte decoded to '?' would be caught below, because it
    // would encode back as 0x3F.
    QVERIFY(text.find(u'?') == 63); // only byte 0x3F itself decodes to '?'
    QVERIFY(encodeWindows1252(text) == all);
}

void Windows1252Test::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("spanish") << QString::fromUtf16(u"Mi\u00E9rcoles \u00D1and\u00FA \u20AC")
                             << QByteArray("Mi\xE9rcoles \xD1"
                                           "and\xFA \x80");
    // Byte 0x80 belongs to the euro sign and 0x9F to U+0178, so these two controls have no byte
    // left and cannot pass through by value.
    QTest::newRow("C1 control with a cp1252 letter on its byte")
        << QString::fromUtf16(u"\u0080\u009F") << QByteArray("??");
    // U+2026 is the one character here with a byte of its own, 0x85.
    QTest::newRow("outside the code page")
        << QString::fromUtf16(u"\u0100\u4E2D\u2026\uFFFD") << QByteArray("??\x85?");
    QTest::newRow("surrogate pair is one character")
        << QString::fromUtf16(u"a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("two pairs") << QString::fromUtf16(u"\U0001F600\U00010000") << QByteArray("??");
    // Only the unpaired half is replaced; the `x` after it must not be swallowed as a second half.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'x' << QByteArray("?x");
    QTest::newRow("lone high surrogate at end")
        << QString(QChar(u'x')) + QChar(0xD83D) << QByteArray("x?");
    QTest::newRow("lone low surrogate")
        << QString(QChar(0xDE00)) + QChar(0xDE00) << QByteArray("??");
    // The first half stands alone and gives one '?'; the second pairs with the low half and gives
    // the other.
    QTest::newRow("two high surrogates then low")
        << QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00) << QByteArray("??");
}

void Windows1252Test::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(QByteArray::fromStdString(encodeWindows1252(toU16(text))), bytes);
}

QTEST_GUILESS_MAIN(Windows1252Test)
#include "tst_document_windows1252.moc"
