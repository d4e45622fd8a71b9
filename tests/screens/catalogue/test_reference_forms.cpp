// The reference-list forms without widgets: where each form starts from a row, the body it
// sends, the sort order's reading, the status type entries, the category parent choices and the
// category delete question.

#include "app_fixture.h"

#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/catalogue/reference_forms.h"

#include <QJsonDocument>
#include <QtTest>

using namespace orvo;
using namespace orvo::reference;

namespace {

// Text that does not parse as a JSON object gives an empty object here, not an error, so a typo in
// a row literal shows up as missing keys in the test that uses it.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// The ids go through QVariant so that a number and a text come out alike: 1 gives "1" and "10"
// stays "10". The order of the rows is kept, so a comparison also checks the order of the options.
QStringList idsOf(const QList<QJsonObject>& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids.append(row.value(QStringLiteral("id")).toVariant().toString());
    return ids;
}

// Coffee (1) > Beans (7) > Single origin (8) > Ethiopia (9); Tea (2) > Herbal ("10", parent "2");
// 20 and 21 point at each other.
QList<QJsonObject> tree()
{
    // The two top categories spell "no parent" differently, Coffee with an explicit null and Tea
    // without the key. Herbal holds both its ids as text, so finding it below Tea needs a
    // comparison that reads "2" and 2 as the same id.
    return {object(R"({"id": 1, "category_name": "Coffee", "parent_id": null})"),
            object(R"({"id": 2, "category_name": "Tea"})"),
            object(R"({"id": 7, "category_name": "Beans", "parent_id": 1})"),
            object(R"({"id": 8, "category_name": "Single origin", "parent_id": 7})"),
            object(R"({"id": 9, "category_name": "Ethiopia", "parent_id": 8})"),
            object(R"({"id": "10", "category_name": "Herbal", "parent_id": "2"})"),
            object(R"({"id": 20, "category_name": "Loop A", "parent_id": 21})"),
            object(R"({"id": 21, "category_name": "Loop B", "parent_id": 20})")};
}

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
// added there. QFETCH finds a column by its name and type, so both must match the addColumn line.
class ReferenceFormsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before a plain test and again before each data row, so rows do not build
    // on one another.
    void init() { test::resetApp(); }

    // The text is read whole or not at all: blanks around it are dropped, and whatever is then not
    // a decimal int becomes 0.
    void sortOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sent");
        QTest::newRow("a number") << "12" << 12;
        QTest::newRow("blanks around") << "  7 " << 7;
        QTest::newRow("negative keeps its sign") << "-3" << -3;
        QTest::newRow("plus sign") << "+4" << 4;
        QTest::newRow("letters") << "abc" << 0;
        // The leading 5 is not kept; one stray character turns the whole text into 0.
        QTest::newRow("digits then letters") << "5a" << 0;
        QTest::newRow("blank inside") << "1 2" << 0;
        // Base 10 is fixed. A reading that detects the base from the prefix would give 16 here.
        QTest::newRow("hexadecimal") << "0x10" << 0;
        QTest::newRow("a lone sign") << "-" << 0;
        // 99999999999 is beyond 2147483647, the largest 32-bit int, and becomes 0 instead of being
        // cut to the nearest limit.
        QTest::newRow("too large") << "99999999999" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void sortOrder()
    {
        QFETCH(QString, text);
        QFETCH(int, sent);
        QCOMPARE(sortOrderOf(text), sent);
    }

    void statusBody_data()
    {
        QTest::addColumn<QString>("row");  // "" when adding
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedSort");
        QTest::addColumn<QString>("body");  // "" for nothing sent
        QTest::newRow("new with defaults") << "" << "  Won " << "0"
                                           << R"({"status_name":"Won","status_type":"both","color":"#6B7280","sort_order":0,"is_default":false})";
        QTest::newRow("blank name sends nothing") << "" << "   " << "0" << "";
        // The row has no colour, type or default flag, so the body falls back to the values a new
        // status gets. Its sort order is held as text and goes out as the number 6.
        QTest::newRow("missing colour and type") << R"({"id":"6","status_name":"On hold","sort_order":"6"})" << "On hold" << "6"
                                                 << R"({"status_name":"On hold","status_type":"both","color":"#6B7280","sort_order":6,"is_default":false})";
        // A stored colour is sent back letter for letter, without being turned to upper case, and
        // " -2 " is trimmed to the number -2.
        QTest::newRow("colour as held, lower case") << R"({"id":5,"status_name":"VIP","status_type":"customer","color":"#ec4899","is_default":true})"
                                                    << "VIP" << " -2 "
                                                    << R"({"status_name":"VIP","status_type":"customer","color":"#ec4899","sort_order":-2,"is_default":true})";
        // Values the form would not offer itself survive an edit: neither "grey" nor "partner" is
        // replaced by a default. Only the typed sort "x" is read as 0.
        QTest::newRow("invalid colour and odd type kept") << R"({"id":8,"status_name":"Partner","status_type":"partner","color":"grey"})"
                                                          << "Partner" << "x"
                                                          << R"({"status_name":"Partner","status_type":"partner","color":"grey","sort_order":0,"is_default":false})";
    }

    // The form is read from the row, then name and sort are overwritten as a user would by typing,
    // and the rest of the body comes from the row or the defaults. JSON objects compare by key and
    // value, so the order of the keys in the expected text plays no part.
    void statusBody()
    {
        QFETCH(QString, row);
        QFETCH(QString, typedName);
        QFETCH(QString, typedSort);
        QFETCH(QString, body);
        const std::optional<QJsonObject> item = row.isEmpty() ? std::nullopt : std::optional(object(row.toUtf8().constData()));
        StatusForm form = StatusForm::read(item);
        // The starting values have to be checked before the next lines overwrite name and sort.
        if (!item) {
            QCOMPARE(form.name, QString());
            QCOMPARE(form.sort, QStringLiteral("0"));
            QCOMPARE(form.type, QStringLiteral("both"));
        }
        form.name = typedName;
        form.sort = typedSort;
        const std::optional<QJsonObject> sent = form.body();
        // Presence is compared first, so a body that is wrongly missing fails here and the
        // optional is dereferenced only when it holds one.
        QCOMPARE(sent.has_value(), !body.isEmpty());
        if (sent)
            QCOMPARE(*sent, object(body.toUtf8().constData()));
    }

    // The labels are translated while the rows are built, which Qt Test does before it calls
    // init() for a row. They match only if the language is the same then as when the test body
    // runs.
    void statusTypeEntries_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("label");  // the type label of a list row
        QTest::newRow("lead") << "lead" << 3 << i18n::tr(QStringLiteral("status.typeLead"));
        QTest::newRow("customer") << "customer" << 3 << i18n::tr(QStringLiteral("status.typeCustomer"));
        QTest::newRow("both") << "both" << 3 << i18n::tr(QStringLiteral("status.typeBoth"));
        // A type outside the three adds a fourth entry for itself, while its label in the list
        // falls back to that of "both".
        QTest::newRow("another type") << "partner" << 4 << i18n::tr(QStringLiteral("status.typeBoth"));
    }

    void statusTypeEntries()
    {
        QFETCH(QString, stored);
        QFETCH(int, entries);
        QFETCH(QString, label);
        StatusForm form = StatusForm::read(QJsonObject{{QStringLiteral("status_name"), QStringLiteral("S")},
                                                       {QStringLiteral("status_type"), stored}});
        const QList<RefChoice> choices = form.typeChoices();
        QCOMPARE(choices.size(), entries);
        QCOMPARE(choices.first().value, QStringLiteral("both"));
        // The stored type has to be among the entries whatever it is; for "partner" that is the
        // added one.
        QVERIFY(std::any_of(choices.begin(), choices.end(), [&](const RefChoice& c) { return c.value == stored; }));
        QCOMPARE(statusTypeLabel(stored), label);
    }

    void tagBody_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("body");
        QTest::newRow("new: three keys, default colour") << "" << R"({"tag_name":"Fresh","color":"#3B82F6","description":""})";
        // The activity flag is stored as the number 1 and sent as the boolean true.
        QTest::newRow("edit: is_active last, colour as stored") << R"({"id":2,"tag_name":"New","color":"#22c55e","is_active":1})"
                                                              << R"({"tag_name":"Fresh","color":"#22c55e","description":"","is_active":true})";
        // On an edit a missing flag is read as false and still sent; a new tag sends no such key.
        QTest::newRow("edit without colour or activity") << R"({"id":3,"tag_name":"Organic"})"
                                                         << R"({"tag_name":"Fresh","color":"#3B82F6","description":"","is_active":false})";
    }

    void tagBody()
    {
        QFETCH(QString, row);
        QFETCH(QString, body);
        TagForm form = TagForm::read(row.isEmpty() ? std::nullopt : std::optional(object(row.toUtf8().constData())));
        form.name = QStringLiteral(" Fresh ");
        form.description = QStringLiteral("  ");
        // A missing body turns into an empty object, which differs from the expected one, so the
        // comparison fails without dereferencing an empty optional.
        QCOMPARE(form.body().value_or(QJsonObject()), object(body.toUtf8().constData()));
        form.name = QStringLiteral(" ");
        QVERIFY(!form.body());
    }

    void leadSourceBody()
    {
        // The row's id is not part of the body, and a cleared description is sent as "" instead of
        // being left out.
        LeadSourceForm form = LeadSourceForm::read(object(R"({"id":1,"source_name":"Website","description":"Forms"})"));
        QCOMPARE(form.name, QStringLiteral("Website"));
        form.description.clear();
        QCOMPARE(form.body().value_or(QJsonObject()), object(R"({"source_name":"Website","description":""})"));
        form.name = QStringLiteral("   ");
        QVERIFY(!form.body());
        QCOMPARE(LeadSourceForm::read(std::nullopt).name, QString());
    }

    // Three outcomes are told apart: no parent_id key, the key with null, and the key with a
    // number. Null appears only when a parent the row had is taken away.
    void categoryParent_data()
    {
        QTest::addColumn<QString>("row");        // "" when adding
        QTest::addColumn<QString>("choice");     // "untouched", "none" or an id
        QTest::addColumn<QString>("parentSent"); // "absent", "null" or the id
        QTest::newRow("new, none") << "" << "untouched" << "absent";
        QTest::newRow("new, a parent") << "" << "2" << "2";
        QTest::newRow("edit, untouched parent") << R"({"id":8,"category_name":"S","parent_id":7})" << "untouched" << "7";
        QTest::newRow("edit, parent cleared") << R"({"id":8,"category_name":"S","parent_id":7})" << "none" << "null";
        QTest::newRow("edit, parent as text") << R"({"id":"10","category_name":"H","parent_id":"2"})" << "untouched" << "2";
        // There was no parent to remove, so choosing none leaves the key out.
        QTest::newRow("edit without parent, none") << R"({"id":2,"category_name":"Tea"})" << "none" << "absent";
        // The id 404 goes back as it was stored, although nothing here says such a category
        // exists.
        QTest::newRow("edit, stored parent not offered") << R"({"id":3,"category_name":"S","parent_id":404})" << "untouched" << "404";
    }

    void categoryParent()
    {
        QFETCH(QString, row);
        QFETCH(QString, choice);
        QFETCH(QString, parentSent);
        CategoryForm form = CategoryForm::read(row.isEmpty() ? std::nullopt : std::optional(object(row.toUtf8().constData())));
        form.name = QStringLiteral("Named");
        // "untouched" matches neither branch and leaves the parent that read() took from the row.
        if (choice == u"none")
            form.parentId.reset();
        else if (choice != u"untouched")
            form.parentId = choice.toLongLong();
        const QJsonObject body = form.body().value_or(QJsonObject());
        // Without this check a form that sends nothing would pass the "absent" rows, since an
        // empty object has no parent_id either.
        QVERIFY(!body.isEmpty());
        if (parentSent == u"absent")
            QVERIFY(!body.contains(QStringLiteral("parent_id")));
        else if (parentSent == u"null")
            QVERIFY(body.value(QStringLiteral("parent_id")).isNull() && body.contains(QStringLiteral("parent_id")));
        else
            QCOMPARE(body.value(QStringLiteral("parent_id")), QJsonValue(parentSent.toLongLong()));
    }

    void newCategoryBody()
    {
        CategoryForm form = CategoryForm::read(std::nullopt);
        QVERIFY(form.isActive);
        QCOMPARE(form.sort, QStringLiteral("0"));
        form.name = QStringLiteral(" Capsules ");
        QCOMPARE(form.body().value_or(QJsonObject()),
                 object(R"({"category_name":"Capsules","description":"","image_url":"","sort_order":0,"is_active":true})"));
        form.name = QString();
        QVERIFY(!form.body());
    }

    void parentOptionsLeaveOutTheCategoryAndItsDescendants_data()
    {
        QTest::addColumn<QString>("edited");  // "" when adding
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("adding: all") << "" << QStringList{"1", "2", "7", "8", "9", "10", "20", "21"};
        // Category 1 drops out with 7, 8 and 9 below it, found through three levels of parent ids.
        QTest::newRow("top of three levels") << R"({"id":1})" << QStringList{"2", "10", "20", "21"};
        QTest::newRow("middle") << R"({"id":7,"parent_id":1})" << QStringList{"1", "2", "10", "20", "21"};
        QTest::newRow("leaf keeps its ancestors") << R"({"id":9})" << QStringList{"1", "2", "7", "8", "10", "20", "21"};
        // The text "2" has to match the number 2 of Tea and the text parent of Herbal, so both 2
        // and 10 are missing.
        QTest::newRow("id as text") << R"({"id":"2"})" << QStringList{"1", "7", "8", "9", "20", "21"};
        // 21 is below 20 and 20 below 21, so both are left out, and the search for descendants has
        // to end although the chain does not.
        QTest::newRow("inside a loop") << R"({"id":20})" << QStringList{"1", "2", "7", "8", "9", "10"};
    }

    void parentOptionsLeaveOutTheCategoryAndItsDescendants()
    {
        QFETCH(QString, edited);
        QFETCH(QStringList, offered);
        const std::optional<QJsonObject> item = edited.isEmpty() ? std::nullopt : std::optional(object(edited.toUtf8().constData()));
        QCOMPARE(idsOf(categoryParentOptions(tree(), item)), offered);
    }

    void parentChoicesReadIdsTolerantly()
    {
        // An id of 3.9 is cut to 3, an unreadable one becomes 0, and a row without a name keeps an
        // empty label. No row is dropped, so three rows and the leading "none" entry make four
        // choices.
        const QList<RefChoice> choices = categoryParentChoices(
            {object(R"({"id":"12","category_name":"Text id"})"), object(R"({"id":3.9})"), object(R"({"id":"x","category_name":"Bad"})")});
        QCOMPARE(choices.size(), 4);
        QCOMPARE(choices.at(0), (RefChoice{QString(), i18n::tr(QStringLiteral("common.none"))}));
        QCOMPARE(choices.at(1), (RefChoice{QStringLiteral("12"), QStringLiteral("Text id")}));
        QCOMPARE(choices.at(2), (RefChoice{QStringLiteral("3"), QString()}));
        QCOMPARE(choices.at(3).value, QStringLiteral("0"));
    }

    void categoryDeleteQuestion_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("text");  // empty: the category's name alone
        // The sentence takes two inflected parts: the count with its noun, and the phrase for what
        // loses the category, which is singular for one product and plural otherwise.
        const auto russian = [](const char* count, const char* from) {
            return QString::fromUtf8("В этой категории %1. При удалении категория будет снята с %2. Продолжить?")
                .arg(QString::fromUtf8(count), QString::fromUtf8(from));
        };
        QTest::newRow("no products") << QJsonValue(0) << QString();
        QTest::newRow("missing count") << QJsonValue() << QString();
        QTest::newRow("one product") << QJsonValue(1) << russian("1 товар", "этого товара");
        QTest::newRow("three products") << QJsonValue(3) << russian("3 товара", "этих товаров");
        QTest::newRow("count as text") << QJsonValue(QStringLiteral("3")) << russian("3 товара", "этих товаров");
        // 11 ends in 1 but takes the plural of many in Russian, so a rule that looks only at the
        // last digit would fail here.
        QTest::newRow("eleven products") << QJsonValue(11) << russian("11 товаров", "этих товаров");
    }

    void categoryDeleteQuestion()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, text);
        // The expected sentences are Russian, so the language switch has to be finished before the
        // message is built.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QJsonObject row{{QStringLiteral("category_name"), QStringLiteral("Coffee")}};
        // A null count stands for a row without the key.
        if (!count.isNull())
            row.insert(QStringLiteral("products_count"), count);
        const QString message = categoryDeleteMessage(row);
        QCOMPARE(message, text.isEmpty() ? QStringLiteral("Coffee") : text);
    }
};

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included below it.
QTEST_MAIN(ReferenceFormsTest)
#include "test_reference_forms.moc"
