// Reading a rule's SQL condition into sentences: audience, checks in their fixed order, the
// appointment rule, custom-field keys as written, sources as substrings, and day counts of any
// length.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/automation/condition_reader.h"

#include <QtTest>

using namespace orvo;

namespace {

const QString kTomorrow = QStringLiteral("The date is tomorrow (in 1 day)");
const QString kToday = QStringLiteral("The date is today");

// Takes the count as text because one row has more digits than an integer type can hold. A count
// of one uses kTomorrow instead.
QString inDays(const QString& n) { return QStringLiteral("The date is in %1 days").arg(n); }

}  // namespace

class ConditionReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // The expected sentences are the English ones, so the language has to be set before each
        // row.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // checks, sources and customFields share one type, so values streamed in the wrong order are
    // not caught as a type error; the order in each row must follow the columns.
    void describe_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("audience");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("customFields");
        QTest::addColumn<bool>("appointment");

        const QStringList none;
        // With nothing to read, the audience falls back to plain contacts.
        QTest::newRow("empty") << QString() << "contacts" << none << none << none << false;
        // Unlike autParseConditionFields, which gives nothing for such text, the reader still
        // finds the audience before the surrogate and the source.
        QTest::newRow("a lone surrogate is read around")
            << QStringLiteral("c.is_active = 1 AND products = '") + QChar(0xDC00) + QStringLiteral("'") << "active contacts" << none
            << QStringList{QStringLiteral("Products")} << none << false;
        QTest::newRow("active leads, no checks")
            << "c.is_active = 1 AND c.contact_type = 'lead'" << "active leads" << none << none << none << false;
        QTest::newRow("leads without the active test") << "contact_type='lead'" << "leads" << none << none << none << false;
        // The lead test comes first in the text, so the outcome is set by precedence and not by
        // position.
        QTest::newRow("customers win over leads")
            << "contact_type = 'lead' OR contact_type = 'customer'" << "customers" << none << none << none << false;
        // "= 10" begins with "= 1", and xis_active ends in is_active, so a match without word
        // boundaries would wrongly report active contacts.
        QTest::newRow("is_active needs whole words")
            << "c.is_active = 10 OR xis_active = 1" << "contacts" << none << none << none << false;
        QTest::newRow("upper case, tomorrow")
            << "c.Is_Active = 1 AND DATE_ADD(NOW(), INTERVAL 1 DAY)" << "active contacts" << QStringList{kTomorrow}
            << none << none << false;
        // Leading zeros are dropped before the count is compared with one, so 01 gets the tomorrow
        // sentence.
        QTest::newRow("count written 01 is tomorrow")
            << "DATE_ADD(NOW(), INTERVAL 01 DAY)" << "contacts" << QStringList{kTomorrow} << none << none << false;
        QTest::newRow("count written 007")
            << "date_add( now() , interval 007 day)" << "contacts" << QStringList{inDays(QStringLiteral("7"))} << none
            << none << false;
        // Dropping all the zeros would leave nothing, so one is kept. The result is worded as 0
        // days, not as today.
        QTest::newRow("count of zeros")
            << "date_add(now(), interval 000 day)" << "contacts" << QStringList{inDays(QStringLiteral("0"))} << none
            << none << false;
        // After the zeros 29 digits remain, while an unsigned 64-bit number has at most 20. The
        // count therefore has to be handled as text.
        QTest::newRow("count longer than any integer type")
            << "date_add(now(), interval 00098765432109876543210987654321 day)" << "contacts"
            << QStringList{inDays(QStringLiteral("98765432109876543210987654321"))} << none << none << false;
        // The second call would give the tomorrow sentence, but only the count of 2 is reported.
        QTest::newRow("only the first date_add")
            << "date_add(now(), interval 2 day) OR date_add(now(), interval 1 day)" << "contacts"
            << QStringList{inDays(QStringLiteral("2"))} << none << none << false;
        // last_contacted_at lying before the cut-off means no contact since then; other uses of
        // date_sub with days, as in the next row, are worded as contact within the period.
        QTest::newRow("days back without contact")
            << "c.last_contacted_at < DATE_SUB(NOW(), INTERVAL 3 DAY)" << "contacts"
            << QStringList{QStringLiteral("No contact in the last 3 days")} << none << none << false;
        // Days back keep their leading zero, whereas the date_add count above drops it.
        QTest::newRow("days back as written")
            << "c.created_at > date_sub(now(), interval 03 day)" << "contacts"
            << QStringList{QStringLiteral("Had contact within the last 03 days")} << none << none << false;
        // The minutes are not reported as well: converted_at replaces that sentence instead of
        // adding to it.
        QTest::newRow("converted wins over minutes")
            << "c.converted_at >= DATE_SUB(NOW(), INTERVAL 10 MINUTE)" << "contacts"
            << QStringList{QStringLiteral("Recently converted to customer")} << none << none << false;
        QTest::newRow("recent minutes")
            << "o.created_at >= DATE_SUB(NOW(), INTERVAL 15 MINUTE)" << "contacts"
            << QStringList{QStringLiteral("Happened recently (last 15 minutes)")} << none << none << false;
        // The comparison with CURDATE() gives one check, the today sentence, and the key is still
        // listed among the custom fields.
        QTest::newRow("appointment today")
            << "JSON_EXTRACT(c.custom_fields, '$.appointment_date') = CURDATE()" << "contacts" << QStringList{kToday}
            << none << QStringList{QStringLiteral("appointment_date")} << true;
        // CURDATE() does occur here, in the second clause, but the interval decides and only
        // tomorrow is reported.
        QTest::newRow("appointment with an interval is never today")
            << "DATE(JSON_EXTRACT(c.custom_fields,'$.appointment_date')) = DATE(DATE_ADD(NOW(), INTERVAL 1 DAY)) "
               "OR DATE(x) = CURDATE()"
            << "contacts" << QStringList{kTomorrow} << none << QStringList{QStringLiteral("appointment_date")} << true;
        // No custom field is named, so the flag comes from the planned activity alone, and
        // DATE(NOW()) counts as today just like CURDATE().
        QTest::newRow("appointment by planned activities")
            << "EXISTS (SELECT 1 FROM customers_interactions_communications s WHERE s.type = 'scheduled_action' "
               "AND DATE(s.scheduled_at) = DATE(NOW()))"
            << "contacts" << QStringList{kToday} << QStringList{QStringLiteral("Planned activities")} << none << true;
        QTest::newRow("today needs an appointment") << "DATE(c.created_at) = CURDATE()" << "contacts" << none << none
                                                    << none << false;
        // With other capitals the key is an ordinary custom field: it is listed as written, but
        // there is no today sentence and no appointment flag.
        QTest::newRow("appointment_date compared with case")
            << "JSON_EXTRACT(c.custom_fields, '$.Appointment_Date') = CURDATE()" << "contacts" << none << none
            << QStringList{QStringLiteral("Appointment_Date")} << false;
        QTest::newRow("sum above")
            << "c.id IN (SELECT contact_id FROM customers_interactions_transactions t GROUP BY contact_id "
               "HAVING SUM(t.amount) > 5000)"
            << "contacts" << QStringList{QStringLiteral("Total transaction amount exceeds 5000")}
            << QStringList{QStringLiteral("Transactions")} << none << false;
        // There are no blanks around the operator and the amount has a decimal part, so the match
        // has to allow both.
        QTest::newRow("sum at most")
            << "having sum(t.amount)<=99.5" << "contacts"
            << QStringList{QStringLiteral("Total transaction amount is below 99.5")} << none << none << false;
        QTest::newRow("numeric field comparison")
            << "CAST(c.custom_fields->>'$.score' AS DECIMAL) >= 50" << "contacts"
            << QStringList{QStringLiteral("Field \"score\" is ≥ 50")} << none << QStringList{QStringLiteral("score")}
            << false;
        // Unlike date_add, where the first match is enough, each cast comparison gives its own
        // check. An alias other than c, a lower-case cast and a missing blank before the number
        // are accepted too.
        QTest::newRow("every comparison, in order")
            << "CAST(custom_fields->'$.a' AS DECIMAL) < 1 AND cast(x.custom_fields->>'$.b' as decimal)=2.5 AND "
               "CAST(c.custom_fields->>'$.c' AS DECIMAL) <= 3"
            << "contacts"
            << QStringList{QStringLiteral("Field \"a\" is < 1"), QStringLiteral("Field \"b\" is = 2.5"),
                           QStringLiteral("Field \"c\" is ≤ 3")}
            << none << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << false;
        // appointment_date gives no equality sentence but still appears in the field list and sets
        // the flag. A fixed date is not today, so that check is missing as well.
        QTest::newRow("equalities, appointment_date left out")
            << "JSON_EXTRACT(c.custom_fields, '$.tier') = 'gold' AND "
               "JSON_EXTRACT(c.custom_fields, '$.appointment_date') = '2025-01-01' AND "
               "json_extract(custom_fields,'$.City')='Yerevan'"
            << "contacts"
            << QStringList{QStringLiteral("Field \"tier\" equals \"gold\""), QStringLiteral("Field \"City\" equals \"Yerevan\"")}
            << none << QStringList{QStringLiteral("tier"), QStringLiteral("appointment_date"), QStringLiteral("City")}
            << true;
        // Three mentions give two keys, since duplicates are dropped with regard to case.
        // autParseConditionFields merges such spellings into one reference instead.
        QTest::newRow("keys keep their case, each once")
            << "c.custom_fields->>'$.Birthday' <> '' OR c.custom_fields->'$.birthday' <> '' OR "
               "JSON_EXTRACT(c.custom_fields, '$.Birthday') IS NULL"
            << "contacts" << none << none << QStringList{QStringLiteral("Birthday"), QStringLiteral("birthday")} << false;
        // The o must be a whole alias: xo.status ends in the same text but adds no check for paid.
        QTest::newRow("order status, lower-cased")
            << "o.status = 'Cancelled' AND xo.status = 'paid'" << "contacts"
            << QStringList{QStringLiteral("Has an order with status \"cancelled\"")} << none << none << false;
        // products_count is enough to report Products. Orders is named last and twice, yet comes
        // first and once, because the output follows the reader's table and not the text.
        QTest::newRow("sources as substrings, in table order, each once")
            << "products_count > 0 AND u.id IN (SELECT id FROM company_users) AND EXISTS (SELECT 1 FROM "
               "customers_interactions_orders) AND customers_interactions_orders.id > 0"
            << "contacts" << none
            << QStringList{QStringLiteral("Orders"), QStringLiteral("Products"), QStringLiteral("Employees")} << none
            << false;
        // The text runs from order status back to date_add and the checks come out the other way
        // round, so position in the text plays no part.
        QTest::newRow("checks in their fixed order")
            << "o.status = 'paid' AND HAVING SUM(x) > 1 AND date_sub(now(), interval 2 day) AND "
               "date_add(now(), interval 1 day)"
            << "contacts"
            << QStringList{kTomorrow, QStringLiteral("Had contact within the last 2 days"),
                           QStringLiteral("Total transaction amount exceeds 1"),
                           QStringLiteral("Has an order with status \"paid\"")}
            << none << none << false;
    }

    void describe()
    {
        QFETCH(QString, sql);
        QFETCH(QString, audience);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, customFields);
        QFETCH(bool, appointment);
        const AutConditionInfo info = describeAutCondition(sql);
        QCOMPARE(info.audience, audience);
        // Lists are compared element by element, so the order of checks, sources and fields is
        // tested along with their content.
        QCOMPARE(info.checks, checks);
        QCOMPARE(info.sources, sources);
        QCOMPARE(info.customFields, customFields);
        QCOMPARE(info.appointmentBased, appointment);
    }

    void digitsAsNumber_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "1" << "1";
        QTest::newRow("leading zeros") << "0042" << "42";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("zeros") << "0000" << "0";
        // This is 2 to the power of 64, one more than an unsigned 64-bit integer can hold, so a
        // numeric conversion would fail or wrap.
        QTest::newRow("past 64 bits") << "18446744073709551616" << "18446744073709551616";
    }

    void digitsAsNumber()
    {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QCOMPARE(autDigitsAsNumber(digits), expected);
    }
};

QTEST_GUILESS_MAIN(ConditionReaderTest)
#include "test_condition_reader.moc"
