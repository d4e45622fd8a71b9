// The condition reader, the field parser and the rewrite on conditions of about 100 KB:
// a realistic one (the seeded patterns over and over, with literals and comments), one long
// name without a break, and one made of short quoted literals.
//
//   bench_automation [runs]
//
// Prints, per input and step, the median of `runs` runs in milliseconds.

#include "screens/automation/condition_fields.h"
#include "screens/automation/condition_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvo;

namespace {

// Counted in UTF-16 units, not bytes: 102,400 characters, which QString holds in twice as many
// bytes.
constexpr qsizetype kSize = 100 * 1024;

// Results are added to a volatile so that the optimiser cannot drop the work being timed. It is
// written as a plain assignment because C++20 deprecates compound assignment on volatiles.
volatile qsizetype g_sink = 0;

// Needs at least one value, which main ensures by keeping `runs` at 1 or more. An even count
// averages the middle pair: 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Appends whole blocks only, so the text ends at or past kSize by less than one block; the reserve
// covers that excess and avoids reallocation.
QString repeatedTo(const QString& block)
{
    QString text;
    text.reserve(kSize + block.size());
    while (text.size() < kSize)
        text += block;
    return text;
}

// The block ends in OR so that its copies join into one condition, which leaves a trailing OR
// after the last copy. Column names also occur inside literals and comments, not just as
// references.
QString realistic()
{
    return repeatedTo(QStringLiteral(
        "c.is_active = 1 AND c.contact_type = 'customer'\n"
        "  AND DATE_FORMAT(c.birth_date, '%m-%d') = DATE_FORMAT(DATE_ADD(NOW(), INTERVAL 1 DAY), '%m-%d')\n"
        "  AND c.city = 'Yerevan'  -- c.city is the delivery city; c.city_code the area code\n"
        "  AND c.notes NOT LIKE '%c.city%' /* c.phone is checked elsewhere */\n"
        "  AND CAST(c.custom_fields->>'$.score' AS DECIMAL) >= 50\n"
        "  AND JSON_EXTRACT(c.custom_fields, '$.tier') = 'gold'\n"
        "  AND c.last_contacted_at < DATE_SUB(NOW(), INTERVAL 30 DAY)\n"
        "  AND c.id IN (SELECT t.contact_id FROM customers_interactions_transactions t\n"
        "               GROUP BY t.contact_id HAVING SUM(t.amount) > 5000)\n"
        "  AND EXISTS (SELECT 1 FROM customers_interactions_orders o WHERE o.contact_id = c.id\n"
        "              AND o.status = 'cancelled' AND JSON_EXTRACT(o.custom_fields, '$.gift') = 'yes')\n"
        "  OR "));
}

// A single token of kSize + 2 characters, with no space or quote at which a scan could stop early.
QString oneLongName() { return QStringLiteral("c.") + QString(kSize, QLatin1Char('a')); }

// Holds both ways of escaping a quote, doubled and with a backslash. The newline matters: it ends
// the line comment, which would otherwise swallow every later copy.
QString shortLiterals() { return repeatedTo(QStringLiteral("c.city = 'c.city' OR 'x''y' = \"c.z\\\"\" -- c.q\n")); }

// Wall-clock time of one call, so other load on the machine shows in it; the median over the runs
// evens that out.
double timeMs(const std::function<void()>& body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char* name, const QString& sql, int runs)
{
    // The pairs go from column to custom field, from column to column and from custom to custom.
    // Their targets, city_code, birthday and rating, all appear in `fields` below.
    const QHash<QString, QString> selection{{QStringLiteral("column:birth_date"), QStringLiteral("custom:birthday")},
                                            {QStringLiteral("column:city"), QStringLiteral("column:city_code")},
                                            {QStringLiteral("custom:score"), QStringLiteral("custom:rating")},
                                            {QStringLiteral("column:a"), QStringLiteral("custom:rating")}};
    AutAvailableFields fields;
    fields.columns = {{QStringLiteral("city_code"), QStringLiteral("City code"), QStringLiteral("column"), true,
                       QStringLiteral("c.city_code")}};
    // The two custom fields are written in different SQL forms, a JSON function call and the arrow
    // operator.
    fields.custom = {{QStringLiteral("birthday"), QStringLiteral("Birthday"), QStringLiteral("custom"), true,
                      QStringLiteral("JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.birthday'))")},
                     {QStringLiteral("rating"), QStringLiteral("Rating"), QStringLiteral("custom"), true,
                      QStringLiteral("c.custom_fields->>'$.rating'")}};

    std::vector<double> reader, parser, rewrite;
    qsizetype refs = 0;
    qsizetype places = 0;
    for (int r = 0; r < runs; ++r) {
        // The three steps take turns within each run, so a slow spell is spread over all of them
        // instead of falling on one.
        reader.push_back(timeMs([&] { g_sink = g_sink + describeAutCondition(sql).checks.size(); }));
        parser.push_back(timeMs([&] {
            const QList<AutFieldRef> parsed = autParseConditionFields(sql);
            refs = parsed.size();
            // Reset in each run, so the figure printed is that of one parse and not the sum of all
            // runs. Adding up the spans is part of the time measured, but is small beside a parse.
            places = 0;
            for (const AutFieldRef& ref : parsed)
                places += ref.spans.size();
        }));
        // A rewrite that yields nothing counts as an empty string and adds 0 to the sink.
        rewrite.push_back(timeMs([&] { g_sink = g_sink + autRewriteCondition(sql, selection, fields).value_or(QString()).size(); }));
    }
    // The casts match %lld, since the type behind qsizetype differs between platforms.
    std::printf("%s: %.1f KB, %lld references at %lld places\n", name, double(sql.size()) / 1024.0,
                static_cast<long long>(refs), static_cast<long long>(places));
    std::printf("  reader   %8.2f ms\n", median(reader));
    std::printf("  parser   %8.2f ms\n", median(parser));
    std::printf("  rewrite  %8.2f ms  (parses again)\n", median(rewrite));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // toInt gives 0 for text that is no number, so such an argument means one run, while no
    // argument means 15.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    describeAutCondition(QStringLiteral("warm up"));  // the translation tables and the patterns
    report("realistic", realistic(), runs);
    report("one long name", oneLongName(), runs);
    report("short literals", shortLiterals(), runs);
    return 0;
}
