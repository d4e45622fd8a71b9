// The website builder's rules without a server: the slug a title suggests and the slug check, the
// plain text of a page's HTML, the dotted dates, the product block read and written, the save's
// checks in order and its body in key order, the label of a kept version, the domain line and the
// grid's columns.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "screens/website/page_editor_state.h"
#include "screens/website/website_pages_state.h"
#include "screens/website/website_text.h"

#include <QJsonDocument>
#include <QtTest>

using namespace orvo;

namespace {

// Unreadable or empty bytes give an empty object, so a broken literal looks like a record without
// fields.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

// Each test builds its own form or page state. What the tests share is the application and its
// current language, which init sets again before every test and row.
class WebsiteTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        // The dates and labels expected below are written in English. cardDate switches to
        // Russian, and this line brings English back for whatever runs next.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // The rows fix the steps: lower case, characters other than a-z, digits, blanks and hyphens
    // dropped, blanks turned into hyphens, runs of hyphens made one. "a - b" passes through
    // "a---b" to "a-b".
    void slugify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slug");
        QTest::newRow("words") << "About Us" << "about-us";
        QTest::newRow("punctuation dropped") << "Price list 2024!" << "price-list-2024";
        QTest::newRow("hyphen runs") << "a - b" << "a-b";
        // An accented letter is removed, not replaced by its plain form, so "Über" does not become
        // "uber".
        QTest::newRow("letters outside a-z dropped") << "Über" << "ber";
        QTest::newRow("no Latin letters") << "Մասին" << "";
        // The blank between two such words is kept until it becomes a hyphen.
        QTest::newRow("no Latin letters, two words") << "Մեր մասին" << "-";
        // Outer blanks are trimmed, but hyphens the user put at the edges stay. The two blanks
        // between My and First end as one hyphen.
        QTest::newRow("trimmed, edges kept") << "  -My  First Page- " << "-my-first-page-";
        QTest::newRow("tabs and newlines") << "a\tb\nc" << "a-b-c";
    }
    void slugify()
    {
        QFETCH(QString, text);
        QFETCH(QString, slug);
        QCOMPARE(website::slugify(text), slug);
    }

    // The check is looser than slugify: capitals pass here although slugify never leaves them in.
    // It also refuses the empty slug that slugify gives for a title without Latin letters, so such
    // a page needs a slug typed by hand.
    void slugCheck_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("valid");
        QTest::newRow("capitals pass") << "About-Us" << true;
        QTest::newRow("digits") << "price-2024" << true;
        QTest::newRow("blank inside") << "about us" << false;
        QTest::newRow("underscore") << "about_us" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("non-Latin") << "մասին" << false;
    }
    void slugCheck()
    {
        QFETCH(QString, slug);
        QFETCH(bool, valid);
        QCOMPARE(website::slugValid(slug), valid);
    }

    // Closing tags of blocks and br become newlines, other tags vanish, entities are decoded and
    // the ends are trimmed. That is why the last </p> of a text leaves no newline behind.
    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraphs and entity") << "<p>A &amp; B</p><p>C</p>" << "A & B\nC";
        // The order of decoding shows here: &amp;lt; first becomes &lt; and then <. With &amp;
        // decoded last the result would stay &lt;.
        QTest::newRow("amp decoded first") << "&amp;lt;" << "<";
        // Style and script blocks go together with their content; removing only the tags would
        // leave the x in the text.
        QTest::newRow("style block in capitals") << "<STYLE>x</STYLE>Hi" << "Hi";
        // The match has to reach over newlines and allow attributes in the opening tag.
        QTest::newRow("script across lines") << "a<script type=\"x\">\nalert(1)\n</script>b" << "ab";
        QTest::newRow("line breaks") << "a<br>b<BR/>c<br />d" << "a\nb\nc\nd";
        QTest::newRow("block ends") << "<section>S</section><header>H</header><li>L</li>x" << "S\nH\nL\nx";
        // Four block ends give four newlines, and more than two in a row are cut to two, which
        // leaves one blank line.
        QTest::newRow("newline runs made two") << "a</p></p></p></p>b" << "a\n\nb";
        // The leading &nbsp; becomes a blank that the final trim removes, so trimming has to come
        // after decoding.
        QTest::newRow("other entities") << "&nbsp;&quot;q&quot; &#039;s&#039; &gt;" << "\"q\" 's' >";
        QTest::newRow("opening tags add nothing") << "<div><span>in</span></div>" << "in";
        QTest::newRow("mixed-case script and block ends") << "<Script>x()</SCRIPT><SECTION>S</Section><Footer>F</FOOTER>"
                                                          << "S\nF";
        QTest::newRow("empty") << "" << "";
    }
    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(website::stripHtmlToText(html), text);
    }

    // The day is always the UTC day, so the result must not depend on the time zone of the machine
    // running the test.
    void dates_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("date");
        QTest::newRow("UTC") << QJsonValue("2024-03-05T10:00:00Z") << "Mar 5, 2024";
        QTest::newRow("late UTC stays its day") << QJsonValue("2024-03-05T23:30:00Z") << "Mar 5, 2024";
        // 01:00 on 6 March at +04:00 is 21:00 UTC on 5 March, so the day shown is one earlier than
        // the day written.
        QTest::newRow("offset gives its UTC date") << QJsonValue("2024-03-06T01:00:00+04:00") << "Mar 5, 2024";
        // A time without a zone is not shifted: its day is shown as it stands, even one minute
        // before midnight.
        QTest::newRow("no zone, as written") << QJsonValue("2024-03-05 23:59:00") << "Mar 5, 2024";
        QTest::newRow("date only") << QJsonValue("2024-12-01") << "Dec 1, 2024";
        // An unreadable value gives an empty text, and cardDate relies on an empty result to try
        // its next field.
        QTest::newRow("not a date") << QJsonValue("not a date") << "";
        QTest::newRow("null") << QJsonValue() << "";
    }
    void dates()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, date);
        QCOMPARE(website::dayText(value), date);
    }

    void cardDate()
    {
        // The date of the last change is preferred even when the creation date is readable too.
        QCOMPARE(WebsitePagesState::cardDate(object(R"({"updated_at":"2024-03-05T10:00:00Z","created_at":"2023-01-01"})")),
                 QStringLiteral("Mar 5, 2024"));
        // An updated_at that cannot be read is treated like a missing one, and created_at takes
        // its place.
        QCOMPARE(WebsitePagesState::cardDate(object(R"({"updated_at":"bad","created_at":"2023-01-02"})")),
                 QStringLiteral("Jan 2, 2023"));
        QCOMPARE(WebsitePagesState::cardDate(object(R"({"created_at":"2023-01-02T00:00:00Z"})")), QStringLiteral("Jan 2, 2023"));
        QCOMPARE(WebsitePagesState::cardDate(object(R"({"title":"x"})")), QString());
        // In the page's language, as every other date.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QString russian = WebsitePagesState::cardDate(object(R"({"updated_at":"2024-03-05T10:00:00Z"})"));
        // Russian dates may hold no-break blanks (U+00A0) or narrow ones (U+202F), depending on
        // the locale data in use. Both are made plain so that the comparison does not depend on
        // it.
        russian.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        QCOMPARE(russian, QStringLiteral("5 мар. 2024 г."));
    }

    // The column "some" tells whether decode found a settings object. The other columns hold what
    // the form then shows.
    void productSettingsRead_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("some");
        QTest::addColumn<bool>("showPrice");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("layout");
        // An absent show_price reads as on, while the null in the next row reads as off. The two
        // must not be merged when the reading is changed.
        QTest::newRow("object, show_price absent") << QJsonValue(object(R"({"enabled":true,"limit":8})")) << true << true
                                                   << "8" << "grid";
        QTest::newRow("show_price null is off")
            << QJsonValue(object(R"({"enabled":true,"show_price":null,"layout":"list"})")) << true << false << "12" << "list";
        // The block may also be stored as a text that holds JSON, with blanks around it, and the
        // limit inside may be a text as well.
        QTest::newRow("JSON text") << QJsonValue(" {\"enabled\":true,\"limit\":\"24\",\"show_price\":true} ") << true
                                   << true << "24" << "grid";
        QTest::newRow("the text none") << QJsonValue("none") << false << true << "12" << "grid";
        QTest::newRow("empty text") << QJsonValue("  ") << false << true << "12" << "grid";
        // Valid JSON is not enough: a list is not an object and counts as no settings.
        QTest::newRow("JSON list text") << QJsonValue("[1,2]") << false << true << "12" << "grid";
        QTest::newRow("null") << QJsonValue() << false << true << "12" << "grid";
    }
    void productSettingsRead()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, some);
        QFETCH(bool, showPrice);
        QFETCH(QString, limit);
        QFETCH(QString, layout);
        const std::optional<QJsonObject> settings = ProductSettingsForm::decode(stored);
        QCOMPARE(settings.has_value(), some);
        // Without settings a fresh form is compared, so the rows with "some" false also fix the
        // defaults: prices shown, limit 12, layout grid.
        const ProductSettingsForm form = settings ? ProductSettingsForm::read(*settings) : ProductSettingsForm{};
        QCOMPARE(form.showPrice, showPrice);
        QCOMPARE(form.limit, limit);
        QCOMPARE(form.layout, layout);
    }

    // What the user left as it was read goes back as stored (absent stays absent, text stays
    // text); a field changed goes as the editor writes it.
    void productSettingsBody_data()
    {
        QTest::addColumn<QByteArray>("stored");  // empty: a new block
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("untouched, show_price absent") << QByteArray(R"({"enabled":true,"layout":"carousel","limit":8})") << ""
                                                      << QByteArray(R"({"enabled":true,"layout":"carousel","limit":8})");
        // The form shows this null as prices off, yet null and not false is sent back. The key
        // "extra", which the editor writes for no new block, survives too.
        QTest::newRow("untouched text and null") << QByteArray(R"({"enabled":true,"limit":"24","show_price":null,"extra":1})")
                                                 << "" << QByteArray(R"({"enabled":true,"limit":"24","show_price":null,"extra":1})");
        // Only the changed field is added. Layout is absent from the stored block and stays
        // absent, although the form holds grid for it.
        QTest::newRow("prices turned off") << QByteArray(R"({"enabled":true,"limit":8})") << "prices off"
                                           << QByteArray(R"({"enabled":true,"limit":8,"show_price":false})");
        // The stored limit was a text, but a changed one is sent as a number.
        QTest::newRow("count typed") << QByteArray(R"({"enabled":true,"limit":"24"})") << "count 30"
                                     << QByteArray(R"({"enabled":true,"limit":30})");
        // With nothing stored there is no earlier form to keep, so each field is written with its
        // default, and a missing category goes out as null.
        QTest::newRow("a new block writes every key") << QByteArray() << ""
                                                      << QByteArray(R"({"enabled":true,"layout":"grid","category_id":null,)"
                                                                    R"("limit":12,"sort":"newest","featured_only":false,)"
                                                                    R"("show_search":false,"show_price":true})");
    }
    void productSettingsBody()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, change);
        QFETCH(QByteArray, sent);
        ProductSettingsForm form = stored.isEmpty() ? ProductSettingsForm{} : ProductSettingsForm::read(object(stored));
        // Needed for the new block, whose form starts switched off. The stored rows are enabled
        // already, so for them this changes nothing.
        form.enabled = true;
        if (change == QLatin1String("prices off"))
            form.showPrice = false;
        else if (change == QLatin1String("count 30"))
            form.limit = QStringLiteral("30");
        // Comparing objects ignores the order of the keys; saveBodyOrder checks that on the text.
        QCOMPARE(form.body().toObject(), object(sent));
    }

    void productCategoryRead()
    {
        // Null and absent both mean no category, which is kept apart from any number, 0 included.
        QCOMPARE(ProductSettingsForm::read(object(R"({"category_id":null})")).categoryId, std::nullopt);
        QCOMPARE(ProductSettingsForm::read(object(R"({})")).categoryId, std::nullopt);
        QCOMPARE(ProductSettingsForm::read(object(R"({"category_id":"7"})")).categoryId, std::optional<qint64>(7));
        // A fraction is cut off, not rounded: 3.9 gives 3.
        QCOMPARE(ProductSettingsForm::read(object(R"({"category_id":3.9})")).categoryId, std::optional<qint64>(3));
    }

    // An empty field stands for the default of 12, but a typed 0 is a value of its own and is not
    // replaced by it.
    void productLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");  // -1: refused
        QTest::newRow("empty is 12") << "" << qint64(12);
        QTest::newRow("blanks are 12") << "  " << qint64(12);
        QTest::newRow("trimmed") << " 24 " << qint64(24);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("letters refused") << "abc" << qint64(-1);
        QTest::newRow("fraction refused") << "2.5" << qint64(-1);
        // The text is read as decimal only, so the prefix 0x is refused rather than understood as
        // 16.
        QTest::newRow("hex refused") << "0x10" << qint64(-1);
    }
    void productLimit()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        ProductSettingsForm form;
        form.limit = text;
        // A refused text gives no value, which the table writes as -1. No row expects -1 as a real
        // number, so the two cannot be confused.
        QCOMPARE(form.limitValue().value_or(-1), value);
    }

    // Each of the first rows breaks several rules at once, and only the earliest is reported:
    // title, then an empty slug, then the form of the slug, then the count.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("limit");  // with the product block on
        QTest::addColumn<QString>("key");    // "" = passes
        QTest::newRow("blank title first") << "  " << "about us" << "abc" << "wp.titleRequired";
        QTest::newRow("blank slug") << "About" << "  " << "abc" << "wp.slugRequired";
        QTest::newRow("slug with a blank") << "About" << "about us" << "abc" << "wp.slugInvalid";
        // The empty count is valid because it means 12, so the slug is the only thing to refuse
        // here.
        QTest::newRow("slug with underscore") << "About" << "about_us" << "" << "wp.slugInvalid";
        QTest::newRow("count not a number") << "About" << "About-Us" << "abc" << "importcsv.invalid";
        // The slug is trimmed before it is checked; slugValid would refuse the blanks otherwise.
        QTest::newRow("capitals pass") << "About" << " About-Us " << "" << "";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, title);
        QFETCH(QString, slug);
        QFETCH(QString, limit);
        QFETCH(QString, key);
        // No id makes this a new page; the tests that load a page pass its id.
        PageEditorState state(std::nullopt);
        state.title = title;
        state.slug = slug;
        // With the block off the product settings would be saved as null, so the block is on for
        // the count to matter.
        state.products.enabled = true;
        state.products.limit = limit;
        const std::optional<QString> refusal = state.checkSave();
        // checkSave returns the translated message, not its key. The expected key is therefore
        // translated too: keys starting with wp. through trW, the others through tr.
        if (key.isEmpty())
            QCOMPARE(refusal, std::nullopt);
        else
            QCOMPARE(refusal.value_or(QString()),
                     key.startsWith(QLatin1String("wp.")) ? i18n::trW(key) : i18n::tr(key));
    }

    void saveBodyOrder()
    {
        PageEditorState state(std::nullopt);
        state.title = QStringLiteral(" Home ");
        state.slug = QStringLiteral(" home ");
        state.html = QStringLiteral(" <p>x</p> ");
        // The body is compared as text because the order of its keys is part of the rule. Title
        // and slug are trimmed, while the HTML keeps its outer blanks. A block that is off goes
        // out as null, and the ai_ keys are left out until aiFilled is set.
        QCOMPARE(QString::fromUtf8(state.saveBody().toJson()),
                 QStringLiteral(R"({"title":"Home","slug":"home","meta_description":"","meta_keywords":"",)"
                                R"("html_code":" <p>x</p> ","css_code":"","js_code":"","is_home":false,)"
                                R"("is_published":false,"product_settings":null})"));
        state.products.enabled = true;
        state.products.categoryId = 4;
        // The limit is kept as the typed text and becomes the number 24 only when the body is
        // built.
        state.products.limit = QStringLiteral(" 24 ");
        state.products.showPrice = false;
        // This flag brings in the two ai_ keys at the end. The prompt is trimmed, and the media
        // summary is sent even when empty.
        state.aiFilled = true;
        state.aiPrompt = QStringLiteral("  a shop page ");
        const QString body = QString::fromUtf8(state.saveBody().toJson());
        // Only the end is compared, since the beginning was checked above. The body is printed on
        // failure, as a bare false from endsWith would not show the difference.
        QVERIFY2(body.endsWith(QStringLiteral(
                     R"("product_settings":{"enabled":true,"layout":"grid","category_id":4,"limit":24,)"
                     R"("sort":"newest","featured_only":false,"show_search":false,"show_price":false},)"
                     R"("ai_prompt":"a shop page","ai_media_summary":""})")),
                 qPrintable(body));
    }

    void autoSlugOnlyUntilTyped()
    {
        // The slug follows the title until the user types one; after typeSlug, autoSlug leaves it
        // alone.
        PageEditorState fresh(std::nullopt);
        fresh.autoSlug(QStringLiteral("My First Page"));
        QCOMPARE(fresh.slug, QStringLiteral("my-first-page"));
        fresh.typeSlug(QStringLiteral("mine"));
        fresh.autoSlug(QStringLiteral("Another title"));
        QCOMPARE(fresh.slug, QStringLiteral("mine"));

        // A page loaded with a slug behaves as if it had been typed, so a new title does not
        // change it.
        PageEditorState loaded(std::optional<qint64>(3));
        loaded.applyPage(object(R"({"title":"Old","slug":"old"})"));
        loaded.autoSlug(QStringLiteral("New title"));
        QCOMPARE(loaded.slug, QStringLiteral("old"));
    }

    void applyWithoutSettingsTurnsTheBlockOff()
    {
        PageEditorState state(std::optional<qint64>(1));
        // The first call fills the form with values other than the defaults, so that the second
        // has something to clear.
        state.applyPage(object(R"({"product_settings":{"enabled":true,"layout":"list","limit":8}})"));
        QVERIFY(state.products.enabled);
        QCOMPARE(state.products.limit, QStringLiteral("8"));
        state.applyPage(object(R"({"title":"restored","product_settings":"none"})"));
        // The whole form is compared: switching the block off is not enough, the layout "list" and
        // the limit 8 must go back to their defaults as well.
        QCOMPARE(state.products, ProductSettingsForm{});
    }

    // Date, first name and last name are joined by single blanks, and empty parts are skipped, so
    // no blank is left at either end.
    void historyLabel_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("label");
        QTest::newRow("date and names") << QByteArray(R"({"saved_at":"2024-03-05T10:00:00Z","saved_by_first_name":"Ani","saved_by_last_name":"Petrosyan"})")
                                        << "Mar 5, 2024 Ani Petrosyan";
        QTest::newRow("date, no name") << QByteArray(R"({"saved_at":"2024-03-05T10:00:00Z"})") << "Mar 5, 2024";
        QTest::newRow("no date") << QByteArray(R"({"saved_by_first_name":"Ani","saved_by_last_name":""})") << "Ani";
        // A date that cannot be read is dropped like a missing one, and the label starts with the
        // name.
        QTest::newRow("last name only") << QByteArray(R"({"saved_at":"bad","saved_by_last_name":"Petrosyan"})") << "Petrosyan";
        QTest::newRow("nothing") << QByteArray("{}") << "";
    }
    void historyLabel()
    {
        QFETCH(QByteArray, version);
        QFETCH(QString, label);
        QCOMPARE(PageEditorState::historyLabelOf(object(version)), label);
    }

    void domainLine_data()
    {
        QTest::addColumn<QByteArray>("record");  // "" = none
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("statusKey");
        // The domain wins although a context name is given as well.
        QTest::newRow("domain") << QByteArray(R"({"domain_name":"shop.am","context_name":"x","is_active":true})") << "shop.am"
                                << "wp.published";
        // An empty domain counts as none. The context name is then shown with a slash in front.
        QTest::newRow("context when no domain") << QByteArray(R"({"domain_name":"","context_name":"mysite","is_active":true})")
                                                << "/mysite" << "wp.published";
        // A dash stands in when both names are empty, and a missing is_active counts as not
        // active.
        QTest::newRow("neither, inactive") << QByteArray(R"({"domain_name":"","context_name":""})") << "—" << "wp.draft";
    }
    void domainLine()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, place);
        QFETCH(QString, statusKey);
        QCOMPARE(WebsitePagesState::domainLine(object(record)), place + QStringLiteral(" · ") + i18n::trW(statusKey));
        // No record at all means loading, which differs from a record whose fields are empty.
        QCOMPARE(WebsitePagesState::domainLine(std::nullopt), i18n::trW(QStringLiteral("wp.loading")));
    }

    // The values agree with one column for each full 300 of width, held between 1 and 5: 1499 /
    // 300 gives 4, 1500 / 300 gives 5, 250 is raised to 1 and 3000 is cut from 10 to 5.
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("250") << 250 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("1499") << 1499 << 4;
        QTest::newRow("1500") << 1500 << 5;
        QTest::newRow("3000") << 3000 << 5;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(WebsitePagesState::columnsFor(width), columns);
    }
};

// This macro defines main, so the file has to be built as a program of its own, apart from other
// tests that use the macro.
QTEST_MAIN(WebsiteTextTest)
#include "test_website_text.moc"
