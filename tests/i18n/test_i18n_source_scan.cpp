// The library's sources call the translation lookups qualified, only with keys the tables hold,
// and glue no question mark to a text. The reader is first checked on small snippets, then run over app/.

#include "app_fixture.h"
#include "source_files.h"
#include "source_scan.h"

#include "i18n/tables.h"

#include <QSet>
#include <QtTest>

using namespace orvo;
using namespace orvo::i18n;

namespace {

// Only the `en` map is read, so a key counts as known when it has an entry there, whatever the
// other languages hold. Repeated keys collapse in the set.
void addKeys(QSet<QString>& keys, const Table& table)
{
    for (auto it = table.texts[en].cbegin(); it != table.texts[en].cend(); ++it)
        keys.insert(it.key());
}

QSet<QString> mergedKeys()
{
    QSet<QString> keys;
    // Merged tables are numbered from 1, and kMergedCount is itself a valid number, hence the
    // inclusive bound.
    for (int n = 1; n <= Tables::kMergedCount; ++n)
        addKeys(keys, Tables::instance().table(n));
    return keys;
}

// Kept apart from the merged keys, because these may satisfy only one of the lookups.
QSet<QString> websiteKeys()
{
    QSet<QString> keys;
    addKeys(keys, Tables::instance().website());
    return keys;
}

// The literal keys of `source` that no table reachable by their lookup holds.
QStringList unknownKeys(const QString& source)
{
    // Both sets are built on the first call and reused for every later source, so the scan does
    // not walk the tables again for each file.
    static const QSet<QString> merged = mergedKeys();
    static const QSet<QString> website = websiteKeys();
    QStringList unknown;
    for (const auto& use : test::literalKeys(source)) {
        // A merged key is accepted from any lookup, a website key only from trW. So "wp.title" is
        // unknown when read through tr and known through trW.
        const bool known = merged.contains(use.key) || (use.function == QLatin1String("trW") && website.contains(use.key));
        if (!known)
            unknown.append(use.key);
    }
    return unknown;
}

}  // namespace

// The two data-driven tests pin down what the scanner recognises, using snippets held in literals;
// librarySources then applies the same three checks to real files. A change to the scanner should
// first get a row here, since a failure in the last test alone does not tell a bad source from a
// bad reader.
class I18nSourceScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    // The two expectations are independent: `foreignCalls` judges how the call is qualified,
    // `unknown` lists the missing keys in the order they occur in the source.
    void reader_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("foreignCalls");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("qualified") << R"(label->setText(i18n::tr("common.save"));)" << 0 << QStringList{};
        QTest::newRow("fully qualified, wrapped") << R"(orvo::i18n::tr(QStringLiteral("nav.main")))" << 0 << QStringList{};
        // Counts as a foreign call although its key exists, so the key list stays empty.
        QTest::newRow("unqualified") << R"(setWindowTitle(tr("common.save"));)" << 1 << QStringList{};
        QTest::newRow("Qt's, qualified") << R"(QObject::tr("Save"))" << 1 << QStringList{"Save"};
        QTest::newRow("member") << R"(this->tr("x"); w.tr("y");)" << 2 << QStringList{"x", "y"};
        // Blanks around `::` and before the bracket do not hide the qualifier; of the two calls
        // only the second, which has none, is counted.
        QTest::newRow("spaced") << "i18n :: tr (\"common.save\"); tr (\"common.ok\")" << 1 << QStringList{};
        QTest::newRow("comment and text") << "// tr(\"x\")\n/* tr(\"y\") */ QString s = \"tr(\";" << 0 << QStringList{};
        QTest::newRow("other names") << R"(attr("a"); trim(); str("b"); tr2("c2.campaign");)" << 0 << QStringList{};
        QTest::newRow("unknown key") << R"(i18n::tr("common.nosuch"))" << 0 << QStringList{"common.nosuch"};
        QTest::newRow("website key through tr") << R"(i18n::tr("wp.title"))" << 0 << QStringList{"wp.title"};
        QTest::newRow("website key through trW") << R"(i18n::trW("wp.title"))" << 0 << QStringList{};
        // A literal followed by `+` inside the call is the start of a key finished at run time, so
        // it is not looked up.
        QTest::newRow("family prefix") << R"(i18n::tr("rec." + status); i18n::tr(QStringLiteral("recf.pm.") + m))" << 0
                                       << QStringList{};
        // Here the `+` stands after the closing bracket, so the literal is a whole key and is
        // still checked.
        QTest::newRow("text appended to a key") << R"(i18n::tr("common.nosuch") + ": ")" << 0 << QStringList{"common.nosuch"};
        // tr2v, trM and tr2 are read as lookups as well: of their three keys only "mkt2.nosuch" is
        // missing.
        QTest::newRow("own lookups") << R"(auto2::tr2v("a2.condHead", {{"aud", a}}); i18n::trM("mkt2.nosuch"); contacts2::tr2("c2.go"))"
                                     << 0 << QStringList{"mkt2.nosuch"};
        // The text in the raw string is skipped, and reading resumes after it. The row is an
        // ordinary literal because the snippet itself contains the sequence that would end a raw
        // one.
        QTest::newRow("raw string") << "QString s = R\"(tr(\"x\"))\"; i18n::tr(\"common.ok\");" << 0 << QStringList{};
        QTest::newRow("call inside a literal") << "QString s = \"i18n::tr(\\\"no.key\\\")\"; /* i18n::tr(\"no.key\") */" << 0 << QStringList{};
    }
    void reader()
    {
        QFETCH(QString, source);
        QFETCH(int, foreignCalls);
        QFETCH(QStringList, unknown);
        QCOMPARE(int(test::foreignTrCalls(source).size()), foreignCalls);
        QCOMPARE(unknownKeys(source), unknown);
    }

    void questionMarkReader_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("glued");
        QTest::newRow("literal") << R"(title = i18n::tr(L("common.delete")) + L("?");)" << 1;
        QTest::newRow("character") << "label + QLatin1Char('?')" << 1;
        // A line break between `+` and the mark does not matter, and a plain character literal
        // counts like a text, which gives two.
        QTest::newRow("bare, spaced") << "a +\n \"?\"; b + '?'" << 2;
        QTest::newRow("one key") << R"(title = i18n::tr(L("common.deleteQuestion"));)" << 0;
        // A question mark passed as an argument follows no `+`, so it is not glued.
        QTest::newRow("a fallback, not glued") << R"(asString(v, L("?")); s.indexOf(QLatin1Char('?')))" << 0;
        QTest::newRow("in a comment") << "// tr(x) + \"?\"\n" << 0;
    }
    void questionMarkReader()
    {
        QFETCH(QString, source);
        QFETCH(int, glued);
        QCOMPARE(int(test::gluedQuestionMarks(source).size()), glued);
    }

    // Problems are gathered over the whole tree and reported together, so one run shows every
    // offending place.
    void librarySources()
    {
        QStringList problems;
        int files = 0;
        int uses = 0;
        for (const test::SourceFile& file : test::sourceFiles(QStringLiteral(ORVO_SOURCE_DIR "/app"))) {
            if (file.path.startsWith(QLatin1String("i18n/")))
                continue;  // the lookups themselves
            ++files;
            for (const auto& call : test::foreignTrCalls(file.text))
                problems.append(QStringLiteral("%1:%2: tr( called with qualifier \"%3\"; use i18n::tr").arg(file.path).arg(call.line).arg(call.qualifier));
            uses += int(test::literalKeys(file.text).size());
            for (const auto& key : unknownKeys(file.text))
                problems.append(QStringLiteral("%1: key \"%2\" is in no table").arg(file.path, key));
            for (const int line : test::gluedQuestionMarks(file.text))
                problems.append(QStringLiteral("%1:%2: a question mark glued to a text; use one key for the question").arg(file.path).arg(line));
        }
        // Without this a wrong directory would yield no files, hence no problems, and the test
        // would pass having checked nothing.
        QVERIFY(files > 0);
        qInfo("scanned %d files, %d literal keys", files, uses);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(I18nSourceScanTest)
#include "test_i18n_source_scan.moc"
