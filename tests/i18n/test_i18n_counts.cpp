// Counts, units and compact numbers in each language's own forms.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/counts.h"
#include "i18n/l10n.h"

#include <QtTest>

using namespace orvo;
using namespace orvo::i18n;

// Checks how numbers read inside messages, units and compact figures in Armenian, English and
// Russian. Each function named with a _data ending fills a table of rows, and its namesake runs
// once per row: it sets the row's language, formats the value and compares the whole text. The
// language is state of the one L10n instance, so a test has to set it before it formats anything.
class I18nCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // begins from its own resetApp().
    void init() { test::resetApp(); }

    void pluralForms_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Chosen for the Russian forms: 1 and 21 share one, 2 and 22 another, and 0, 5, 11 and 25
        // the third. 11 ends in 1 and still takes the third form, so a rule that looked at the
        // last digit alone would fail here.
        const QList<int> counts{0, 1, 2, 5, 11, 21, 22, 25};
        // Armenian keeps the singular after a number.
        for (int n : counts)
            QTest::addRow("hy %d", n) << "hy" << n << QStringLiteral("%1 անդամ").arg(n);
        const QStringList english{"0 members", "1 member", "2 members", "5 members", "11 members", "21 members", "22 members", "25 members"};
        const QStringList russian{"0 участников", "1 участник", "2 участника", "5 участников", "11 участников", "21 участник", "22 участника",
                                  "25 участников"};
        // Texts are paired with counts by position and the loop is bounded by counts alone, so a
        // count added above needs a text at the same index in both lists.
        for (qsizetype i = 0; i < counts.size(); ++i) {
            QTest::addRow("en %d", counts[i]) << "en" << counts[i] << english[i];
            QTest::addRow("ru %d", counts[i]) << "ru" << counts[i] << russian[i];
        }
    }
    void pluralForms()
    {
        QFETCH(QString, lang);
        QFETCH(int, count);
        QFETCH(QString, text);
        // The switch has to be finished before trCount runs, because trCount takes no language and
        // reads the current one.
        test::runTask(L10n::instance().setLanguage(lang));
        QCOMPARE(trCount(QStringLiteral("chat.memberCount"), count), text);
    }

    // The counts that once stood glued to a word or behind "×".
    void countsOfTheirNoun_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The verb agrees as well as the noun: 21 takes the singular verb and 3 the neuter one, so
        // the message needs a whole text per form and not just a varying ending.
        QTest::newRow("selected, ru one") << "ru" << "common.selected" << 21 << QStringLiteral("Выбран 21");
        QTest::newRow("selected, ru few") << "ru" << "common.selected" << 3 << QStringLiteral("Выбрано 3");
        QTest::newRow("selected, hy") << "hy" << "chat.selected" << 3 << QStringLiteral("Ընտրված է 3");
        QTest::newRow("items, ru one") << "ru" << "common.itemCount" << 1 << QStringLiteral("1 позиция");
        QTest::newRow("items, ru few") << "ru" << "common.itemCount" << 22 << QStringLiteral("22 позиции");
        QTest::newRow("items, ru many") << "ru" << "common.itemCount" << 25 << QStringLiteral("25 позиций");
        QTest::newRow("items, hy") << "hy" << "common.itemCount" << 5 << QStringLiteral("5 դիրք");
        // 14 ends in 4 but takes the same form as 25, unlike 3 or 22: the Russian teens 11 to 14
        // are exceptions to the last-digit rule.
        QTest::newRow("products, ru many") << "ru" << "common.productCount" << 14 << QStringLiteral("14 товаров");
        QTest::newRow("products, hy") << "hy" << "common.productCount" << 14 << QStringLiteral("14 ապրանք");
        QTest::newRow("stock kinds, ru few") << "ru" << "wh.skuCount" << 2 << QStringLiteral("2 артикула");
        QTest::newRow("runs, ru one") << "ru" << "a2.runCount" << 1 << QStringLiteral("1 запуск");
        QTest::newRow("runs, hy") << "hy" << "a2.runCount" << 42 << QStringLiteral("42 գործարկում");
        // Verb and noun change together over the next three rows: feminine singular for 21, then a
        // neuter verb with two different noun forms for 3 and 12.
        QTest::newRow("rows found, ru one") << "ru" << "importcsv.rowsFound" << 21 << QStringLiteral("Найдена 21 строка");
        QTest::newRow("rows found, ru few") << "ru" << "importcsv.rowsFound" << 3 << QStringLiteral("Найдено 3 строки");
        QTest::newRow("rows found, ru many") << "ru" << "importcsv.rowsFound" << 12 << QStringLiteral("Найдено 12 строк");
        QTest::newRow("rows found, hy") << "hy" << "importcsv.rowsFound" << 12 << QStringLiteral("Գտնվել է 12 տող");
        QTest::newRow("rows found, en one") << "en" << "importcsv.rowsFound" << 1 << QStringLiteral("1 row found");
        QTest::newRow("marked, ru") << "ru" << "importcsv.markedForImport" << 1 << QStringLiteral("Отмечено для импорта: 1");
        // Counts beside a state word: the word is a caption the count does not agree with.
        QTest::newRow("batch items, ru") << "ru" << "chg.nSucceeded" << 3 << QStringLiteral("Успешно: 3");
        QTest::newRow("batch items, hy") << "hy" << "chg.nTotal" << 5 << QStringLiteral("Ընդամենը՝ 5");
        QTest::newRow("batch items, en") << "en" << "chg.nSkipped" << 1 << QStringLiteral("1 skipped");
        QTest::newRow("run log, ru") << "ru" << "auto.matched" << 2 << QStringLiteral("Найдено: 2");
        QTest::newRow("run log, hy") << "hy" << "auto.failed" << 3 << QStringLiteral("Ձախողված՝ 3");
        QTest::newRow("run log, en") << "en" << "auto.executed" << 1 << QStringLiteral("1 executed");
    }
    void countsOfTheirNoun()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, text);
        test::runTask(L10n::instance().setLanguage(lang));
        QCOMPARE(trCount(key, count), text);
    }

    void aLanguageSwitchChangesTheForm()
    {
        // Both switches happen in one test with no reset between them, so a form remembered from
        // the Russian call would show in the English one.
        test::runTask(L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(trCount(QStringLiteral("chat.memberCount"), 5), QStringLiteral("5 участников"));
        test::runTask(L10n::instance().setLanguage(QStringLiteral("en")));
        QCOMPARE(trCount(QStringLiteral("chat.memberCount"), 5), QStringLiteral("5 members"));
    }

    // Several counts in one message, each formatted in the language.
    void severalCounts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en" << "ai.execSummary" << QStringLiteral("3 of 1,206 succeeded · 1 failed");
        // The total 1206 is grouped by a no-break space here and by a comma in English. The escape
        // keeps that character visible in the source, where it would look like a plain space.
        QTest::newRow("ru") << "ru" << "ai.execSummary" << QStringLiteral("Успешно: 3 из 1\u00a0206 · с ошибкой: 1");
        QTest::newRow("hy") << "hy" << "ai.execSummary" << QStringLiteral("Հաջող՝ 3-ը 1\u00a0206-ից · ձախողված՝ 1");
        QTest::newRow("missing key") << "en" << "no.such.key" << QStringLiteral("no.such.key");
    }
    void severalCounts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        test::runTask(L10n::instance().setLanguage(lang));
        // Every row gets the same three counts, each under a name. The missing-key row gets them
        // too and must still return the bare key.
        QCOMPARE(trCounts(key, {{QStringLiteral("done"), 3}, {QStringLiteral("total"), 1206}, {QStringLiteral("failed"), 1}}), text);
    }

    void aTextThatIsNoPluralMessageStillShowsTheCount()
    {
        test::runTask(L10n::instance().setLanguage(QStringLiteral("en")));
        // The text for this key has no place for a number, so the count is put in front of it with
        // a space, giving "3 Members".
        QCOMPARE(trCount(QStringLiteral("chat.members"), 3), QStringLiteral("3 Members"));
    }

    void units_data()
    {
        QTest::addColumn<QString>("lang");
        // This column and the four after it hold expected texts only; the values that produce them
        // are fixed in units().
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("kilobytes");
        QTest::addColumn<QString>("megabytes");
        QTest::addColumn<QString>("compact");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("en") << "en" << "459s" << "240 kB" << "1.5 MB" << "3M" << "512 B";
        QTest::newRow("ru") << "ru" << "459 с" << "240 кБ" << "1,5 МБ" << "3 млн" << "512 Б";
        QTest::newRow("hy") << "hy" << "459 վ" << "240 կԲ" << "1,5 ՄԲ" << "3 մլն" << "512 Բ";
    }
    void units()
    {
        QFETCH(QString, lang);
        QFETCH(QString, seconds);
        QFETCH(QString, kilobytes);
        QFETCH(QString, megabytes);
        QFETCH(QString, compact);
        QFETCH(QString, bytes);
        test::runTask(L10n::instance().setLanguage(lang));
        // ICU writes a no-break space between a number and its unit in some languages.
        const auto plain = [](QString s) { return s.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' ')); };
        // Seconds are not broken up into minutes: 459 stays 459 and does not become 7 min 39 s.
        QCOMPARE(plain(fmtSeconds(459)), seconds);
        // 245,760 bytes read as 240 kB, so the step between units is 1024; a step of 1000 would
        // give about 246.
        QCOMPARE(plain(fmtBytes(240 * 1024)), kilobytes);
        // 1536 / 1024 is exactly 1.5, which shows the decimal mark: a point in English, a comma in
        // Russian and Armenian.
        QCOMPARE(plain(fmtBytes(1536 * 1024)), megabytes);
        QCOMPARE(plain(fmtCompact(3000000)), compact);
        // 512 is below the first step of 1024, so it stays in bytes.
        QCOMPARE(plain(fmtBytes(512)), bytes);
        // Naming the unit outright must give the same text as fmtBytes, which picked bytes by
        // itself.
        QCOMPARE(plain(fmtDataSize(512, DataUnit::Byte, 0)), bytes);
    }
};

// Creates the application object and runs the slots. The moc output has to be included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(I18nCountsTest)
#include "test_i18n_counts.moc"
