// File names from outside (server headers, records) reduced to a plain base name that a save
// dialog may propose: hostile values, and the cut to what one Linux file name may hold.

#include "utils/safe_file_name.h"

#include <QtTest>

using namespace orvo;

namespace {

// Feeds safeFileName() awkward input and compares the result with one exact expected name. The
// first data-driven test covers paths, dots, blanks and unwanted characters; the second covers the
// cut to the byte limit. Both pass the result through the function a second time and expect it
// back unchanged. The helper here builds long inputs from a piece of more than one QChar, such as
// an emoji or a letter with its mark, which QString's fill constructor cannot repeat.
QString repeated(const QString& piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

}  // namespace

class SafeFileNameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reduces_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "report.pdf" << "report.pdf";
        QTest::newRow("armenian") << QStringLiteral("Հաշիվ.pdf") << QStringLiteral("Հաշիվ.pdf");
        QTest::newRow("parent dirs") << "../../x" << "x";
        QTest::newRow("absolute") << "/etc/passwd" << "passwd";
        // A backslash separates folders too, although Linux allows it inside a file name.
        QTest::newRow("windows path") << "C:\\Users\\a\\doc.txt" << "doc.txt";
        // Nothing follows the last separator, so the result is the fallback name and not the
        // folder's name.
        QTest::newRow("trailing separator") << "reports/" << "download";
        QTest::newRow("leading dots") << "..hidden" << "hidden";
        QTest::newRow("only dots") << ".." << "download";
        QTest::newRow("one dot") << "." << "download";
        // Blanks and dots have to go from the front in any mixture. Trimming, dropping dots and
        // trimming once more would still leave ".hidden" here, a hidden file.
        QTest::newRow("blanks and dots mixed") << " . .hidden" << "hidden";
        QTest::newRow("dots behind blanks behind dots") << ". .. . ..bashrc" << "bashrc";
        QTest::newRow("parent name behind a blank") << " .." << "download";
        // The zero-width spaces must go before the leading dots are judged. In the other order the
        // first dot is dropped, the spaces after it, and ".." remains.
        QTest::newRow("dots hidden by format characters") << QStringLiteral(".\u200B.\u200B.") << "download";
        QTest::newRow("blank behind a control character") << QStringLiteral("\u0001 .profile") << "profile";
        QTest::newRow("control chars") << QStringLiteral("a\u0001b\nc.txt") << "abc.txt";
        // Left in, the override would make the name display as if it ended in "pdf" while the file
        // is an .exe.
        QTest::newRow("right-to-left override") << QStringLiteral("invoice\u202Efdp.exe") << "invoicefdp.exe";
        // Reserved characters are replaced one for one, not dropped as control characters are, so
        // the parts of the name stay apart.
        QTest::newRow("reserved characters") << "a:b*c?d\"e<f>g|h.txt" << "a_b_c_d_e_f_g_h.txt";
        QTest::newRow("only blanks") << "   " << "download";
        QTest::newRow("windows parent steps") << "..\\..\\..\\x.txt" << "x.txt";
        QTest::newRow("dots and blanks only") << " . .. .  . " << "download";
        QTest::newRow("override before the dots") << QStringLiteral("\u202E..\u202E. .env") << "env";
        QTest::newRow("empty") << "" << "download";
        // Format characters beyond the basic plane come as surrogate pairs: read by code point.
        QTest::newRow("tag characters") << QString::fromUcs4(U"report\U000E0041\U000E0042\U000E007F.pdf") << "report.pdf";
        QTest::newRow("language tag before the dots") << QString::fromUcs4(U"\U000E0001..\U000E0020.bashrc") << "bashrc";
        QTest::newRow("musical format character") << QString::fromUcs4(U"a\U0001D173b.txt") << "ab.txt";
        QTest::newRow("shorthand format control") << QString::fromUcs4(U"x\U0001BCA0y.csv") << "xy.csv";
        // This emoji is a surrogate pair as well, so dropping every surrogate to catch the format
        // characters above would break it.
        QTest::newRow("emoji outside the basic plane stays") << QString::fromUcs4(U"\U0001F600.txt") << QString::fromUcs4(U"\U0001F600.txt");
        // Half a pair has no valid UTF-8 form, so it is dropped while the rest of the name stays.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("a.txt") << "a.txt";
    }
    void reduces()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString out = safeFileName(input);
        QCOMPARE(out, expected);
        // Reduced once is reduced for good: a second pass finds nothing left to take away.
        QCOMPARE(safeFileName(out), out);
    }

    // Long names are cut to at most 255 bytes of UTF-8, between whole characters, keeping the
    // extension.
    void longNames_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latin, no extension") << QString(400, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
        // The extension takes 4 of the 255 bytes, which leaves 251 for the stem.
        QTest::newRow("latin with extension") << QString(300, QLatin1Char('a')) + QStringLiteral(".csv")
                                              << QString(251, QLatin1Char('a')) + QStringLiteral(".csv");
        // 251 bytes hold 125 two-byte letters; the odd byte stays unused, giving 254 in all.
        QTest::newRow("armenian, two bytes a letter")
            << repeated(QStringLiteral("ա"), 300) + QStringLiteral(".csv") << repeated(QStringLiteral("ա"), 125) + QStringLiteral(".csv");
        // 62 emoji take 248 of the 251 bytes. A cut by QChar could split a pair here.
        QTest::newRow("outside the basic plane, four bytes")
            << repeated(QStringLiteral("😀"), 100) + QStringLiteral(".pdf") << repeated(QStringLiteral("😀"), 62) + QStringLiteral(".pdf");
        // 83 pairs of letter and mark take 249 bytes. A bare "e" would still fit into the 2 bytes
        // left, but it would lose its accent, so the cut falls before it.
        QTest::newRow("letter with a combining mark, three bytes")
            << repeated(QStringLiteral("e\u0301"), 200) + QStringLiteral(".txt") << repeated(QStringLiteral("e\u0301"), 83) + QStringLiteral(".txt");
        // The long tail counts as part of the stem, so the end is simply cut: 2 + 253 bytes.
        QTest::newRow("a tail too long to be an extension")
            << QStringLiteral("a.") + QString(300, QLatin1Char('b')) << QStringLiteral("a.") + QString(253, QLatin1Char('b'));
        // The 251 bytes for the stem end after the first of the two blanks. That blank is dropped
        // too, so the result is 254 bytes long.
        QTest::newRow("cut leaves a blank before the extension")
            << QString(250, QLatin1Char('a')) + QStringLiteral("  bbbbbbbbbb.csv") << QString(250, QLatin1Char('a')) + QStringLiteral(".csv");
        QTest::newRow("fits exactly") << QString(251, QLatin1Char('a')) + QStringLiteral(".csv") << QString(251, QLatin1Char('a')) + QStringLiteral(".csv");
    }
    void longNames()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString out = safeFileName(input);
        QCOMPARE(out, expected);
        // Measured in UTF-8, since QString::size() counts UTF-16 units: the Armenian result has
        // 129 of them but 254 bytes.
        QVERIFY(out.toUtf8().size() <= 255);
        QCOMPARE(safeFileName(out), out);
    }
};

QTEST_GUILESS_MAIN(SafeFileNameTest)
#include "test_safe_file_name.moc"
