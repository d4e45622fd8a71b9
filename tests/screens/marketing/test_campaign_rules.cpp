// The campaign pages' rules without a server: decoding the audience and the goals, the goal
// figures, the form's fields read from a campaign and the body it sends (key order, nested key
// order, nulls, dates), its refusals, the picked date-times, and the view sheet's lines.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/marketing/campaign_form_state.h"
#include "screens/marketing/campaign_record.h"
#include "screens/marketing/campaign_view_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orvo;

namespace {

// Checks the campaign logic on its free functions, its form state and its view sheet, with no
// server involved. Inputs are written as JSON literals and turned into objects by parsed(), or
// into the stored-as-text shape by asText(). The form tests build a CampaignFormState from a
// campaign or from nullopt, edit its public fields and compare body() as raw text, because the
// order of the keys is part of what is expected. The sheet tests build a CampaignViewSheet and
// read its labels by object name, in the language chosen beforehand.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// `json` as the text of one JSON value, the way the service sometimes stores an object.
QJsonValue asText(const char* json)
{
    // The literal is parsed and written again, so the text is compact and its keys are sorted. A
    // mistyped literal does not fail here but turns into "{}", which shows up only in the test
    // that uses it.
    return QString::fromUtf8(QJsonDocument(parsed(json)).toJson(QJsonDocument::Compact));
}

// The labels of the view sheet's lines, in order.
QStringList labelsOf(QWidget* sheet)
{
    QStringList out;
    // findChildren follows the order of the child widgets, so the list depends on the order in
    // which the sheet creates its lines.
    for (QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("kvLabel")))
        out.append(label->text());
    return out;
}

}  // namespace

class CampaignRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row as well, so the Russian set by viewSheetReadsCodesAsWords() does
    // not reach other tests.
    void init()
    {
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // Only an object, or text that parses to one, gives content. Everything else becomes an empty
    // object without an error, so callers need no check of their own.
    void decodeJsonMap_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject audience{{"age", "25-40"}, {"interests", QJsonArray{"a", "b"}}};
        QTest::newRow("object") << QJsonValue(audience) << audience;
        // The blanks around the braces are deliberate: they must not stop the text from being
        // parsed.
        QTest::newRow("text of an object") << QJsonValue(R"(  {"age":"25-40","interests":["a","b"]} )") << audience;
        QTest::newRow("text not JSON") << QJsonValue("everyone in Gyumri") << QJsonObject();
        QTest::newRow("text of a list") << QJsonValue(R"(["a"])") << QJsonObject();
        // A list is not unwrapped, even when its single item is a fitting object.
        QTest::newRow("list") << QJsonValue(QJsonArray{audience}) << QJsonObject();
        QTest::newRow("number") << QJsonValue(12) << QJsonObject();
        QTest::newRow("blank text") << QJsonValue(" \n ") << QJsonObject();
        QTest::newRow("null") << QJsonValue() << QJsonObject();
        // Undefined is what QJsonObject::value() returns for a missing key, as distinct from the
        // null in the row above.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QJsonObject();
    }
    void decodeJsonMap()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonObject, expected);
        QCOMPARE(campaigns::decodeJsonMap(value), expected);
    }

    void goalTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "conversions" << QJsonValue(1500) << "1,500";
        // A whole number is shown without decimals, a fraction with two: 1500 gives "1,500" and
        // 1234.5 gives "1,234.50".
        QTest::newRow("fraction") << "reach" << QJsonValue(1234.5) << "1,234.50";
        QTest::newRow("millions") << "reach" << QJsonValue(1234567) << "1,234,567";
        QTest::newRow("numeric text") << "clicks" << QJsonValue("4200") << "4,200";
        QTest::newRow("words") << "conversions" << QJsonValue("many") << "many";
        QTest::newRow("negative") << "clicks" << QJsonValue(-1500) << "-1,500";
        QTest::newRow("small") << "clicks" << QJsonValue(999) << "999";
        // Rates keep their own digits and gain a percent sign, so 3.5 is "3.5%" and not "3.50%".
        // The row below shows the same for a number stored as text.
        QTest::newRow("engagement rate") << "engagement_rate" << QJsonValue(3.5) << "3.5%";
        QTest::newRow("roi as text") << "roi" << QJsonValue("120") << "120%";
        // A key the form does not know is formatted like the other numbers.
        QTest::newRow("raw key") << "kpi_owner" << QJsonValue(2000) << "2,000";
    }
    void goalTexts()
    {
        // On its own fmtNum() turns words into "0". goalText() therefore has to tell words from
        // numbers itself, or the goal "many" would be shown as 0.
        QCOMPARE(campaigns::fmtNum(QJsonValue("many")), QStringLiteral("0"));
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(campaigns::goalText(key, value), expected);
    }

    // A new campaign: "email", "draft", empty fields, and every key of the body in its order,
    // the empty ones as null and the budget as 0.
    void newFormDefaults()
    {
        CampaignFormState form(std::nullopt);
        QVERIFY(form.isNew());
        QCOMPARE(form.type, QStringLiteral("email"));
        QCOMPARE(form.status, QStringLiteral("draft"));
        QVERIFY(form.budget.isEmpty() && !form.start && !form.end && form.audInterests.isEmpty());
        QCOMPARE(form.typeOptions(), campaigns::types());
        // The name is the only thing that blocks an untouched form; an empty budget does not.
        QCOMPARE(form.invalidFields(), QStringList{QStringLiteral("campaign_name")});
        // Spaces are trimmed when the body is built: the name is sent as "Spring", and a
        // description of nothing but spaces becomes null.
        form.name = QStringLiteral("  Spring  ");
        form.description = QStringLiteral("   ");
        QVERIFY(form.invalidFields().isEmpty());
        // Compared as bytes, since reading the body into a QJsonObject would sort the keys and
        // hide a change in their order.
        QCOMPARE(form.body().toJson(),
                 QByteArray(R"({"campaign_name":"Spring","description":null,"campaign_type":"email","status":"draft",)"
                            R"("budget":0,"start_date":null,"end_date":null,"target_audience":null,"goals":null})"));
    }

    void readsTheCampaign_data()
    {
        QTest::addColumn<QJsonValue>("budget");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << QJsonValue(1500.5) << "1500.5";
        // Text that is a number is shown as it was stored, so the last zero of "120000.50"
        // survives.
        QTest::newRow("numeric text") << QJsonValue("120000.50") << "120000.50";
        // A budget that is not above zero leaves the field empty, as does one that cannot be read.
        QTest::newRow("zero") << QJsonValue(0) << "";
        QTest::newRow("negative") << QJsonValue(-5) << "";
        QTest::newRow("garbage") << QJsonValue("n/a") << "";
        QTest::newRow("absent") << QJsonValue() << "";
    }
    void readsTheCampaign()
    {
        QFETCH(QJsonValue, budget);
        QFETCH(QString, shown);
        QJsonObject campaign = parsed(R"({"id": 7, "campaign_name": "Fair", "campaign_type": "print",
            "goals": {"reach": 1500, "roi": "85", "kpi_owner": "Ani"}})");
        // The audience comes as text while the goals above are a real object, so one campaign
        // covers both stored shapes.
        campaign.insert("target_audience", asText(R"({"age": "25", "interests": ["sport", "music"], "segment": {"tier": "vip"}})"));
        campaign.insert("budget", budget);
        CampaignFormState form(campaign);
        QCOMPARE(form.campaignId(), std::optional<qint64>(7));
        QCOMPARE(form.budget, shown);
        QCOMPARE(form.audAge, QStringLiteral("25"));
        // The list is joined with ", " into one editable line, the form that body() splits again.
        QCOMPARE(form.audInterests, QStringLiteral("sport, music"));
        // Filled without a thousands separator, unlike the figure shown in the view sheet.
        QCOMPARE(form.goalReach, QStringLiteral("1500"));
        QCOMPARE(form.goalRoi, QStringLiteral("85"));
        // Keys the form has no field for are set aside whole, nested objects included, so that a
        // save can send them back.
        QCOMPARE(form.audienceExtra(), parsed(R"({"segment":{"tier":"vip"}})"));
        QCOMPARE(form.goalExtra(), parsed(R"({"kpi_owner":"Ani"})"));
        // A stored type outside the list is offered after it, so an edit keeps it.
        QCOMPARE(form.typeOptions(), campaigns::types() + QStringList{QStringLiteral("print")});
        // The campaign has no status, so the default of a new form applies.
        QCOMPARE(form.status, QStringLiteral("draft"));
    }

    // The keys the form does not edit go first, unchanged; the edited ones follow in their order.
    void bodyKeepsUneditedKeysFirst()
    {
        QJsonObject campaign = parsed(R"({"id": 3, "campaign_name": "Fair",
            "target_audience": {"age": "25", "interests": ["a"], "segment": {"z": 1, "a": 2}}})");
        campaign.insert("goals", asText(R"({"kpi_owner": "Ani", "reach": 10})"));
        CampaignFormState form(campaign);
        // Split at the commas, with each piece trimmed and the empty ones dropped: this gives
        // "sport" and "music", which replace the stored "a".
        form.audInterests = QStringLiteral(" sport, ,music ,");
        form.audLanguage = QStringLiteral(" hy ");
        form.goalReach = QStringLiteral("1500");
        form.goalConversions = QStringLiteral(" 3.5 ");
        // Goal inputs are sent as numbers when they can be read as such, so "1500", " 3.5 " and
        // "-12" lose their quotes, while "many" stays a string.
        form.goalClicks = QStringLiteral("many");
        form.goalRoi = QStringLiteral("-12");
        const QByteArray body = form.body().toJson();
        // Inside "segment" the "a" comes before the "z", although the input has them the other way
        // round, because QJsonObject keeps its keys sorted. The outer order is the form's own.
        QVERIFY2(body.contains(R"("target_audience":{"segment":{"a":2,"z":1},"age":"25","interests":["sport","music"],"language":"hy"})"),
                 body.constData());
        QVERIFY2(body.contains(R"("goals":{"kpi_owner":"Ani","reach":1500,"conversions":3.5,"clicks":"many","roi":-12})"),
                 body.constData());
    }

    // Cleared audience and goal inputs drop their keys; with nothing else left the two are null.
    void emptyAudienceAndGoalsAreNull()
    {
        CampaignFormState form(parsed(R"({"id": 3, "campaign_name": "Fair", "target_audience": {"age": "25"},
                                          "goals": {"reach": 5}})"));
        form.audAge.clear();
        // Spaces alone count as a cleared input, the same as the emptied age field.
        form.goalReach = QStringLiteral("   ");
        QVERIFY(!form.buildAudience());
        QVERIFY(!form.buildGoals());
        const QByteArray body = form.body().toJson();
        // Both keys are still sent, as null, and close the body.
        QVERIFY(body.endsWith(R"("target_audience":null,"goals":null})"));
    }

    void refusedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("blank name") << "   " << "" << QStringList{"campaign_name"};
        QTest::newRow("budget not a number") << "Fair" << "12abc" << QStringList{"budget"};
        // Grouped digits are refused, so "1,500" is not accepted as 1500. The refused fields are
        // listed with the name before the budget.
        QTest::newRow("both") << "" << "1,500" << QStringList{"campaign_name", "budget"};
        QTest::newRow("budget infinite") << "Fair" << "inf" << QStringList{"budget"};
        QTest::newRow("budget blank") << "Fair" << "  " << QStringList();
        QTest::newRow("budget decimal") << "Fair" << " 1500.25 " << QStringList();
    }
    void refusedFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, budget);
        QFETCH(QStringList, refused);
        CampaignFormState form(std::nullopt);
        form.name = name;
        form.budget = budget;
        QCOMPARE(form.invalidFields(), refused);
        // The check keeps the save back without a request: no save call runs.
        QVERIFY(refused.isEmpty() || !test::runTask(form.save()));
        // save() fills this list when it refuses. For an accepted row the condition above stops
        // before calling save(), so the list is still empty.
        QCOMPARE(form.refusedFields(), refused.isEmpty() ? QStringList() : refused);
    }

    // An unchanged date goes back in the form it was read in: a zoned one in UTC with "Z", a
    // zone-less one without a suffix; a picked one is local, with milliseconds.
    void datesAsSent()
    {
        // The zoned start at 14:00+04:00 is the moment 10:00 in UTC and is sent with "Z". The end
        // has no zone, so its clock time stays 18:30 and only the milliseconds are added.
        CampaignFormState form(parsed(R"({"id": 1, "campaign_name": "Fair",
            "start_date": "2025-03-05T14:00:00+04:00", "end_date": "2025-03-20 18:30:00"})"));
        QByteArray body = form.body().toJson();
        QVERIFY2(body.contains(R"("start_date":"2025-03-05T10:00:00.000Z","end_date":"2025-03-20T18:30:00.000")"),
                 body.constData());
        // The new start loses its 45 seconds and is written without "Z", although the value it
        // replaces was zoned: a picked time is local whatever stood there before.
        form.start = CampaignFormState::pickedDateTime(QDate(2025, 3, 1), QTime(9, 30, 45), form.start);
        body = form.body().toJson();
        QVERIFY2(body.contains(R"("start_date":"2025-03-01T09:30:00.000")"), body.constData());
    }

    void pickedDateTime_data()
    {
        QTest::addColumn<std::optional<QTime>>("time");
        QTest::addColumn<std::optional<QDateTime>>("current");
        QTest::addColumn<QTime>("expected");
        // Has seconds on purpose, so the rows that keep its time also show that only hours and
        // minutes are carried over.
        const QDateTime earlier(QDate(2024, 6, 1), QTime(9, 45, 12), Qt::LocalTime);
        // A chosen time wins over the held one, cut to the minute.
        QTest::newRow("time chosen") << std::optional(QTime(14, 30, 59)) << std::optional(earlier) << QTime(14, 30);
        QTest::newRow("time cancelled, value held") << std::optional<QTime>() << std::optional(earlier) << QTime(9, 45);
        // With neither a chosen time nor a held value, the day starts at midnight.
        QTest::newRow("time cancelled, no value") << std::optional<QTime>() << std::optional<QDateTime>() << QTime(0, 0);
        // The held value is turned into local time before its hours are taken, so 9:45 is expected
        // in whatever zone the test runs.
        QTest::newRow("time cancelled, UTC value") << std::optional<QTime>() << std::optional(earlier.toUTC()) << QTime(9, 45);
    }
    void pickedDateTime()
    {
        QFETCH(std::optional<QTime>, time);
        QFETCH(std::optional<QDateTime>, current);
        QFETCH(QTime, expected);
        const QDateTime picked = CampaignFormState::pickedDateTime(QDate(2025, 3, 1), time, current);
        QCOMPARE(picked.date(), QDate(2025, 3, 1));
        QCOMPARE(picked.time(), expected);
        // body() writes a local value without a zone suffix, so a picked date must not take over
        // the UTC of the value it replaces.
        QCOMPARE(picked.timeSpec(), Qt::LocalTime);
    }

    void pickRange()
    {
        const QDateTime now(QDate(2025, 7, 14), QTime(12, 0));
        // Both ends are the first of January, five years before and after the current year. The
        // range from 2025 therefore ends on 1 January 2030, not at the end of that year.
        QCOMPARE(CampaignFormState::firstPickDay(now), QDate(2020, 1, 1));
        QCOMPARE(CampaignFormState::lastPickDay(now), QDate(2030, 1, 1));
    }

    // The view sheet: audience from a JSON text with two interest pills, goals with their figures
    // and raw keys, a zero budget as "—", and the Edit button only for an editor.
    void viewSheetLines()
    {
        QJsonObject campaign = parsed(R"({"id": 1, "campaign_name": "Fair", "status": "paused", "budget": 0,
            "goals": {"conversions": 1500, "engagement_rate": 3.5, "kpi_owner": "Ani"}})");
        // The null gender must leave no line at all, not an empty one.
        campaign.insert("target_audience", asText(R"({"age": "25-40", "interests": ["sport", "music"], "gender": null})"));
        // The second argument decides about the Edit button: it is absent here and present in the
        // sheet built with true below.
        CampaignViewSheet sheet(campaign, false);
        sheet.resize(600, 800);
        const QStringList labels = labelsOf(&sheet);
        QVERIFY(labels.contains(QStringLiteral("Age")));
        QVERIFY(!labels.contains(QStringLiteral("Gender")));
        QVERIFY(labels.contains(QStringLiteral("kpi_owner")));
        const QList<QWidget*> pills = sheet.findChildren<QWidget*>(QStringLiteral("interestPill"));
        QCOMPARE(pills.size(), 2);
        QStringList values;
        for (QLabel* value : sheet.findChildren<QLabel*>(QStringLiteral("kvValue"))) {
            // Values can hold what users typed. With its automatic format a QLabel would render
            // text that looks like markup instead of showing it as written.
            QCOMPARE(value->textFormat(), Qt::PlainText);
            values.append(value->text());
        }
        QVERIFY(values.contains(QStringLiteral("1,500")));
        QVERIFY(values.contains(QStringLiteral("3.5%")));
        QVERIFY(values.contains(QStringLiteral("Ani")));
        // Taken by position, so a line added above the budget would move it and break this check.
        QCOMPARE(values.at(1), QStringLiteral("—"));  // the budget
        QVERIFY(values.contains(QStringLiteral("Not set")));
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("editCampaign")));
        QVERIFY(sheet.findChildren<QLabel*>(QStringLiteral("emptySection")).isEmpty());

        // Plain words and a list both decode to an empty object, so the audience and the goals
        // each show their empty note, which makes two.
        CampaignViewSheet plain(parsed(R"({"campaign_name": "X", "target_audience": "everyone", "goals": []})"), true);
        QCOMPARE(plain.findChildren<QLabel*>(QStringLiteral("emptySection")).size(), 2);
        QVERIFY(plain.findChild<QPushButton*>(QStringLiteral("editCampaign")));
        QVERIFY(!plain.findChild<QLabel*>(QStringLiteral("campaignDescription")));
    }

    // The campaign's type and the audience's codes read as words in the sheet; what the user typed
    // (a segment, an unknown gender) shows as typed.
    void viewSheetReadsCodesAsWords()
    {
        // Russian is used because its words cannot be mistaken for the stored codes.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QJsonObject campaign = parsed(R"({"id": 1, "campaign_name": "Fair", "campaign_type": "multi-channel", "status": "paused"})");
        campaign.insert("target_audience", asText(R"({"gender": "all", "language": "hy", "segment": "vip"})"));
        CampaignViewSheet sheet(campaign, false);
        QStringList values;
        for (QLabel* value : sheet.findChildren<QLabel*>(QStringLiteral("kvValue")))
            values.append(value->text());
        QVERIFY2(values.contains(QStringLiteral("Многоканальная")), qPrintable(values.join('|')));
        QVERIFY(values.contains(QStringLiteral("Все")));
        QVERIFY(values.contains(QStringLiteral("Армянский")));
        QVERIFY(values.contains(QStringLiteral("vip")));
        // A code that is not in the list is returned unchanged.
        QCOMPARE(campaigns::audienceValue(QStringLiteral("gender"), QStringLiteral("other")), QStringLiteral("other"));
        // The key decides whether a value is a code: "all" is translated for the gender above, but
        // as a location it is the user's own text.
        QCOMPARE(campaigns::audienceValue(QStringLiteral("location"), QStringLiteral("all")), QStringLiteral("all"));
        QCOMPARE(campaigns::cardSubtitle(parsed(R"({"campaign_type": "social"})")), QStringLiteral("Соцсети"));
    }

    // In a narrow sheet a label stands over its value, so a long word of it is never cut.
    void narrowSheetStacksItsLines()
    {
        CampaignViewSheet sheet(parsed(R"({"campaign_name": "X", "goals": {"engagement_rate": 2}})"), false);
        sheet.resize(600, 700);
        sheet.show();
        // The last label and the last value belong to the same line, that of the only goal.
        auto* label = sheet.findChildren<QLabel*>(QStringLiteral("kvLabel")).last();
        auto* value = sheet.findChildren<QLabel*>(QStringLiteral("kvValue")).last();
        // The width settles once the shown sheet has been laid out, so it is awaited. In a wide
        // sheet the label column is 170 pixels.
        QTRY_COMPARE(label->width(), 170);
        QCOMPARE(label->y(), value->y());
        // The change to stacked lines happens somewhere between 600 and 320 pixels; the test does
        // not fix the exact width.
        sheet.resize(320, 700);
        QTRY_VERIFY(value->y() > label->y());
        QVERIFY(label->width() > 170);
        // Widening again must bring the columns back, so the change has to work in both directions
        // on a live sheet.
        sheet.resize(600, 700);
        QTRY_COMPARE(label->width(), 170);
    }
};

QTEST_MAIN(CampaignRulesTest)
#include "test_campaign_rules.moc"
