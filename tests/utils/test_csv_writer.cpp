// The CSV writer: each kind of cell, under each choice of the options, read back by Python's csv
// module as a spreadsheet-minded reader would; and the bytes the choices decide.

#include "utils/csv_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

Q_DECLARE_METATYPE(orvo::CsvOptions)

namespace {

// Every row Python's csv module reads from `bytes`, or an empty list with the reason in `error`.
QList<QStringList> readBackWithPython(const QByteArray& bytes, QString* error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write the file");
        return {};
    }
    file.close();
    QProcess python;
    python.start(QStringLiteral(ORVO_PYTHON),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    json.dump(list(csv.reader(f)), sys.stdout)\n"),
                  path});
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

struct Cell {
    QString written;
    QString readBack;  // what a spreadsheet gets: the cell, or the cell behind an apostrophe
};

// The cells every variant writes: formula starts, phones, negative numbers, quotes, line breaks,
// non-Latin text.
QList<Cell> cells()
{
    const auto same = [](const QString& s) { return Cell{s, s}; };
    const auto guarded = [](const QString& s) { return Cell{s, QLatin1Char('\'') + s}; };
    return {
        guarded(QStringLiteral("=SUM(A1:A9)")),
        guarded(QStringLiteral("=HYPERLINK(\"http://x.example\",\"x\")")),
        guarded(QStringLiteral("@cmd")),
        guarded(QStringLiteral("\tindented")),
        guarded(QStringLiteral("\r=1+1")),
        guarded(QStringLiteral("+1+cmd|' /C calc'!A0")),
        guarded(QStringLiteral("-2+3")),
        guarded(QStringLiteral("+")),
        guarded(QStringLiteral("-x")),
        same(QStringLiteral("+374 91 234567")),
        same(QStringLiteral("+1 (555) 123-4567")),
        same(QStringLiteral("-1234.50")),
        same(QStringLiteral("-7")),
        same(QStringLiteral("a=b")),
        same(QStringLiteral("He said \"hello\"")),
        same(QStringLiteral("\"")),
        same(QStringLiteral("one, two")),
        same(QStringLiteral("first line\nsecond line")),
        same(QStringLiteral("windows\r\nline")),
        same(QStringLiteral("Անի Հակոբյան")),
        same(QStringLiteral("Иван Петров")),
        same(QStringLiteral("emoji 😀 here")),
        same(QStringLiteral("  spaces kept  ")),
        same(QString()),
    };
}

}  // namespace

class CsvWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBack_data()
    {
        QTest::addColumn<CsvOptions>("options");
        QTest::newRow("RFC 4180 defaults") << CsvOptions{};
        QTest::newRow("every field quoted, LF, byte-order mark, no final line end")
            << CsvOptions{true, CsvQuoting::all, CsvLineEnd::lf, false};
        QTest::newRow("quoted where needed, LF, final line end") << CsvOptions{false, CsvQuoting::needed, CsvLineEnd::lf, true};
        QTest::newRow("every field quoted, CRLF, byte-order mark") << CsvOptions{true, CsvQuoting::all, CsvLineEnd::crlf, true};
    }
    // Each cell alone in a row (a line break inside must not end its row), then all of them in
    // one row (a comma inside must not end its field).
    void readsBack()
    {
        QFETCH(CsvOptions, options);
        CsvWriter csv(options);
        QList<QStringList> expected;
        QStringList written;
        QStringList allRead;
        for (const Cell& cell : cells()) {
            csv.addRow({cell.written});
            expected.append({cell.readBack});
            written.append(cell.written);
            allRead.append(cell.readBack);
        }
        csv.addRow(written);
        expected.append(allRead);
        QString error;
        const QList<QStringList> rows = readBackWithPython(csv.toUtf8(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i), expected.at(i));
    }

    void bytes_data()
    {
        QTest::addColumn<CsvOptions>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("defaults") << CsvOptions{} << QByteArray("name,note\r\nAnna,\"a, b\"\r\n");
        QTest::newRow("as the contact export writes it") << CsvOptions{true, CsvQuoting::all, CsvLineEnd::lf, false}
                                                        << QByteArray("\xEF\xBB\xBF\"name\",\"note\"\n\"Anna\",\"a, b\"");
        QTest::newRow("UTF-8 without a mark") << CsvOptions{false, CsvQuoting::needed, CsvLineEnd::lf, false}
                                              << QByteArray("name,note\nAnna,\"a, b\"");
    }
    void bytes()
    {
        QFETCH(CsvOptions, options);
        QFETCH(QByteArray, expected);
        CsvWriter csv(options);
        csv.addRow({QStringLiteral("name"), QStringLiteral("note")});
        csv.addRow({QStringLiteral("Anna"), QStringLiteral("a, b")});
        QCOMPARE(csv.toUtf8(), expected);
    }

    // A bare header line above quoted rows (the post export's first line).
    void rowQuotedOtherwise()
    {
        CsvWriter csv(CsvOptions{false, CsvQuoting::all, CsvLineEnd::lf, false});
        csv.addRow({QStringLiteral("title"), QStringLiteral("type")}, CsvQuoting::needed);
        csv.addRow({QStringLiteral("Spring sale"), QStringLiteral("post")});
        QCOMPARE(csv.toUtf8(), QByteArray("title,type\n\"Spring sale\",\"post\""));
        QCOMPARE(CsvWriter().toUtf8(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(CsvWriterTest)
#include "test_csv_writer.moc"
