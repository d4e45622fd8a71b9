// The condition told in sentences: what each kind of condition shows, the appointment note in
// place of the custom-field tags, and the folded SQL section (closed at first, opened from the
// keyboard, the stored text as plain, selectable text, kept open over a language change).

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/automation/condition_view.h"
#include "theme/theme.h"
#include "widgets/views/expandable_card.h"

#include <QLabel>
#include <QtTest>

using namespace orvo;

namespace {

// Keeps the order in which findChildren returns the labels, which follows the order they were
// added to their parents, so comparisons also test the display order.
QStringList texts(const QList<QLabel*>& labels)
{
    QStringList all;
    for (const QLabel* label : labels)
        all.append(label->text());
    return all;
}

QStringList tags(const AutConditionView& view, const QString& group)
{
    auto* wrap = view.findChild<QWidget*>(group);
    // A missing group and a group without tags both give an empty list, so the rows cannot tell
    // the two apart.
    return wrap ? texts(wrap->findChildren<QLabel*>(QStringLiteral("tag"))) : QStringList();
}

}  // namespace

// The tests reach into the view by object name. Renaming a part in the view makes findChild return
// null here, so the names have to change together.
class ConditionViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
        // One test switches to Russian, and a failed check there returns before it switches back.
        // Setting English before each test keeps that from reaching the next one.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void blankConditionAppliesToAll_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("empty") << "";
        // A condition of white space only is treated like an empty one, without an SQL section to
        // open.
        QTest::newRow("blank") << " \n\t ";
    }

    void blankConditionAppliesToAll()
    {
        QFETCH(QString, sql);
        AutConditionView view(sql);
        auto* all = view.findChild<QLabel*>(QStringLiteral("conditionAll"));
        QVERIFY(all);
        QCOMPARE(all->text(), QStringLiteral("Applies to all active contacts — no extra condition."));
        QVERIFY(!view.sqlSection());
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("conditionHeadline")));
    }

    void sectionsOfACondition_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<bool>("appointment");
        QTest::addColumn<QStringList>("customTags");
        QTest::addColumn<QStringList>("sourceTags");

        // Without checks the headline is a full sentence ending in a period; with checks it ends
        // in a colon and introduces the list.
        QTest::newRow("no checks") << "c.is_active = 1 AND c.contact_type = 'lead'" << "Matches active leads." << QStringList()
                                   << false << QStringList() << QStringList();
        QTest::newRow("checks, fields and sources")
            << "c.contact_type = 'customer' AND CAST(c.custom_fields->>'$.score' AS DECIMAL) > 5 AND "
               "c.id IN (SELECT contact_id FROM customers_interactions_orders o WHERE o.status = 'paid')"
            << "Matches customers with the following checks:"
            << QStringList{QStringLiteral("Field \"score\" is > 5"), QStringLiteral("Has an order with status \"paid\"")}
            << false << QStringList{QStringLiteral("score")} << QStringList{QStringLiteral("Orders")};
        // vip is a custom field too, but its tag is gone as well: the note stands in for the whole
        // group, not just for appointment_date.
        QTest::newRow("the appointment note replaces the field tags")
            << "JSON_EXTRACT(c.custom_fields, '$.appointment_date') = CURDATE() AND c.custom_fields->>'$.vip' = '1'"
            << "Matches contacts with the following checks:" << QStringList{QStringLiteral("The date is today")} << true
            << QStringList() << QStringList();
    }

    void sectionsOfACondition()
    {
        QFETCH(QString, sql);
        QFETCH(QString, headline);
        QFETCH(QStringList, checks);
        QFETCH(bool, appointment);
        QFETCH(QStringList, customTags);
        QFETCH(QStringList, sourceTags);
        AutConditionView view(sql);
        auto* head = view.findChild<QLabel*>(QStringLiteral("conditionHeadline"));
        QVERIFY(head);
        QCOMPARE(head->text(), headline);
        QCOMPARE(texts(view.findChildren<QLabel*>(QStringLiteral("conditionCheck"))), checks);
        // Tested in both directions, so a note that appears without an appointment fails just like
        // one that is missing.
        QCOMPARE(view.findChild<QWidget*>(QStringLiteral("conditionAppointment")) != nullptr, appointment);
        QCOMPARE(tags(view, QStringLiteral("conditionCustomFields")), customTags);
        QCOMPARE(tags(view, QStringLiteral("conditionSources")), sourceTags);
        // QLabel guesses the format by default and would render markup found in a condition.
        // Labels without text show nothing and are passed over.
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void sqlSectionFoldsAndShowsTheStoredText()
    {
        auto window = test::makeWindow();
        // The tags inside the literal would disappear into bold type if the label treated the
        // stored text as rich text.
        const QString sql = QStringLiteral("C.Is_Active = 1 AND c.notes = '<b>not bold</b>'");
        // The window is the parent and deletes the view. It also has to be shown, since
        // isVisible() is true only when all ancestors are visible.
        auto* view = new AutConditionView(sql, false, window.get());
        view->resize(600, 400);
        view->show();
        ExpandableCard* section = view->sqlSection();
        QVERIFY(section);
        QVERIFY(!section->isExpanded());
        auto* text = view->findChild<QLabel*>(QStringLiteral("conditionSqlText"));
        QVERIFY(text);
        QVERIFY(!text->isVisible());

        auto* header = section->findChild<QWidget*>(QStringLiteral("expandableHeader"));
        header->setFocus();
        // Sent to the header itself, so the section must open from the keyboard without a mouse
        // click.
        QTest::keyClick(header, Qt::Key_Space);
        QVERIFY(section->isExpanded());
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), sql);
        // text() returns the string that was set whatever the format, so the comparison above
        // cannot show that the tags are displayed literally.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QVERIFY(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(text->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QCOMPARE(text->font().pointSizeF(), 11.5);

        // A language change rebuilds the view in the new language and keeps the section open.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        // Looked up again because the rebuild may have replaced the children; section and text
        // from above must not be used after the language change.
        auto* head = view->findChild<QLabel*>(QStringLiteral("conditionHeadline"));
        QVERIFY(head && !head->text().startsWith(QStringLiteral("Matches")));
        QVERIFY(view->sqlSection()->isExpanded());
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));

        // The second argument selects the compact form, with SQL text one point smaller. The label
        // exists while the section is closed and the view has not been shown.
        AutConditionView compact(sql, true);
        QCOMPARE(compact.findChild<QLabel*>(QStringLiteral("conditionSqlText"))->font().pointSizeF(), 10.5);
    }

    void newConditionRebuilds()
    {
        // Braces are needed: with round brackets the line would declare a function taking a
        // function that returns QString.
        AutConditionView view{QString()};
        QVERIFY(!view.sqlSection());
        view.setConditionSql(QStringLiteral("c.contact_type = 'lead'"));
        // Checked right after the setter with no event loop in between, so the rebuild has to
        // finish inside setConditionSql.
        QVERIFY(view.sqlSection());
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("conditionHeadline"))->text(), QStringLiteral("Matches leads."));
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates when Qt Widgets is in use; the guiless
// variant of the other two tests would not do.
QTEST_MAIN(ConditionViewTest)
#include "test_condition_view.moc"
