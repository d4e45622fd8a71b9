// The compiled-in tables against the key catalogue (catalogue.txt beside this file): every key in
// its table, in all three languages, with a non-empty text and the same placeholders everywhere.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/tables.h"
#include "i18n/website_table.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace orvo;
using namespace orvo::i18n;

namespace {

struct CatalogueTable {
    QString name;
    QStringList keys;
};

QList<CatalogueTable> readCatalogue()
{
    QList<CatalogueTable> tables;
    QFile file(QStringLiteral(ORVO_SOURCE_DIR "/tests/i18n/catalogue.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tables;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            tables.append({line.mid(1, line.size() - 2), {}});
        else if (!tables.isEmpty())
            tables.last().keys.append(line);
    }
    return tables;
}

// Keys whose text in `lang` stays as in English, from same_in_every_language.txt.
QSet<QString> keptAsTheyAre(const QString& lang)
{
    QSet<QString> keys;
    QFile file(QStringLiteral(ORVO_SOURCE_DIR "/tests/i18n/same_in_every_language.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.mid(1).contains(lang))
            keys.insert(words.first());
    }
    return keys;
}

// The distinct placeholders of a text; a plural message counts as its argument, "{count}" (the
// words of its forms, "one {file} other {files}", are no placeholders, and a placeholder may stand
// in some forms of a language and not in others).
QStringList placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("(?<!zero |one |two |few |many |other )\\{[A-Za-z_][A-Za-z0-9_]*\\}"));
    static const QRegularExpression plural(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*), plural,"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    for (auto it = plural.globalMatch(text); it.hasNext();)
        found.append(QLatin1Char('{') + it.next().captured(1) + QLatin1Char('}'));
    found.removeDuplicates();
    found.sort();
    return found;
}

}  // namespace

class I18nCatalogueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_catalogue = readCatalogue();
        QCOMPARE(m_catalogue.size(), 13);
    }
    void init() { test::resetApp(); }

    void filesParseCleanly()
    {
        QString error;
        const Tables tables = Tables::load(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(tables.all().size(), 13);
    }

    // The compiled-in tables read a language when it is first needed, and read what the full
    // parse reads.
    void languagesReadWhenNeeded()
    {
        QString error;
        const Tables full = Tables::load(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        detail::installTablesForTesting(Tables::compiledIn());
        const Tables& lazy = detail::tables();
        for (int lang = 0; lang < kLanguageCount; ++lang)
            QVERIFY(!lazy.hasRead(lang));
        test::runTask(L10n::instance().setLanguage(QStringLiteral("ru")));
        QVERIFY(lazy.hasRead(ru));
        QVERIFY(!lazy.hasRead(hy));
        const QString key = m_catalogue.first().keys.first();
        QCOMPARE(i18n::tr(key), full.table(1).texts[ru].value(key));
        QVERIFY(!i18n::tr(key).isEmpty());
        for (int index = 0; index < full.all().size(); ++index) {
            for (int lang = 0; lang < kLanguageCount; ++lang) {
                QCOMPARE(lazy.texts(index, lang).size(), full.all().at(index).texts[lang].size());
                QVERIFY2(lazy.texts(index, lang) == full.all().at(index).texts[lang],
                         qPrintable(QStringLiteral("%1 %2").arg(full.all().at(index).name, langCode(lang))));
            }
        }
        QCOMPARE(lazy.englishFallback(), full.englishFallback());
        QCOMPARE(lazy.merged(hy), full.merged(hy));
    }

    void sizes()
    {
        qsizetype entries = 0;
        QSet<QString> distinct;
        for (const auto& t : m_catalogue) {
            entries += t.keys.size();
            for (const auto& k : t.keys)
                distinct.insert(k);
        }
        QCOMPARE(entries, qsizetype(2531));
        QCOMPARE(distinct.size(), qsizetype(2531));
    }

    void everyTableHoldsItsKeys_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_catalogue.size(); ++i)
            QTest::newRow(qPrintable(m_catalogue[i].name)) << i;
    }
    void everyTableHoldsItsKeys()
    {
        QFETCH(int, index);
        const CatalogueTable& expected = m_catalogue[index];
        const Table& table = Tables::instance().all().at(index);
        QCOMPARE(table.name, expected.name);
        const QSet<QString> keys(expected.keys.cbegin(), expected.keys.cend());
        QCOMPARE(keys.size(), expected.keys.size());  // no key twice in one table
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const Dict& texts = table.texts[lang];
            QStringList missing, extra;
            for (const auto& k : expected.keys) {
                if (!texts.contains(k))
                    missing.append(k);
            }
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                if (!keys.contains(it.key()))
                    extra.append(it.key());
            }
            QVERIFY2(missing.isEmpty(), qPrintable(langCode(lang) + ": missing " + missing.join(", ")));
            QVERIFY2(extra.isEmpty(), qPrintable(langCode(lang) + ": not in the catalogue " + extra.join(", ")));
        }
        for (const auto& k : expected.keys) {
            const QStringList english = placeholders(table.texts[en].value(k));
            for (int lang = 0; lang < kLanguageCount; ++lang) {
                const QString text = table.texts[lang].value(k);
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable(langCode(lang) + ": empty text of " + k));
                QVERIFY2(placeholders(text) == english, qPrintable(langCode(lang) + ": placeholders of " + k));
            }
        }
    }

    // Every key stands in one table only: a key in two tables would show one of two texts
    // depending on the lookup that reads it.
    void noKeyInTwoTables()
    {
        const Tables& tables = Tables::instance();
        QHash<QString, QStringList> where;
        for (const Table& table : tables.all()) {
            for (auto it = table.texts[en].cbegin(); it != table.texts[en].cend(); ++it)
                where[it.key()].append(table.name);
        }
        QStringList twice;
        for (auto it = where.cbegin(); it != where.cend(); ++it) {
            if (it.value().size() > 1)
                twice.append(it.key() + QStringLiteral(" (") + it.value().join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        twice.sort();
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral("; "))));
    }

    // Armenian writes its own punctuation: a question carries "՞" on the word it asks about, and
    // a text that introduces what follows ends in "․" or "՝", never in the Latin colon.
    void armenianPunctuation()
    {
        QStringList wrong;
        for (const Table& table : Tables::instance().all()) {
            for (auto it = table.texts[hy].cbegin(); it != table.texts[hy].cend(); ++it) {
                if (it.value().contains(QLatin1Char('?')))
                    wrong.append(it.key() + QStringLiteral(" (?)"));
                for (const QString& line : it.value().split(QLatin1Char('\n'))) {
                    if (line.trimmed().endsWith(QLatin1Char(':'))) {
                        wrong.append(it.key() + QStringLiteral(" (:)"));
                        break;
                    }
                }
            }
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // Through the public lookups: tr for tables 1 to 12, trW for the website table.
    void everyKeyTranslates_data()
    {
        QTest::addColumn<QString>("lang");
        for (const auto& l : languages())
            QTest::newRow(qPrintable(l.code)) << l.code;
    }
    void everyKeyTranslates()
    {
        QFETCH(QString, lang);
        test::runTask(L10n::instance().setLanguage(lang));
        const int l = langIndex(lang);
        for (int i = 0; i < m_catalogue.size(); ++i) {
            const bool website = i == Tables::kMergedCount;
            for (const auto& key : m_catalogue[i].keys) {
                const QString text = website ? trW(key) : i18n::tr(key);
                QVERIFY2(!text.trimmed().isEmpty() && text != key, qPrintable(key));
                if (website)
                    QCOMPARE(text, Tables::instance().website().texts[l].value(key));
            }
        }
    }

    // Armenian texts are written in Armenian letters and Russian ones in Cyrillic; a copy of the
    // English left behind is caught here. The few texts that stay as they are (names, codes) are
    // listed, reviewed, in same_in_every_language.txt, and a listed text must still be a copy.
    void everyTextInItsScript_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("hy") << QStringLiteral("hy");
        QTest::newRow("ru") << QStringLiteral("ru");
    }
    void everyTextInItsScript()
    {
        QFETCH(QString, lang);
        const QSet<QString> kept = keptAsTheyAre(lang);
        QVERIFY(!kept.isEmpty());
        static const QRegularExpression armenian(QStringLiteral("[\\x{0531}-\\x{0587}]"));
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        const QRegularExpression& script = lang == QLatin1String("hy") ? armenian : cyrillic;
        const int l = langIndex(lang);
        QStringList wrong;
        QSet<QString> seen;
        for (const Table& table : Tables::instance().all()) {
            for (auto it = table.texts[l].cbegin(); it != table.texts[l].cend(); ++it) {
                const bool inScript = script.match(it.value()).hasMatch();
                if (kept.contains(it.key())) {
                    seen.insert(it.key());
                    if (inScript || it.value() != table.texts[en].value(it.key()))
                        wrong.append(it.key() + QStringLiteral(" (listed as kept)"));
                } else if (!inScript) {
                    wrong.append(it.key());
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QCOMPARE(seen, kept);  // no stale entry in the list
    }

    // The program runs on more than one desktop: no text names one.
    void noOperatingSystemNamed()
    {
        static const QRegularExpression os(QStringLiteral("\\b(Windows|macOS|Mac|Linux)\\b"));
        for (const Table& table : Tables::instance().all()) {
            for (int lang = 0; lang < kLanguageCount; ++lang) {
                for (auto it = table.texts[lang].cbegin(); it != table.texts[lang].cend(); ++it)
                    QVERIFY2(!os.match(it.value()).hasMatch(), qPrintable(it.key()));
            }
        }
    }

private:
    QList<CatalogueTable> m_catalogue;
};

QTEST_GUILESS_MAIN(I18nCatalogueTest)
#include "test_i18n_catalogue.moc"
