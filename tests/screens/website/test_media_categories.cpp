// The media categories page: cards read "category_name" then "name", colours fall back to the
// accent, counts to 0; the form's starting values and body (saved under "name"), a blank name
// refused without a request, a refused save keeping the input, an edit sent to the record, delete,
// and a user without rights seeing no buttons.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "screen_window.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "screens/website/media_categories_screen.h"
#include "screens/website/media_categories_state.h"
#include "screens/website/media_category_form.h"
#include "theme/theme.h"
#include "widgets/editors/color_picker_field.h"
#include "widgets/editors/color_swatch_row.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here, so a
// typo in a data row shows up as a fallback value and not as a parse error.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// The card of category `id` among those built.
QWidget* cardOf(MediaCategoriesScreen* page, qint64 id)
{
    // Cards share one object name, so the lookup tells them apart by the dynamic property
    // "categoryId", compared as a 64-bit number.
    for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("categoryCard"))) {
        if (card->property("categoryId").toLongLong() == id)
            return card;
    }
    // Null is an expected answer too: the delete test uses it to show that the card of category 5
    // has gone.
    return nullptr;
}

}  // namespace

// One server process serves the whole class. The form and column tests need no page; the others
// put a real page in m_window, act on its widgets and then compare both what is on screen and what
// the server logged.
class MediaCategoriesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Kept as a member, not a local, so that cleanup() destroys the window even when a failed
    // QVERIFY leaves the test early.
    std::unique_ptr<QWidget> m_window;

    // Signs in with the given account, resets the media data and shows the page. Returns null when
    // the reset fails or loading lasts over five seconds; QVERIFY cannot be used here because its
    // bare return does not fit a function with a result, so callers check the pointer first.
    MediaCategoriesScreen* openPage(const QString& email = test::kDemoEmail, const QString& password = test::kDemoPassword)
    {
        if (!test::resetInEnglish(m_server, email, password))
            return nullptr;
        test::controlOk(m_server, QStringLiteral("media-reset"));
        // The log is emptied before the page is shown, so tests that count POST, PUT or DELETE
        // requests see only what their own clicks caused.
        test::controlOk(m_server, QStringLiteral("clear-requests"));
        auto* page = test::showInWindow<MediaCategoriesScreen>(m_window, QSize(1400, 800));
        // This waits for loading to end, which is not the same as success, so the tests still
        // check the number of cards.
        if (!QTest::qWaitFor([page] { return !page->state()->loading(); }, 5000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions of the class, so the server's own error
    // text is put into the message.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }
    void cleanup() { m_window.reset(); }

    void formValues_data()
    {
        QTest::addColumn<QByteArray>("category");  // "" = a new one
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("color");
        // A new category starts with an empty name and the default colour, the same colour that
        // stands in for a missing one in the "name fallback" row.
        QTest::newRow("new") << QByteArray() << "" << "#6366f1";
        // Both name keys are present, so this row fails if "name" is read first. The colour keeps
        // its capitals as written.
        QTest::newRow("category_name first") << QByteArray("{\"category_name\":\"Team\",\"name\":\"x\",\"color\":\"#22C55E\"}")
                                             << "Team" << "#22C55E";
        QTest::newRow("name fallback, no colour") << QByteArray("{\"name\":\"Documents\"}") << "Documents" << "#6366f1";
        // The form shows the user the text "blue" unchanged, whereas the card of such a category
        // is painted in the accent colour.
        QTest::newRow("invalid colour kept as text") << QByteArray("{\"category_name\":\"Archive\",\"color\":\"blue\"}")
                                                     << "Archive" << "blue";
    }
    void formValues()
    {
        QFETCH(QByteArray, category);
        QFETCH(QString, name);
        QFETCH(QString, color);
        // An empty byte array becomes nullopt, meaning no record at all; passing it through
        // object() would give an existing but empty record instead.
        const MediaCategoryForm form =
            MediaCategoryForm::read(category.isEmpty() ? std::nullopt : std::optional(object(category)));
        QCOMPARE(form.name, name);
        QCOMPARE(form.color, color);
    }

    void formBody()
    {
        MediaCategoryForm form;
        // A form without a name yields no body, which is how the form reports that there is
        // nothing to send.
        QVERIFY(!form.body());
        form.name = QStringLiteral("   ");
        QVERIFY(!form.body());
        // The name and the description carry outer spaces to show that body() trims both, while
        // the form's own fields are left as typed text.
        form.name = QStringLiteral("  Logos ");
        form.description = QStringLiteral(" brand marks ");
        // Whole objects are compared, so an extra key fails as well. The inner parentheses keep
        // the preprocessor from splitting the braces at their commas.
        QCOMPARE(*form.body(), (QJsonObject{{"name", "Logos"}, {"description", "brand marks"}, {"color", "#6366f1"}}));
        // The default colour is not one of the palette's entries; case is ignored so that
        // "#6366F1" would count as a match.
        QVERIFY(!mediaCategoryPalette().contains(MediaCategoryForm::kDefaultColor, Qt::CaseInsensitive));
    }

    void cardsShowNamesColoursAndCounts()
    {
        MediaCategoriesScreen* page = openPage();
        QVERIFY(page);
        QCOMPARE(page->cards()->count(), 5);
        // The window is 1400 wide, enough for four columns, which columns() shows to be the count
        // at 3000 as well.
        QCOMPARE(page->cards()->columnCount(), 4);
        // A missing card gives an empty string, so the comparison fails with a readable message
        // and no null pointer is followed.
        const auto name = [page](qint64 id) {
            QWidget* card = cardOf(page, id);
            return card ? card->findChild<QLabel*>(QStringLiteral("categoryName"))->text() : QString();
        };
        // The colour is read from a property of the swatch, so the test does not depend on
        // rendered pixels.
        const auto colour = [page](qint64 id) {
            QWidget* card = cardOf(page, id);
            return card ? card->findChild<QWidget*>(QStringLiteral("categoryColor"))->property("colour").toString() : QString();
        };
        QCOMPARE(name(1), QStringLiteral("Products"));
        QCOMPARE(name(3), QStringLiteral("Documents"));  // only "name"
        QCOMPARE(colour(1), QStringLiteral("#3b82f6"));
        QCOMPARE(colour(4), T::accent().name());  // none
        QCOMPARE(colour(5), T::accent().name());  // "blue"
        QCOMPARE(cardOf(page, 3)->findChild<QLabel*>(QStringLiteral("categoryCount"))->text(), QStringLiteral("2"));
        QVERIFY(cardOf(page, 1)->findChild<QToolButton*>(QStringLiteral("editCategory")));
        QVERIFY(cardOf(page, 1)->findChild<QToolButton*>(QStringLiteral("deleteCategory")));
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300 << 1;
        QTest::newRow("639") << 639 << 1;
        // 639 and 640 sit on the two sides of the step from one column to two, so an off-by-one
        // comparison fails one of them.
        QTest::newRow("640") << 640 << 2;
        QTest::newRow("wide") << 1300 << 4;
        QTest::newRow("very wide") << 3000 << 4;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(MediaCategoriesScreen::columnsFor(width), columns);
    }

    void blankNameIsRefusedThenSaved()
    {
        MediaCategoriesScreen* page = openPage();
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("addCategory")), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* name = test::inDialog<QLineEdit>(m_window.get(), "categoryName");
        QVERIFY(name);
        TRY_FOCUS(name);
        // Spaces, not an empty field, so the refusal has to come from the trimmed name.
        QTest::keyClicks(name, QStringLiteral("   "));
        auto* save = test::inDialog<BusyButton>(m_window.get(), "save");
        QTest::mouseClick(save, Qt::LeftButton);
        auto* error = test::inDialog<QLabel>(m_window.get(), "error");
        QTRY_COMPARE(error->text(), i18n::tr(QStringLiteral("validate.required")));
        // Checked after the error has appeared, when the click has been dealt with; an earlier
        // check could pass merely because nothing had happened yet.
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/media/categories")).isEmpty());

        name->clear();
        // The outer spaces must survive in the field after a refusal but be gone from the body
        // that is sent.
        QTest::keyClicks(name, QStringLiteral(" Logos "));
        auto* picker = test::inDialog<ColorPickerField>(m_window.get(), "categoryColor");
        picker->hexEdit()->clear();
        // Typed in small letters and without the hash sign; the body below carries it as
        // "#EC4899".
        QTest::keyClicks(picker->hexEdit(), QStringLiteral("ec4899"));
        // A refusal keeps the dialog and everything typed.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/media/categories"),
                          {{"success", false}, {"error", "Name is taken"}}, 409);
        // This save meets the planted 409. The next click sends the same input again and is
        // accepted.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(error->text(), QStringLiteral("Name is taken"));
        QCOMPARE(name->text(), QStringLiteral(" Logos "));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/media/categories"));
        // Two requests, the refused one and the accepted one; the blank attempt added none.
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.last().value("body").toObject(),
                 (QJsonObject{{"name", "Logos"}, {"description", ""}, {"color", "#EC4899"}}));
        // Five categories after the reset plus the new one; the page gains the card without being
        // reopened.
        QTRY_COMPARE(page->cards()->count(), 6);
    }

    void editSendsToTheRecordAndDeleteRemoves()
    {
        MediaCategoriesScreen* page = openPage();
        QVERIFY(page);
        // Category 3 has its name only under "name", so opening it also tests the fallback in the
        // form.
        QTest::mouseClick(cardOf(page, 3)->findChild<QToolButton*>(QStringLiteral("editCategory")), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        auto* name = test::inDialog<QLineEdit>(m_window.get(), "categoryName");
        QCOMPARE(name->text(), QStringLiteral("Documents"));
        QTest::mouseClick(test::inDialog<BusyButton>(m_window.get(), "save"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/media/categories/3"));
        QCOMPARE(puts.size(), 1);
        // Nothing was changed in the dialog, so this body shows what an untouched save writes
        // back: the name under "name" and a description present as an empty string.
        QCOMPARE(puts.first().value("body").toObject(),
                 (QJsonObject{{"name", "Documents"}, {"description", ""}, {"color", "#F59E0B"}}));

        // The card is looked up at the moment of the click, not kept from before the save, because
        // a list may rebuild its cards when its data changes.
        QTest::mouseClick(cardOf(page, 5)->findChild<QToolButton*>(QStringLiteral("deleteCategory")), Qt::LeftButton);
        QVERIFY(test::awaitDialog(m_window.get()));
        // The button is found by its English label, which works because openPage() resets the app
        // in English.
        QPushButton* confirm = test::dialogButton(m_window.get(), QStringLiteral("Delete"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Waiting for the count to fall from 5 to 4 lets the request finish before the log is
        // read.
        QTRY_COMPARE(page->cards()->count(), 4);
        QCOMPARE(test::sent(m_server, QStringLiteral("DELETE"), QStringLiteral("/media/categories/5")).size(), 1);
        QVERIFY(!cardOf(page, 5));
    }

    void withoutRightsNoButtons()
    {
        MediaCategoriesScreen* page = openPage(QStringLiteral("mediaviewer@orvo.example"), QStringLiteral("mediaviewer1234"));
        QVERIFY(page);
        QCOMPARE(page->cards()->count(), 5);
        // The add button exists but is hidden, whereas the edit and delete buttons are not created
        // at all, hence the two kinds of check.
        QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("addCategory"))->isVisible());
        QVERIFY(page->findChildren<QToolButton*>(QStringLiteral("editCategory")).isEmpty());
        QVERIFY(page->findChildren<QToolButton*>(QStringLiteral("deleteCategory")).isEmpty());
    }

    void failedLoadShowsRetry()
    {
        QVERIFY(test::resetInEnglish(m_server));
        // The failure is planted before the page is shown, because the page's first load has to
        // meet it; this is why openPage() is not used.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/media/categories"), {{"success", false}, {"error", "Down for repairs"}}, 500);
        auto* page = test::showInWindow<MediaCategoriesScreen>(m_window, QSize(800, 600));
        QTRY_COMPARE(page->state()->error().value_or(QString()), QStringLiteral("Down for repairs"));
        auto* retry = page->findChild<QPushButton*>(QStringLiteral("retryButton"));
        QVERIFY(retry && retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        // The planted failure answered the first load only, so the retry gets the usual five
        // categories.
        QTRY_COMPARE(page->cards()->count(), 5);
    }
};

// The moc output is included after the class because Q_OBJECT stands in a source file; without it
// the class's meta-object code would be missing at link time.
QTEST_MAIN(MediaCategoriesTest)
#include "test_media_categories.moc"
