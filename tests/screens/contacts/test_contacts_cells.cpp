// What the contact lists' cells and page bar show: money figures and their colours, the score,
// type and status badges, the clamped texts, the page window and the go-to box.

#include "app_fixture.h"
#include "json_fixture.h"

#include "screens/contacts/contacts_cells.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/views/clamp_text.h"

#include <QtTest>

using namespace orvo;
using namespace orvo::contacts;

// Test tables keep their cells in QVariant, so addColumn and QFETCH need MoneyKind known as a meta
// type. The macro has to stand outside every namespace, hence the full name.
Q_DECLARE_METATYPE(orvo::contacts::MoneyKind)

namespace {

// QColor::name gives lower-case hex, so it is raised to match the tables: "#22c55e" becomes
// "#22C55E". An empty optional gives "muted", a word no hex name can equal, so a row can ask for
// "no colour of its own".
QString colourName(const std::optional<QColor>& colour) { return colour ? colour->name(QColor::HexRgb).toUpper() : QStringLiteral("muted"); }

}  // namespace

// QtTest pairs each slot with the _data slot of the same name: the _data slot fills a table, and
// the plain one runs once for each row. QFETCH finds a cell by its column name, so a renamed
// column must be renamed in both slots, with the same type. Slots without a table run once.
class ContactsCellsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each row as well as before each slot, so rows must not count on
    // what an earlier row did.
    void init() { test::resetApp(); }

    // Colour and weight are separate columns because they follow different rules. In these rows
    // the bold weight goes with any figure other than 0, while the colour also depends on the sign
    // and on the kind.
    void money_data()
    {
        QTest::addColumn<QString>("summary");  // the answer's "data", or "" for none
        QTest::addColumn<MoneyKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("semiBold");

        // Having no summary is not the same as having an empty one: this row shows a dash, while
        // the {} row further down shows 0.00 AMD.
        QTest::newRow("no summary") << "" << MoneyKind::balance << "—" << "muted" << false;
        QTest::newRow("negative balance is green")
            << R"({"balance":"-1500.5"})" << MoneyKind::balance << "-1500.50 AMD" << "#22C55E" << true;
        // Balance and credit read the sign in opposite ways: a balance of 250 is red, a credit of
        // 1250 is green.
        QTest::newRow("positive balance is red") << R"({"balance":"250"})" << MoneyKind::balance << "250.00 AMD" << "#EF4444" << true;
        QTest::newRow("zero balance is muted") << R"({"balance":"0"})" << MoneyKind::balance << "0.00 AMD" << "muted" << false;
        QTest::newRow("debit above 0 is red") << R"({"total_debit":"12.5"})" << MoneyKind::debit << "12.50 AMD" << "#EF4444" << true;
        // Rounded to two places and written without separators: 1234567.891 becomes 1234567.89.
        QTest::newRow("no grouping") << R"({"total_debit":"1234567.891"})" << MoneyKind::debit << "1234567.89 AMD" << "#EF4444" << true;
        QTest::newRow("credit above 0 is green") << R"({"total_payment":"1250"})" << MoneyKind::credit << "1250.00 AMD" << "#22C55E" << true;
        QTest::newRow("a number, not a text") << R"({"total_payment":80.25})" << MoneyKind::credit << "80.25 AMD" << "#22C55E" << true;
        QTest::newRow("unreadable reads as 0") << R"({"total_payment":"n/a"})" << MoneyKind::credit << "0.00 AMD" << "muted" << false;
        QTest::newRow("absent reads as 0") << R"({})" << MoneyKind::debit << "0.00 AMD" << "muted" << false;
        // The one row where the two rules part: -3 is not 0, so the text is semi-bold, yet a
        // credit gets its green only above 0.
        QTest::newRow("negative credit is muted") << R"({"total_payment":"-3"})" << MoneyKind::credit << "-3.00 AMD" << "muted" << true;
    }

    // The JSON goes through ContactsState::summaryOf first, so a row checks the reading of the
    // figures together with their look.
    void money()
    {
        QFETCH(QString, summary);
        QFETCH(MoneyKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(bool, semiBold);
        // Stays empty for the row without a summary, so moneyLook is also tried with no figures at
        // all.
        std::optional<FinanceSummary> figures;
        if (!summary.isEmpty())
            figures = ContactsState::summaryOf(test::object(summary.toUtf8().constData()));
        const MoneyLook look = moneyLook(figures, kind);
        QCOMPARE(look.text, text);
        QCOMPARE(colourName(look.colour), colour);
        QCOMPARE(look.semiBold, semiBold);
    }

    // The rows stand on both sides of each limit, 39/40 and 69/70, so a < changed to <= turns one
    // of them.
    void score_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("colour");
        QTest::newRow("0") << 0 << "#EF4444";
        QTest::newRow("39") << 39 << "#EF4444";
        QTest::newRow("40") << 40 << "#F59E0B";
        QTest::newRow("69") << 69 << "#F59E0B";
        QTest::newRow("70") << 70 << "#22C55E";
        QTest::newRow("100") << 100 << "#22C55E";
    }

    void score()
    {
        QFETCH(int, score);
        QFETCH(QString, colour);
        QCOMPARE(scoreColour(score).name().toUpper(), colour);
    }

    // The rule is a # and exactly six hexadecimal digits, in either case. QColor's own parser
    // takes more, such as "red" or "#2C5", so these rows fail if the text is simply handed to it.
    void statusColour_data()
    {
        QTest::addColumn<QJsonValue>("text");
        QTest::addColumn<QString>("colour");  // "accent" for the theme's
        QTest::newRow("#RRGGBB") << QJsonValue(QStringLiteral("#22C55E")) << "#22C55E";
        QTest::newRow("lower case") << QJsonValue(QStringLiteral("#ec4899")) << "#EC4899";
        QTest::newRow("no #") << QJsonValue(QStringLiteral("22C55E")) << "accent";
        QTest::newRow("too short") << QJsonValue(QStringLiteral("#22C55")) << "accent";
        QTest::newRow("three digits") << QJsonValue(QStringLiteral("#2C5")) << "accent";
        // QColor would take this form as alpha first, with 22 as the alpha, and give a partly
        // transparent colour.
        QTest::newRow("eight digits") << QJsonValue(QStringLiteral("#22C55EFF")) << "accent";
        QTest::newRow("not hexadecimal") << QJsonValue(QStringLiteral("#22C55G")) << "accent";
        // The length is right, and Qt's number parsing accepts a leading plus, so reading "+2C55E"
        // as a base 16 number would let this through. The digits need a check of their own.
        QTest::newRow("a sign inside") << QJsonValue(QStringLiteral("#+2C55E")) << "accent";
        QTest::newRow("blank around") << QJsonValue(QStringLiteral(" #22C55E")) << "accent";
        QTest::newRow("a colour name") << QJsonValue(QStringLiteral("red")) << "accent";
        QTest::newRow("null") << QJsonValue() << "accent";
        QTest::newRow("empty") << QJsonValue(QString()) << "accent";
        QTest::newRow("six letters after # not hexadecimal") << QJsonValue(QStringLiteral("#GHIJKL")) << "accent";
        QTest::newRow("a number") << QJsonValue(3900150) << "accent";
        QTest::newRow("upper case of a lower-case row") << QJsonValue(QStringLiteral("#EC4899")) << "#EC4899";
    }

    void statusColour()
    {
        QFETCH(QJsonValue, text);
        QFETCH(QString, colour);
        // The rows say "accent" instead of a hex value, so they hold whatever accent the theme
        // gives.
        const QString expected = colour == QLatin1String("accent") ? T::accent().name().toUpper() : colour;
        QCOMPARE(hexColor(text).name().toUpper(), expected);
        // name() leaves the alpha out, so a transparent colour would pass the comparison above.
        QCOMPARE(hexColor(text).alpha(), 255);
        // The status badge reads its colour by the same rule.
        const std::optional<QString> asText = text.isString() ? std::optional(text.toString()) : std::nullopt;
        // The qualifier is needed: inside this class the plain name means the test slot. A value
        // that is not a string arrives here as an empty optional.
        QCOMPARE(contacts::statusColour(asText).name().toUpper(), expected);
        // With a fallback of the caller's own.
        const QColor muted(0x64748B);
        // The fallback may only replace an unreadable colour; a row with a good one must give that
        // colour here too.
        QCOMPARE(hexColor(text, muted).name().toUpper(), colour == QLatin1String("accent") ? muted.name().toUpper() : colour);
    }

    // A cut falls on the last blank inside the limit if that blank is at most ten characters back;
    // otherwise the text is cut hard at the limit, in the middle of a word.
    void clampLooksBackTen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        // 40 characters, the last blank within the first 34 at index 28.
        const QString company = QStringLiteral("Ararat Trade and Logistics C Internation");
        // The earliest blank allowed is at 34 - 10 = 24. The one at 28 qualifies, so the word that
        // starts at 29 is dropped whole.
        QTest::newRow("blank at max-6 ends the cut") << company << 34 << company.left(28) << true;
        QTest::newRow("blank at exactly max-10 ends the cut")
            << QStringLiteral("abcdefghijklmnop qrstuvwxyzABCDEFGHIJ") << 26 << "abcdefghijklmnop" << true;
        // The blank is at 15 and the earliest allowed is 26 - 10 = 16, so the text is cut at 26
        // characters, inside the second word.
        QTest::newRow("blank at max-11 is too far back")
            << QStringLiteral("abcdefghijklmno pqrstuvwxyzABCDEFGHIJ") << 26 << "abcdefghijklmno pqrstuvwxy" << true;
        QTest::newRow("exactly max is whole") << company.left(34) << 34 << company.left(34) << false;
        QTest::newRow("blank is —") << QStringLiteral("   ") << 26 << "—" << false;
        // The first 13 characters end in three blanks, the last at index 12. Cutting there would
        // still leave two blanks, which are trimmed, so 10 characters remain.
        QTest::newRow("trailing blanks of the cut go")
            << QStringLiteral("abcdefghij    klmnopqrstuvwxyz") << 13 << "abcdefghij" << true;
    }

    void clampLooksBackTen()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        const ClampedText clamped = clampText(text, maxChars, 10);
        QCOMPARE(clamped.shown, shown);
        QCOMPARE(clamped.cut, cut);
        // A table cell of the same text carries the whole text only when it was cut.
        const TableCell cell = TableCell::clamped(text, maxChars, 10);
        QCOMPARE(cell.text, shown);
        QCOMPARE(cell.wholeText.has_value(), cut);
        // wholeText is empty for an uncut text and must not be read then. When set, it holds the
        // text without its outer blanks.
        if (cut)
            QCOMPARE(*cell.wholeText, text.trimmed());
    }

    // The window reaches two pages to each side and is clipped at the ends, not widened: page 1
    // gives 1 to 3, not 1 to 5. A gap is expected where pages are left out on that side.
    void pageWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("gapBefore");
        QTest::addColumn<bool>("gapAfter");
        QTest::newRow("1 of 10") << 1 << 10 << 1 << 3 << false << true;
        QTest::newRow("5 of 10") << 5 << 10 << 3 << 7 << true << true;
        QTest::newRow("10 of 10") << 10 << 10 << 8 << 10 << true << false;
        QTest::newRow("3 of 10 reaches page 1") << 3 << 10 << 1 << 5 << false << true;
        // 2 - 2 = 0 is raised to 1 and 2 + 2 = 4 is lowered to 3, so all pages show and neither
        // gap is set.
        QTest::newRow("2 of 3") << 2 << 3 << 1 << 3 << false << false;
    }

    void pageWindow()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, gapBefore);
        QFETCH(bool, gapAfter);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(contacts::pageWindow(page, pages), (PageWindow{first, last, gapBefore, gapAfter}));
    }

    // Text that is not an integer does nothing, while an integer out of range goes to the nearest
    // page: 99 of 7 gives 7, and -3 gives 1. Pages start at 1, so -1 is free to mean "no target".
    void goTo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("target");  // -1: nothing happens
        QTest::newRow("abc") << "abc" << 7 << -1;
        QTest::newRow("empty") << "" << 7 << -1;
        QTest::newRow("0 is page 1") << "0" << 7 << 1;
        QTest::newRow("99 of 7 is 7") << "99" << 7 << 7;
        QTest::newRow("blanks around") << " 4 " << 7 << 4;
        QTest::newRow("negative") << "-3" << 7 << 1;
        QTest::newRow("a fraction is no integer") << "2.5" << 7 << -1;
    }

    void goTo()
    {
        QFETCH(QString, text);
        QFETCH(int, pages);
        QFETCH(int, target);
        const std::optional<qint64> got = goToTarget(text, pages);
        QCOMPARE(got.has_value(), target >= 0);
        if (got)
            QCOMPARE(*got, target);
    }

    void pageSizesAndPosition()
    {
        QCOMPARE(pageSizeChoices(25), (QList<int>{10, 25, 50, 100}));
        // A size that is not among the usual four is put in at its sorted place, so the box can
        // show the size in use.
        QCOMPARE(pageSizeChoices(30), (QList<int>{10, 25, 30, 50, 100}));
        QCOMPARE(positionText(2, 7, 163), i18n::tr(QStringLiteral("common.page")) + QStringLiteral(" 2 / 7  \u00B7  163"));
    }

    // The subtitle takes one way to reach the contact, the mobile before the phone and the phone
    // before the e-mail, then adds the company and, for a lead, the score. The mobile text stops
    // at the phone and never falls back to the e-mail.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("badgeColour");
        QTest::newRow("mobile first")
            << R"({"id":1,"contact_type":"lead","mobile":"+37491","phone":"010","email":"a@b","contact_company_name":"Ararat","lead_score":55})"
            << "+37491" << "+37491 · Ararat · ★ 55" << "#F59E0B";
        // The score of 55 is in the row but not in the subtitle, because the contact is a
        // customer.
        QTest::newRow("phone without mobile")
            << R"({"id":2,"contact_type":"customer","phone":"010","email":"a@b","lead_score":55})" << "010" << "010" << "#22C55E";
        // An empty mobile counts as none, so the subtitle moves on to the e-mail instead of
        // starting with an empty part.
        QTest::newRow("e-mail only") << R"({"id":3,"contact_type":"customer","email":"a@b","mobile":""})" << "—" << "a@b" << "#22C55E";
        // Without a contact_type the badge has the same colour as a lead's. The subtitle stays
        // empty; only the mobile text gets a dash.
        QTest::newRow("nothing") << R"({"id":4})" << "—" << "" << "#F59E0B";
        QTest::newRow("lead without score")
            << R"({"id":5,"contact_type":"lead","contact_company_name":"Lori Dairy"})" << "—" << "Lori Dairy" << "#F59E0B";
    }

    void rowTexts()
    {
        QFETCH(QString, row);
        QFETCH(QString, mobile);
        QFETCH(QString, subtitle);
        QFETCH(QString, badgeColour);
        const Contact c = Contact::fromJson(test::object(row.toUtf8().constData()));
        QCOMPARE(mobileText(c), mobile);
        QCOMPARE(cardSubtitle(c), subtitle);
        QCOMPARE(typeBadge(c).colour.name().toUpper(), badgeColour);
    }

    void lastPurchase()
    {
        // A date that cannot be read is treated like an absent one and is not shown as it came.
        const Contact never = Contact::fromJson(test::object(R"({"id":1,"last_contacted_at":"soon"})"));
        QCOMPARE(lastPurchaseText(never), i18n::tr(QStringLiteral("customers.never")));
        const Contact absent = Contact::fromJson(test::object(R"({"id":1})"));
        QCOMPARE(lastPurchaseText(absent), i18n::tr(QStringLiteral("customers.never")));
        const Contact dated = Contact::fromJson(test::object(R"({"id":1,"last_contacted_at":"2025-03-05T10:00:00"})"));
        QCOMPARE(lastPurchaseText(dated), i18n::fmtShortDate(*parseIsoDateTime(u"2025-03-05T10:00:00")));
        // The comparisons above take their expected texts from the same helpers as the code, so
        // they would still pass if both helpers gave one and the same text. This line rules that
        // out.
        QVERIFY(lastPurchaseText(dated) != lastPurchaseText(absent));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(ContactsCellsTest)
#include "test_contacts_cells.moc"
