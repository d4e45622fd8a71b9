// The template library's record rules: texts in three languages with their fallbacks, colour
// texts, the category filter, the page highlighted first, and server keys that must be encoded
// in addresses.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/website/website_templates_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace orvo;
using namespace orvo::website_templates;

namespace {

// A text that fails to parse gives an empty object rather than an error, so a typing mistake in a
// literal shows up later as missing fields.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Entries that are not objects become empty objects here instead of being skipped, so the result
// is as long as the array.
QList<QJsonObject> rows(const char* text)
{
    QList<QJsonObject> result;
    for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray(text)).array())
        result.append(v.toObject());
    return result;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only fills the table for the
// slot of the same stem, which then runs once for each row.
class WebsiteTemplatesRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called before each test and before each row of a table, so the reset also happens between
    // two languages.
    void init() { test::resetApp(); }

    // The rows fix the order of the fallbacks: the own language if it is not empty, then Armenian,
    // then English, then Russian. Armenian counts as soon as the field is present and not null, so
    // with name_hy "" and name_en "Shop" the Russian text is "", not "Shop".
    void localizedText_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        const QString all = QStringLiteral(R"({"name_hy":"Բիզնես","name_en":"Business","name_ru":"Бизнес"})");
        QTest::newRow("own language, ru") << all << "ru" << "Бизнес";
        QTest::newRow("own language, en") << all << "en" << "Business";
        const QString english = QStringLiteral(R"({"name_en":"Photographer"})");
        QTest::newRow("only English, hy") << english << "hy" << "Photographer";
        QTest::newRow("only English, ru") << english << "ru" << "Photographer";
        QTest::newRow("only English, en") << english << "en" << "Photographer";
        // Present but empty Armenian wins over English when the own field is missing.
        QTest::newRow("empty Armenian, ru") << QStringLiteral(R"({"name_hy":"","name_en":"Shop"})") << "ru" << "";
        QTest::newRow("empty own, Armenian next") << QStringLiteral(R"({"name_ru":"","name_hy":"Խանութ","name_en":"Shop"})")
                                                 << "ru" << "Խանութ";
        QTest::newRow("null Armenian is absent") << QStringLiteral(R"({"name_hy":null,"name_en":"Shop"})") << "ru" << "Shop";
        QTest::newRow("only Russian, en") << QStringLiteral(R"({"name_ru":"Блог"})") << "en" << "Блог";
        // A value that is not text is converted, not passed over for the next language.
        QTest::newRow("a number") << QStringLiteral(R"({"name_en":7})") << "en" << "7";
        QTest::newRow("none") << QStringLiteral(R"({"title_en":"Home"})") << "en" << "";
    }
    void localizedText()
    {
        QFETCH(QString, record);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const QJsonObject r = QJsonDocument::fromJson(record.toUtf8()).object();
        // The language is handed in here. The call after the switch takes it from the application,
        // so setLanguage has to run first, and both must agree.
        QCOMPARE(localizedIn(r, QStringLiteral("name"), language), expected);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        QCOMPARE(localized(r, QStringLiteral("name")), expected);
    }

    // The expected numbers are 0xAARRGGBB. Six digits get the alpha FF added; eight digits bring
    // their own in front, so 80FF0000 is a half transparent red.
    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("# and six digits") << "#16A34A" << quint32(0xFF16A34A);
        QTest::newRow("six digits, blanks") << "  16a34a " << quint32(0xFF16A34A);
        QTest::newRow("eight digits carry alpha") << "#80FF0000" << quint32(0x80FF0000);
        QTest::newRow("every # removed") << "##2563EB#" << quint32(0xFF2563EB);
        // The digits are read as one plain number and not doubled to FFFFFF: 0xFFF leaves alpha
        // and red at 0, green at 0F and blue at FF.
        QTest::newRow("three digits: transparent") << "#FFF" << quint32(0x00000FFF);
        QTest::newRow("empty: blue") << "" << quint32(0xFF2563EB);
        QTest::newRow("not hexadecimal: blue") << "blue" << quint32(0xFF2563EB);
        QTest::newRow("only #: blue") << "#" << quint32(0xFF2563EB);
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        // rgba() keeps the alpha; rgb() would report each colour as opaque and break the
        // transparent rows.
        QCOMPARE(hexColor(text).rgba(), QRgb(argb));
    }

    void categoryFilter()
    {
        const QList<QJsonObject> all = rows(R"([{"id":"a","category":"shop"},{"id":"b","category":"business"},
                                               {"id":"c","category":"shop"},{"id":"d","category":7}])");
        // The key for all categories lets every record through, also the one whose category is a
        // number.
        QCOMPARE(visibleTemplates(all, kAllCategories).size(), 4);
        const QList<QJsonObject> shop = visibleTemplates(all, QStringLiteral("shop"));
        QCOMPARE(shop.size(), 2);
        // The filter keeps the order of the list: a, then c, with b left out between them.
        QCOMPARE(shop.at(1).value(QStringLiteral("id")).toString(), QStringLiteral("c"));
        // A category key is compared as text, whatever its form.
        QCOMPARE(visibleTemplates(all, QStringLiteral("7")).size(), 1);
        QVERIFY(visibleTemplates(all, QStringLiteral("blog")).isEmpty());
    }

    void firstPage()
    {
        // The page marked as home wins over the first row, and the earliest match is taken: b,
        // although c follows with is_home 1.
        QCOMPARE(firstSlug(rows(R"([{"slug":"a"},{"slug":"b","is_home":true},{"slug":"c","is_home":1}])")),
                 std::optional<QString>(QStringLiteral("b")));
        // With no page marked as home the first row is used.
        QCOMPARE(firstSlug(rows(R"([{"slug":"a","is_home":false},{"slug":"b"}])")),
                 std::optional<QString>(QStringLiteral("a")));
        // An empty list gives no slug at all, which differs from an empty slug.
        QCOMPARE(firstSlug({}), std::nullopt);
    }

    void listAnswers()
    {
        // Five entries, of which three are not objects and are dropped without failing the answer.
        QCOMPARE(dataObjects(json(R"({"data":[{"id":1},3,"x",null,{"id":2}]})")).size(), 2);
        // A missing data field counts as an empty list, not as an unreadable answer.
        QVERIFY(dataObjects(json(R"({"success":true})")).isEmpty());
        // The expected warning must be announced before the call that logs it, and each
        // announcement covers one message, hence the second one below. A warning that does not
        // come fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("list answer unreadable")));
        QVERIFY_THROWS_EXCEPTION(std::exception, dataObjects(json(R"({"data":{"id":1}})")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("list answer unreadable")));
        // A list that has entries but no object among them is refused, while the mixed list above
        // passes.
        QVERIFY_THROWS_EXCEPTION(std::exception, dataObjects(json(R"({"data":[3,"x",null]})")));
    }

    void addressesEncodeTheKeys()
    {
        // Unencoded, the ? or # in a key would end the path and the / would add a segment to it.
        QCOMPARE(templatePath(QStringLiteral("promo 2027?"), QStringLiteral("a/b#c")),
                 QStringLiteral("/website/templates/promo%202027%3F/a%2Fb%23c"));
        // Without a stored picture address the path is built from the two keys, each encoded by
        // itself.
        QCOMPARE(shotPath(QStringLiteral("promo 2027?"), QStringLiteral("spring sale?"), QString()),
                 QStringLiteral("/website-templates/promo%202027%3F/spring%20sale%3F/preview.jpg"));
        // A stored address is returned unchanged, and the keys play no part.
        QCOMPARE(shotPath(QStringLiteral("shop"), QStringLiteral("x"), QStringLiteral("https://cdn.example/x.png")),
                 QStringLiteral("https://cdn.example/x.png"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(WebsiteTemplatesRecordsTest)
#include "test_website_templates_records.moc"
