// The fields a condition depends on and the rewrite that points them elsewhere: which matches
// count (code only, whole names), how references merge, and that a rewrite puts exactly the
// server's SQL at exactly the places found, once.

#include "app_fixture.h"

#include "screens/automation/condition_fields.h"

#include <QtTest>

using namespace orvo;
using namespace Qt::StringLiterals;

namespace {

// One reference as "kind:key [fragment | fragment] ×places".
QStringList described(const QList<AutFieldRef>& refs)
{
    QStringList lines;
    for (const AutFieldRef& ref : refs) {
        // The args are filled in one after another, so keys and fragments in the rows must hold no
        // % followed by a digit. Spans are only counted here; parse() checks where they lie.
        lines.append(QStringLiteral("%1 [%2] ×%3")
                         .arg(ref.selectionKey(), ref.fragments.join(QStringLiteral(" | ")))
                         .arg(ref.spans.size()));
    }
    return lines;
}

// Shared by fields() and the expected texts. It contains a JSON_EXTRACT reference itself, so a
// rewrite that searched its own output would find another match in it.
const QString kBirthdaySql = QStringLiteral("STR_TO_DATE(JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.birthday')), '%Y-%m-%d')");
// The apostrophe and double quotes would open a literal if the label ever got into the SQL, which
// rewrite() checks for.
const QString kTierLabel = QStringLiteral("Client's \"VIP\" tier");

AutFieldDescriptor descriptor(const QString& kind, const QString& key, const QString& label, const QString& sql,
                              bool populated = true)
{
    // The values are set by position, and the order differs from the parameters: key and label
    // come first, kind third.
    return {key, label, kind, populated, sql};
}

// What the rewrite may choose from. custom:score and custom:bday are absent although rows rewrite
// them, so only the target of a choice has to be offered here, not the field being replaced.
AutAvailableFields fields()
{
    AutAvailableFields f;
    // city is a prefix of city_code, which the whole-name rows rely on. birth_date is marked
    // unpopulated, yet one row picks it as a target and expects it to be used.
    f.columns = {descriptor(QStringLiteral("column"), QStringLiteral("city"), QStringLiteral("City"), QStringLiteral("c.city")),
                 descriptor(QStringLiteral("column"), QStringLiteral("city_code"), QStringLiteral("City code"),
                            QStringLiteral("c.city_code")),
                 descriptor(QStringLiteral("column"), QStringLiteral("birth_date"), QStringLiteral("Birth date"),
                            QStringLiteral("c.birth_date"), false),
                 descriptor(QStringLiteral("column"), QStringLiteral("email"), QStringLiteral("Email"), QStringLiteral("c.email"))};
    // loyalty_card has no SQL, so a choice pointing at it has nothing to insert and is skipped.
    f.custom = {descriptor(QStringLiteral("custom"), QStringLiteral("birthday"), QStringLiteral("Birthday"), kBirthdaySql),
                descriptor(QStringLiteral("custom"), QStringLiteral("delivery_city"), QStringLiteral("Delivery city"),
                           QStringLiteral("c.custom_fields->>'$.delivery_city'")),
                descriptor(QStringLiteral("custom"), QStringLiteral("rating"), QStringLiteral("Rating"),
                           QStringLiteral("CAST(c.custom_fields->>'$.rating' AS DECIMAL)")),
                descriptor(QStringLiteral("custom"), QStringLiteral("tier"), kTierLabel, QStringLiteral("c.custom_fields->>'$.tier'")),
                descriptor(QStringLiteral("custom"), QStringLiteral("loyalty_card"), QStringLiteral("Loyalty card"), QString())};
    return f;
}

// "ref=value" pairs.
QHash<QString, QString> selection(const QStringList& pairs)
{
    QHash<QString, QString> chosen;
    for (const QString& pair : pairs) {
        // Splits at the first equals sign. A pair without one gives -1, and left() and mid() then
        // both return the whole text, mapping it to itself.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A hash keeps no order, so the rewrite cannot depend on the order in which a row lists
        // its choices; a repeated key keeps the last value.
        chosen.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return chosen;
}

// Stands for an empty optional. A rewrite that returned the unchanged SQL instead of no result
// would fail the rows expecting this.
const QString kNone = QStringLiteral("<none>");

}  // namespace

// Qt Test runs each slot once per row of the _data slot named after it, with init() before each
// run. Columns are fetched by name and type, so a change to addColumn needs the same change in
// QFETCH.
class ConditionFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void parse_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("refs");

        // These columns give no reference even with the c. prefix, and the last clause shows that
        // they are left out whatever their case.
        QTest::newRow("the five bookkeeping columns")
            << "c.id = 1 AND c.company_id = 2 AND c.is_active = 1 AND c.contact_type = 'lead' AND "
               "c.custom_fields IS NOT NULL AND C.Is_Active = 1"
            << QStringList();
        QTest::newRow("key lower-cased, fragment as written")
            << "DATE_FORMAT(C.Birth_Date, '%m') = '05'" << QStringList{QStringLiteral("column:birth_date [C.Birth_Date] ×1")};
        QTest::newRow("both forms make one reference")
            << "c.custom_fields->>'$.score' > 5 AND JSON_EXTRACT(c.custom_fields, '$.score') IS NOT NULL"
            << QStringList{QStringLiteral("custom:score [c.custom_fields->>'$.score' | JSON_EXTRACT(c.custom_fields, '$.score')] ×2")};
        // Four places but three fragments: the second and fourth are spelled alike, so the
        // fragment is listed once while both places count.
        QTest::newRow("keys merged without case")
            << "custom_fields->'$.BDay' = 1 OR custom_fields->'$.bday' = 2 OR custom_fields -> '$.bday' = 3 OR "
               "custom_fields->'$.bday' = 4"
            << QStringList{QStringLiteral(
                   "custom:bday [custom_fields->'$.BDay' | custom_fields->'$.bday' | custom_fields -> '$.bday'] ×4")};
        // The text names city, b, a, but the result is a, b, city: arrow forms come first, then
        // JSON_EXTRACT, then plain columns.
        QTest::newRow("ordered by pass")
            << "c.city = 'x' AND JSON_EXTRACT(c.custom_fields,'$.b') = 1 AND c.custom_fields->>'$.a' = 2"
            << QStringList{QStringLiteral("custom:a [c.custom_fields->>'$.a'] ×1"),
                           QStringLiteral("custom:b [JSON_EXTRACT(c.custom_fields,'$.b')] ×1"),
                           QStringLiteral("column:city [c.city] ×1")};
        // Letters before the c, a further qualifier, a $ after the name and a non-ASCII letter
        // before it each rule out a match. The ×1 for city proves that only the last clause
        // counted.
        QTest::newRow("no prefix or tail hits")
            << "c.city_code = '10' AND abc.city = 1 AND x.c.city = 2 AND c.city$x = 3 AND éc.city = 4 AND c.city = 'Yerevan'"
            << QStringList{QStringLiteral("column:city_code [c.city_code] ×1"), QStringLiteral("column:city [c.city] ×1")};
        // The backslash keeps the quote after it inside the literal; if it were ignored, the
        // literal would end there and c.y would count. A line break ends the -- and # comments but
        // not the block comment.
        QTest::newRow("literals and comments")
            << "c.notes LIKE '%c.city%' -- c.city here\n AND \"c.phone\" = `c.email` # c.mobile\n"
               " /* c.fax\n c.fax */ AND c.name = 'it''s c.city' AND c.x = 'a\\' c.y' AND c.z = \"q\"\"c.w\""
            << QStringList{QStringLiteral("column:notes [c.notes] ×1"), QStringLiteral("column:name [c.name] ×1"),
                           QStringLiteral("column:x [c.x] ×1"), QStringLiteral("column:z [c.z] ×1")};
        // In MySQL -- starts a comment only when a blank follows, so c.score--1 is arithmetic and
        // c.city after it still counts, while c.b does not.
        QTest::newRow("two dashes without a blank are no comment")
            << "c.score--1 > c.city AND c.a -- c.b" << QStringList{QStringLiteral("column:score [c.score] ×1"),
                                                                 QStringLiteral("column:city [c.city] ×1"),
                                                                 QStringLiteral("column:a [c.a] ×1")};
        // Custom fields count with the c. prefix or none, as in the rows above. Under the alias o
        // they belong to another table, in either form.
        QTest::newRow("another table's custom fields")
            << "JSON_EXTRACT(o.custom_fields, '$.gift') = 'yes' AND o.custom_fields->>'$.gift' = 1 AND "
               "o.custom_fields -> '$.x' IS NULL"
            << QStringList();
        QTest::newRow("an unclosed literal runs to the end") << "c.a = 'abc c.b" << QStringList{QStringLiteral("column:a [c.a] ×1")};
        QTest::newRow("empty") << QString() << QStringList();
        // An unpaired surrogate is invalid UTF-16. The result is empty even though c.city and
        // c.notes stand before it.
        QTest::newRow("a lone surrogate names nothing")
            << QStringLiteral("c.city = 1 AND c.notes = '") + QChar(0xD800) + QStringLiteral("'") << QStringList();
    }

    void parse()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, refs);
        const QList<AutFieldRef> parsed = autParseConditionFields(sql);
        QCOMPARE(described(parsed), refs);
        // Every place holds one of its reference's fragments.
        for (const AutFieldRef& ref : parsed) {
            // mid() counts UTF-16 units of the sql as given, so spans must be offsets into that
            // text, and the comparison is exact about case.
            for (const AutFragmentSpan& span : ref.spans)
                QVERIFY(ref.fragments.contains(sql.mid(span.start, span.length)));
        }
    }

    void rewrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("expected");

        // Two spellings and three places belong to one reference, so a single choice replaces them
        // all, C.Birth_Date included.
        QTest::newRow("every place replaced")
            << "c.birth_date IS NOT NULL AND MONTH(c.birth_date) = 5 AND DAY(C.Birth_Date) = 1"
            << QStringList{QStringLiteral("column:birth_date=custom:birthday")}
            << kBirthdaySql + u" IS NOT NULL AND MONTH("_s + kBirthdaySql + u") = 5 AND DAY("_s + kBirthdaySql + u") = 1"_s;
        QTest::newRow("both forms replaced")
            << "c.custom_fields->>'$.score' > 5 AND JSON_EXTRACT(c.custom_fields, '$.score') IS NOT NULL"
            << QStringList{QStringLiteral("custom:score=custom:rating")}
            << "CAST(c.custom_fields->>'$.rating' AS DECIMAL) > 5 AND CAST(c.custom_fields->>'$.rating' AS DECIMAL) IS NOT NULL";
        // Places are found in the original text only. Replacing one choice after the other would
        // turn the newly inserted c.birth_date into the birthday SQL as well.
        QTest::newRow("a replacement holding a later fragment stays as given")
            << "custom_fields->>'$.bday' = '' AND c.birth_date IS NULL"
            << QStringList{QStringLiteral("custom:bday=column:birth_date"), QStringLiteral("column:birth_date=custom:birthday")}
            << u"c.birth_date = '' AND "_s + kBirthdaySql + u" IS NULL"_s;
        // A plain text replacement of c.city would also hit the start of c.city_code and leave a
        // stray _code behind the inserted SQL.
        QTest::newRow("no prefix hit")
            << "c.city_code = '374' AND c.city = 'Gyumri'" << QStringList{QStringLiteral("column:city=custom:delivery_city")}
            << "c.city_code = '374' AND c.custom_fields->>'$.delivery_city' = 'Gyumri'";
        // Only the first c.city and the one after the JSON_EXTRACT comparison change. The key
        // '$.city' under the alias o is not the contact's city.
        QTest::newRow("literals, comments and other tables untouched")
            << "c.city = 'c.city' -- c.city\n AND JSON_EXTRACT(o.custom_fields, '$.city') = c.city /* c.city */"
            << QStringList{QStringLiteral("column:city=custom:delivery_city")}
            << "c.custom_fields->>'$.delivery_city' = 'c.city' -- c.city\n AND JSON_EXTRACT(o.custom_fields, '$.city') = "
               "c.custom_fields->>'$.delivery_city' /* c.city */";
        QTest::newRow("the server's sql, never the label")
            << "c.city = 'Yerevan'" << QStringList{QStringLiteral("column:city=custom:tier")}
            << "c.custom_fields->>'$.tier' = 'Yerevan'";
        // The skip applies to the single choice: city stays as it was while birth_date is still
        // rewritten.
        QTest::newRow("a choice without sql is skipped")
            << "c.city = 1 AND c.birth_date IS NULL"
            << QStringList{QStringLiteral("column:city=custom:loyalty_card"), QStringLiteral("column:birth_date=custom:birthday")}
            << u"c.city = 1 AND "_s + kBirthdaySql + u" IS NULL"_s;
        QTest::newRow("only choices without sql") << "c.city = 1"
                                                  << QStringList{QStringLiteral("column:city=custom:loyalty_card")} << kNone;
        // Choosing the field already in place changes nothing, which is reported as no result
        // rather than as the same text.
        QTest::newRow("every choice back to its own field")
            << "c.city = 1" << QStringList{QStringLiteral("column:city=column:city")} << kNone;
        QTest::newRow("no choices") << "c.city = 1" << QStringList() << kNone;
        QTest::newRow("a field nobody offers") << "c.city = 1" << QStringList{QStringLiteral("column:city=custom:nope")} << kNone;
        // city_code is offered, but a value is looked up as kind:key, so the bare key finds
        // nothing.
        QTest::newRow("a value without a kind") << "c.city = 1" << QStringList{QStringLiteral("column:city=city_code")} << kNone;
        QTest::newRow("a choice for a field the text does not name")
            << "c.city = 1" << QStringList{QStringLiteral("column:email=column:city_code")} << kNone;
        // Done in sequence, the first step would give c.city_code twice and the second would turn
        // both into c.city. Working from the original places keeps them apart.
        QTest::newRow("a swap of two fields")
            << "c.city = 'a' AND c.city_code = 'b'"
            << QStringList{QStringLiteral("column:city=column:city_code"), QStringLiteral("column:city_code=column:city")}
            << "c.city_code = 'a' AND c.city = 'b'";
    }

    void rewrite()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, choices);
        QFETCH(QString, expected);
        const std::optional<QString> result = autRewriteCondition(sql, selection(choices), fields());
        QCOMPARE(result.value_or(kNone), expected);
        if (result)
            QVERIFY(!result->contains(kTierLabel));
    }

    void codeMaskCoversLiteralsAndComments()
    {
        // a, c, e, g, i, k and m are code; the letters between them sit inside one kind of literal
        // or comment each.
        const QString sql = QStringLiteral("a'b'c\"d\"e`f`g#h\ni/*j*/k-- l\nm");
        const QList<bool> code = autSqlCodeMask(sql);
        QString shown;
        // Reads the mask by index, so it must hold one entry for each UTF-16 unit of the sql.
        for (qsizetype i = 0; i < sql.size(); ++i)
            shown += code.at(i) ? sql.at(i) : QLatin1Char('_');
        // Quotes and comment marks are masked with their content, but the line break that ends a #
        // or -- comment is code again.
        QCOMPARE(shown, QStringLiteral("a___c___e___g__\ni_____k____\nm"));
    }
};

// Runs under QCoreApplication, enough for string work but not for widgets. The .moc include below
// is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(ConditionFieldsTest)
#include "test_condition_fields.moc"
