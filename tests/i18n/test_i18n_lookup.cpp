// Lookup rules: merging of tables 1 to 12, fall-backs, the own-table lookups, placeholder
// filling and the language switch of L10n. Rules are shown on small fixture tables where the
// real tables cannot show them (they are complete in every language); the real tables are used
// for the cases that depend on their content.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/automation_table.h"
#include "i18n/contacts_table.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/marketing_table.h"
#include "i18n/tables.h"
#include "i18n/website_table.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;
using namespace orvo::i18n;

namespace {

// A preference store that notes whether L10n had already notified when the language was written.
class RecordingStore : public platform::PreferenceStore {
public:
    // The flag is held by pointer and read again at each write, so the variable it points to must
    // be alive whenever setValue runs.
    explicit RecordingStore(const bool* notified) : m_notified(notified) {}
    // Reads and removals pass straight to the memory store; only writes leave a record.
    bool contains(const QString& key) const override { return m_store.contains(key); }
    QVariant value(const QString& key) const override { return m_store.value(key); }
    void remove(const QString& key) override { m_store.remove(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        // The flag is copied at the moment of the write. Looking at it after the switch would show
        // its final state and tell nothing about the order.
        writes.append({key, value, *m_notified});
        m_store.setValue(key, value);
    }
    struct Write {
        QString key;
        QVariant value;
        bool afterNotification;
    };
    // In order of writing, one entry per setValue call, including calls that store the same value
    // again.
    QList<Write> writes;

private:
    const bool* m_notified;
    platform::MemoryPreferenceStore m_store;
};

// One entry: {hy, en, ru}; an empty text means the language lacks the key.
using Entries = QList<std::pair<QString, std::array<QString, 3>>>;

// The position of a text in the array serves as the language index, so the order {hy, en, ru} must
// match the indexes the tables use.
Table makeTable(const QString& name, const Entries& entries)
{
    Table t;
    t.name = name;
    for (const auto& [key, texts] : entries) {
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            // An empty text is left out instead of being inserted, so the dictionary truly lacks
            // the key. Inserted as "", it would count as found, and the fall-back rows could not
            // work.
            if (!texts[lang].isEmpty())
                t.texts[lang].insert(key, texts[lang]);
        }
    }
    return t;
}

// Thirteen small tables whose texts name the table they come from.
Tables fixtureTables()
{
    QList<Table> tables;
    // All thirteen places are filled with empty tables first, and the ones that matter are
    // replaced below. The list index is one less than the table number, so tables[7] is t8.
    for (int i = 1; i <= 13; ++i)
        tables.append(makeTable(QStringLiteral("t%1").arg(i), {}));
    tables[0] = makeTable(QStringLiteral("t1"), {
        {"k.first", {"hy1", "en1", "ru1"}},
        {"k.shared", {"hy-shared1", "en-shared1", "ru-shared1"}},
        {"k.noRussian", {"hy-nr", "en-nr", ""}},
    });
    // k.englishOnly has a different text here and in t3, so the result tells which of the two
    // tables answered.
    tables[1] = makeTable(QStringLiteral("t2"), {
        {"k.shared", {"hy-shared2", "en-shared2", "ru-shared2"}},
        {"k.englishOnly", {"", "en-only2", ""}},
    });
    tables[2] = makeTable(QStringLiteral("t3"), {
        {"k.englishOnly", {"", "en-only3", ""}},
        {"k.table3", {"hy3", "en3", "ru3"}},
    });
    // The last of the merged tables with k.shared, so its texts are the ones the merge must end
    // with. c.own has no Armenian text, which forces the step from a table's own language to its
    // own English.
    tables[7] = makeTable(QStringLiteral("t8"), {
        {"k.shared", {"hy-shared8", "en-shared8", "ru-shared8"}},
        {"c.own", {"", "c-en", "c-ru"}},
    });
    tables[10] = makeTable(QStringLiteral("t11"), {{"m.own", {"m-hy", "m-en", "m-ru"}}});
    tables[11] = makeTable(QStringLiteral("t12"), {
        {"a.own", {"a-hy", "a-en", "a-ru"}},
        {"a.fill", {"{x} and {y}", "{x} and {y}", "{x} и {y}"}},
    });
    // The thirteenth place is the website table. It repeats k.first from t1 with other texts, so
    // that trW and tr give different answers for the same key.
    tables[12] = makeTable(QStringLiteral("website"), {
        {"w.own", {"w-hy", "w-en", "w-ru"}},
        {"k.first", {"w-hy-first", "w-en-first", "w-ru-first"}},
    });
    return Tables(tables);
}

// Returns only once the switch has run, so callers can look texts up on the next line. It is also
// called from inside a listener of L10n::changed.
void switchTo(const QString& code)
{
    test::runTask(L10n::instance().setLanguage(code));
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and the first test depends on that. Tests
// that need the small tables install them in their own body before they switch language, so no
// such test counts on what another one installed.
class I18nLookupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    // First of the tests, while no test has read the compiled-in Russian texts: start-up reads
    // the language it shows, and the others a while after.
    void otherLanguagesReadAfterStart()
    {
        const Tables& tables = Tables::instance();
        // Checks the precondition. Any test placed above this one that reads Russian texts would
        // make it fail here and not in some confusing way further down.
        QVERIFY(!tables.hasRead(ru));
        // Has to be stored before init(), which takes its language from this preference.
        platform::Registry::preferences().setValue(QStringLiteral("orvo_lang"), QStringLiteral("hy"));
        test::runTask(L10n::instance().init());
        QVERIFY(tables.hasRead(hy));
        QVERIFY(!tables.hasRead(ru));
        // The macro keeps processing events while it waits, which gives the delayed reading a
        // chance to run; a plain check here would fail at once. It gives up after 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(tables.hasRead(en) && tables.hasRead(ru), 10000);
        // The expected text is taken from table 1 itself, so rewording it does not break the test.
        // A later table that also defined common.save would, since the merge would replace this
        // text.
        QCOMPARE(i18n::tr(QStringLiteral("common.save")), tables.table(1).texts[hy].value(QStringLiteral("common.save")));
        switchTo(QStringLiteral("ru"));
        QCOMPARE(i18n::tr(QStringLiteral("common.save")), tables.table(1).texts[ru].value(QStringLiteral("common.save")));
    }

    void mergeAndFallBack_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Later tables replace the texts of earlier ones in the merged dictionary.
        QTest::newRow("later table wins, hy") << "hy" << "k.shared" << "hy-shared8";
        QTest::newRow("later table wins, en") << "en" << "k.shared" << "en-shared8";
        QTest::newRow("later table wins, ru") << "ru" << "k.shared" << "ru-shared8";
        QTest::newRow("own language") << "ru" << "k.table3" << "ru3";
        // A key the language lacks: the English texts, the first table that has it.
        QTest::newRow("missing in ru -> en") << "ru" << "k.noRussian" << "en-nr";
        QTest::newRow("english fallback, first table") << "hy" << "k.englishOnly" << "en-only2";
        // ...while in English itself the merged dictionary already holds the later table's text.
        QTest::newRow("english merged, later table") << "en" << "k.englishOnly" << "en-only3";
        // No table at all: the key itself.
        QTest::newRow("unknown key") << "en" << "k.nowhere" << "k.nowhere";
        // No table holds an empty key, so the rule for unknown keys applies and the key comes back
        // as it is: empty.
        QTest::newRow("empty key") << "hy" << "" << "";
        // The website table is not part of the merge.
        QTest::newRow("website key through tr") << "en" << "w.own" << "w.own";
    }
    void mergeAndFallBack()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Installed before the switch, because applying a language is what merges the later tables
        // into the dictionary.
        detail::installTablesForTesting(fixtureTables());
        switchTo(lang);
        // The namespace is spelled out because inside a QObject class a bare tr would find
        // QObject::tr, which knows nothing of these tables.
        QCOMPARE(i18n::tr(key), expected);
    }

    void ownTablesFirst_data()
    {
        QTest::addColumn<QString>("lang");
        // Names the lookup function to call, not a table; ownTablesFirst() turns the word into the
        // call.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tr2 own, ru") << "ru" << "contacts" << "c.own" << "c-ru";
        // t8 has the key in English and Russian only, so Armenian gets "c-en" from the same table
        // and not the bare key.
        QTest::newRow("tr2 own missing in hy -> own en") << "hy" << "contacts" << "c.own" << "c-en";
        QTest::newRow("tr2 other key -> tr") << "ru" << "contacts" << "k.table3" << "ru3";
        QTest::newRow("trM own") << "hy" << "marketing" << "m.own" << "m-hy";
        QTest::newRow("trM other key -> tr") << "en" << "marketing" << "k.shared" << "en-shared8";
        QTest::newRow("auto tr2 own") << "ru" << "automation" << "a.own" << "a-ru";
        // Neither t12 nor the merged tables have this key, so it passes through both lookups and
        // comes back unchanged.
        QTest::newRow("auto tr2 unknown -> key") << "ru" << "automation" << "a.none" << "a.none";
        QTest::newRow("trW own") << "ru" << "website" << "w.own" << "w-ru";
        // The website table comes first for trW, even where the merged tables hold the key.
        QTest::newRow("trW before merged") << "en" << "website" << "k.first" << "w-en-first";
        QTest::newRow("trW other key -> tr") << "hy" << "website" << "k.table3" << "hy3";
    }
    void ownTablesFirst()
    {
        QFETCH(QString, lang);
        QFETCH(QString, which);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        detail::installTablesForTesting(fixtureTables());
        switchTo(lang);
        QString got;
        // A word that is none of the first three falls through to trW, so a misspelt name in a row
        // would test the website lookup without a warning.
        if (which == QLatin1String("contacts"))
            got = contacts2::tr2(key);
        else if (which == QLatin1String("marketing"))
            got = trM(key);
        else if (which == QLatin1String("automation"))
            got = auto2::tr2(key);
        else
            got = trW(key);
        QCOMPARE(got, expected);
    }

    void beforeAnyLanguageOnlyTable1Armenian()
    {
        // No language is switched to after this, which keeps L10n in the state it has before a
        // first choice.
        detail::installTablesForTesting(fixtureTables());
        QCOMPARE(L10n::instance().lang(), QStringLiteral("hy"));
        QCOMPARE(i18n::tr(QStringLiteral("k.first")), QStringLiteral("hy1"));
        // Table 1's own text: the later tables are not merged yet.
        QCOMPARE(i18n::tr(QStringLiteral("k.shared")), QStringLiteral("hy-shared1"));
        // Keys of later tables come from the English fall-back until a language is applied.
        QCOMPARE(i18n::tr(QStringLiteral("k.table3")), QStringLiteral("en3"));
        // lang() already says "hy" before this call, yet the switch is not skipped: it brings in
        // the later tables, so k.shared goes from "hy-shared1" to "hy-shared8".
        switchTo(QStringLiteral("hy"));
        QCOMPARE(i18n::tr(QStringLiteral("k.shared")), QStringLiteral("hy-shared8"));
        QCOMPARE(i18n::tr(QStringLiteral("k.table3")), QStringLiteral("hy3"));
    }

    void realTables_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("hy") << "hy";
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }
    void realTables()
    {
        QFETCH(QString, lang);
        switchTo(lang);
        const Tables& t = Tables::instance();
        // Texts are stored by language position, so the row's code is turned into that index to
        // fetch the expected texts straight from the tables.
        const int l = langIndex(lang);

        // A key of table 2 through the merged dictionary.
        const QString marketing = QStringLiteral("nav.marketing");
        QCOMPARE(i18n::tr(marketing), t.table(2).texts[l].value(marketing));

        // Website keys only through trW.
        const QString wpTitle = QStringLiteral("wp.title");
        QCOMPARE(i18n::tr(wpTitle), wpTitle);
        // A dictionary returns an empty string for a key it lacks, so without this check the
        // comparison below could pass with both sides empty.
        QVERIFY(!trW(wpTitle).isEmpty());
        QCOMPARE(trW(wpTitle), t.website().texts[l].value(wpTitle));

        // Keys of the merged tables through every own-table lookup give tr's text.
        for (const QString& key : {QStringLiteral("common.save"), QStringLiteral("nav.main"), QStringLiteral("a2.create")}) {
            // Compared with tr and not with a fixed text, so the check holds in all three
            // languages. auto2::tr2 is left out of the loop and compared for common.save alone.
            QCOMPARE(trM(key), i18n::tr(key));
            QCOMPARE(contacts2::tr2(key), i18n::tr(key));
            QCOMPARE(trW(key), i18n::tr(key));
        }
        QCOMPARE(auto2::tr2(QStringLiteral("common.save")), i18n::tr(QStringLiteral("common.save")));

        // Own keys through their own lookups.
        QCOMPARE(contacts2::tr2(QStringLiteral("c2.campaign")), t.table(8).texts[l].value(QStringLiteral("c2.campaign")));
        QCOMPARE(trM(QStringLiteral("mkt2.ai")), t.table(11).texts[l].value(QStringLiteral("mkt2.ai")));
        QCOMPARE(auto2::tr2(QStringLiteral("att.email.welcome_email.t")),
                 t.table(12).texts[l].value(QStringLiteral("att.email.welcome_email.t")));

        // A composed family key for a value the tables do not know comes back unchanged.
        QCOMPARE(i18n::tr(QStringLiteral("rec.archived")), QStringLiteral("rec.archived"));
        // The tail .t and the att.email prefix are those of a real key above; only the middle part
        // is unknown, and the lookup must not settle for a partial match.
        QCOMPARE(auto2::tr2(QStringLiteral("att.email.no_such_variation.t")),
                 QStringLiteral("att.email.no_such_variation.t"));
    }

    // Armenian spells marketing one way, in the menu and in every text around it.
    void armenianMarketingSpelledOneWay()
    {
        switchTo(QStringLiteral("hy"));
        QCOMPARE(i18n::tr(QStringLiteral("nav.marketing")), QStringLiteral("Մարքեթինգ"));
        // Goes through the tables one by one and not through the merged dictionary, where a text
        // replaced by a later table would escape the search. On failure the message is the key of
        // the offending text.
        for (const Table& table : Tables::instance().all()) {
            for (auto it = table.texts[hy].cbegin(); it != table.texts[hy].cend(); ++it)
                QVERIFY2(!it.value().contains(QStringLiteral("Մարկետ")), qPrintable(it.key()));
        }
    }

    void englishTexts()
    {
        switchTo(QStringLiteral("en"));
        QCOMPARE(i18n::tr(QStringLiteral("common.save")), QStringLiteral("Save"));
        QCOMPARE(i18n::tr(QStringLiteral("nav.main")), QStringLiteral("Home"));
        QCOMPARE(trW(QStringLiteral("wp.deletePageQ")), QStringLiteral("Delete page?"));
        // A plain lookup leaves {a} and {b} in the text; filling them is a separate step.
        QCOMPARE(trM(QStringLiteral("mkt2.pageOf")), QStringLiteral("Page {a} / {b}"));
        // The leading space is part of the text, so trimming it in the table breaks this check.
        QCOMPARE(contacts2::tr2(QStringLiteral("c2.dupMore")), QStringLiteral(" and {n} more"));
        QCOMPARE(i18n::tr(QStringLiteral("settings.launchAtStartup")), QStringLiteral("Start at login"));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        // The entries must keep the order in which they are written. If they were sorted by name,
        // d would come before t in both weekly rows below, and the row with {"d", "{t}"} would
        // give "Every 09:00 at 09:00".
        QTest::addColumn<auto2::Placeholders>("values");
        QTest::addColumn<QString>("expected");
        using P = auto2::Placeholders;
        QTest::newRow("filled") << "a2.condHeadNoChecks" << P{{"aud", "customers"}} << "Matches customers.";
        QTest::newRow("empty map keeps the placeholder") << "a2.condHeadNoChecks" << P{} << "Matches {aud}.";
        QTest::newRow("unnamed placeholder stays") << "a2.schedWeekly" << P{{"t", "09:00"}} << "Every {d} at 09:00";
        QTest::newRow("every occurrence") << "a2.chk.fieldEq" << P{{"f", "city"}, {"v", "Yerevan"}}
                                          << "Field \"city\" equals \"Yerevan\"";
        // Entry by entry: a value holding a later entry's placeholder is filled too...
        QTest::newRow("value filled by a later entry") << "a2.schedWeekly" << P{{"d", "{t}!"}, {"t", "09:00"}}
                                                       << "Every 09:00! at 09:00";
        // ...but not by an earlier one.
        QTest::newRow("earlier entry does not fill a value") << "a2.schedWeekly" << P{{"t", "09:00"}, {"d", "{t}"}}
                                                             << "Every {t} at 09:00";
        // The text has no {zz}, so that entry changes nothing and the next one is still applied.
        QTest::newRow("unused entry") << "a2.runInfo" << P{{"zz", "1"}, {"ms", "42"}} << "Ran in 42ms";
        // Filling works on whatever the lookup returns. For an unknown key that is the key itself,
        // so its {n} becomes 5.
        QTest::newRow("unknown key") << "a2.nothing {n}" << P{{"n", "5"}} << "a2.nothing 5";
    }
    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(auto2::Placeholders, values);
        QFETCH(QString, expected);
        // Fixed to English because the rows expect English texts from the real tables.
        switchTo(QStringLiteral("en"));
        QCOMPARE(auto2::tr2v(key, values), expected);
    }

    void setLanguage_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("applied");
        QTest::newRow("english") << "en" << "en";
        QTest::newRow("russian") << "ru" << "ru";
        QTest::newRow("armenian") << "hy" << "hy";
        // Only the exact codes en, ru and hy are accepted. Everything from here down ends in
        // Armenian: there is no case folding, so "EN" is unknown, and no cutting of a region, so
        // "en-US" does not become "en".
        QTest::newRow("french") << "fr" << "hy";
        QTest::newRow("empty") << "" << "hy";
        QTest::newRow("upper case") << "EN" << "hy";
        QTest::newRow("region") << "en-US" << "hy";
    }
    void setLanguage()
    {
        QFETCH(QString, requested);
        QFETCH(QString, applied);
        detail::installTablesForTesting(fixtureTables());
        // Start from another language so that every row is a real change.
        test::runTask(L10n::instance().init());
        // The start is Russian unless Russian is the expected result, and then English. For "fr",
        // which ends as hy, the switch therefore goes from ru to hy.
        switchTo(applied == QLatin1String("ru") ? QStringLiteral("en") : QStringLiteral("ru"));

        bool notified = false;
        // The recording store is registered only after the starting switch, so that switch's own
        // write is not among those counted below.
        auto store = std::make_unique<RecordingStore>(&notified);
        // Taken before the move, which hands ownership to the registry. The pointer is good only
        // as long as the registry keeps this store.
        RecordingStore* prefs = store.get();
        platform::Registry::registerPreferences(std::move(store));

        QString seenByListener;
        QString langSeenByListener;
        // Looks up a text and the language from inside the notification, which shows that both
        // have already changed when listeners are called.
        QMetaObject::Connection c = connect(&L10n::instance(), &L10n::changed, this, [&] {
            notified = true;
            seenByListener = i18n::tr(QStringLiteral("k.first"));
            langSeenByListener = L10n::instance().lang();
        });
        switchTo(requested);
        // The lambda refers to local variables of this test, so it must not be called once they
        // are gone.
        disconnect(c);

        QVERIFY(notified);
        QCOMPARE(L10n::instance().lang(), applied);
        QCOMPARE(langSeenByListener, applied);
        // What the listener saw must equal what a caller sees after the switch, so nothing is left
        // to be applied after the notification.
        QCOMPARE(seenByListener, i18n::tr(QStringLiteral("k.first")));
        QCOMPARE(i18n::tr(QStringLiteral("k.first")), applied == QLatin1String("en") ? QStringLiteral("en1")
                                                : applied == QLatin1String("ru") ? QStringLiteral("ru1")
                                                                                 : QStringLiteral("hy1"));
        // Exactly one write per switch. A failed QCOMPARE leaves the function, so this also guards
        // the reads of writes[0] below.
        QCOMPARE(prefs->writes.size(), 1);
        QCOMPARE(prefs->writes[0].key, QStringLiteral("orvo_lang"));
        // The applied code is stored, not the requested one: a request for "fr" stores "hy".
        QCOMPARE(prefs->writes[0].value.toString(), applied);
        QVERIFY2(prefs->writes[0].afterNotification, "the language was stored before the listeners heard of it");
    }

    void listenerSwitchingAgainHasTheLastWord()
    {
        int calls = 0;
        // The counter lets only the first notification switch again. The nested switch notifies
        // too, and without the counter it would call itself without end.
        QMetaObject::Connection c = connect(&L10n::instance(), &L10n::changed, this, [&] {
            if (++calls == 1)
                switchTo(QStringLiteral("ru"));
        });
        switchTo(QStringLiteral("en"));
        disconnect(c);
        // The outer switch to en stores its language after notifying, by which time the listener
        // has already moved on to ru. Were the outer one to store "en" then, the preference would
        // disagree with the language shown; both must say ru.
        QCOMPARE(L10n::instance().lang(), QStringLiteral("ru"));
        QCOMPARE(platform::Registry::preferences().value(QStringLiteral("orvo_lang")).toString(), QStringLiteral("ru"));
    }

    void initFromPreference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("applied");
        // An invalid QVariant stands for a key that was never written.
        QTest::newRow("nothing stored") << QVariant() << "hy";
        QTest::newRow("russian") << QVariant(QStringLiteral("ru")) << "ru";
        QTest::newRow("unknown") << QVariant(QStringLiteral("de")) << "hy";
    }
    void initFromPreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, applied);
        // Skipped for the empty row so that the key stays absent and does not exist with an
        // invalid value.
        if (stored.isValid())
            platform::Registry::preferences().setValue(QStringLiteral("orvo_lang"), stored);
        // Set up before init() so that it would catch a notification; none is expected, since
        // start-up is not treated as a language change.
        QSignalSpy spy(&L10n::instance(), &L10n::changed);
        test::runTask(L10n::instance().init());
        QCOMPARE(L10n::instance().lang(), applied);
        QCOMPARE(spy.count(), 0);
        // An unknown stored value is left until the next explicit choice overwrites it.
        QCOMPARE(platform::Registry::preferences().value(QStringLiteral("orvo_lang")), stored);
    }

    // The tables' reader skips the other languages of a file; what it reads must be what
    // QJsonDocument makes of the same file, escapes, spacing and broken files included, and it
    // must name the same problems.
    void readLanguageAsJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("plain") << QByteArray("{\"a.b\": {\"hy\": \"Բարև\", \"en\": \"Hello\", \"ru\": \"Привет\"}, \"c\": {\"hy\": \"1\", \"en\": \"2\", \"ru\": \"3\"}}");
        QTest::newRow("escapes") << QByteArray("{\"k\\\"\\u0041\": {\"hy\": \"a\\\"b\\\\c\\/d\\n\\t\", \"en\": \"\\u0531\\u0410 x\", \"ru\": \"\\ud83d\\ude00 \\b\\f\\r\"}}");
        // The languages come in a different order in each entry, and k2 has Russian only, so hy
        // and en must report a problem while ru must not.
        QTest::newRow("spacing") << QByteArray("\r\n{ \"k\" :\t{\"en\":\"x\" , \"hy\" : \"y\" ,\"ru\":\"z\" } ,\n\"k2\":{\"ru\":\"w\"}}\n");
        // An empty string is still a string, so k is complete in every language; k2 has no texts
        // at all, so an error is expected for each.
        QTest::newRow("empty texts and tables") << QByteArray("{\"k\": {\"hy\": \"\", \"en\": \"\", \"ru\": \"\"}, \"k2\": {}}");
        QTest::newRow("empty file object") << QByteArray("{}");
        // Numbers, null, arrays and nested objects have to be stepped over without losing the
        // place: Russian must still find "y" in k2 after the null in k.
        QTest::newRow("text not a string") << QByteArray("{\"k\": {\"hy\": 5, \"en\": \"x\", \"ru\": null}, \"k2\": {\"hy\": [\"a\"], \"en\": {\"b\": 1}, \"ru\": \"y\"}}");
        QTest::newRow("entry not an object") << QByteArray("{\"k\": \"x\", \"k2\": {\"en\": \"y\"}}");
        QTest::newRow("language code escaped") << QByteArray("{\"k\": {\"\\u0065n\": \"x\", \"hy\": \"y\"}}");
        // The English text is complete before the input breaks off, yet nothing may be returned,
        // because the document as a whole does not parse.
        QTest::newRow("truncated") << QByteArray("{\"k\": {\"en\": \"x\"");
        QTest::newRow("trailing comma") << QByteArray("{\"k\": {\"en\": \"x\"},}");
        QTest::newRow("text after the object") << QByteArray("{\"k\": {\"en\": \"x\"}} x");
        QTest::newRow("raw control character") << QByteArray("{\"k\": {\"en\": \"a\tb\"}}");
        QTest::newRow("unknown escape") << QByteArray("{\"k\": {\"en\": \"\\q\"}}");
        QTest::newRow("short unicode escape") << QByteArray("{\"k\": {\"en\": \"\\u12\"}}");
        QTest::newRow("not UTF-8") << QByteArray("{\"k\": {\"en\": \"\xff\"}}");
        QTest::newRow("not an object") << QByteArray("[\"x\"]");
    }
    void readLanguageAsJsonDocument()
    {
        QFETCH(QByteArray, json);
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
        // An array parses without an error, so the check for an object is needed for the last row
        // to count as failed.
        const bool parsed = parseError.error == QJsonParseError::NoError && doc.isObject();
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            Dict expected;
            bool complete = parsed;
            // Kept in a local so that begin() and end() belong to the same object. After a failed
            // parse it is empty, the loop does not run and the expected dictionary stays empty.
            const QJsonObject root = doc.object();
            for (auto it = root.begin(); it != root.end(); ++it) {
                // toObject() on a value that is not an object gives an empty one, and value() on
                // that gives undefined, so an entry such as "k": "x" ends in the incomplete branch
                // without a special case.
                const QJsonValue text = it.value().toObject().value(langCode(lang));
                if (text.isString())
                    expected.insert(it.key(), text.toString());
                else
                    complete = false;
            }
            QString error;
            QCOMPARE(detail::readLanguage(json, lang, QStringLiteral("t"), &error), expected);
            // An error is due exactly when the file does not parse or some entry has no string in
            // this language. For "text not a string" in Russian, {k2: "y"} is returned and an
            // error is set as well; for "{}" there is neither.
            QCOMPARE(error.isEmpty(), complete);
        }
    }
};

// Runs with a QCoreApplication and no GUI; the event loop is still there for the test that waits
// for the delayed reading.
QTEST_GUILESS_MAIN(I18nLookupTest)
#include "test_i18n_lookup.moc"
