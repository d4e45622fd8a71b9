// The reference-list pages against the stand-in: what each user is offered, the form dialogs
// (sent from inside, kept open on a refusal or a blank name), the status colour chooser, the
// category parent choices and delete question, and the tag cards.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/catalogue/contact_statuses_screen.h"
#include "screens/catalogue/lead_sources_screen.h"
#include "screens/catalogue/product_categories_screen.h"
#include "screens/catalogue/product_tags_screen.h"
#include "screens/catalogue/reference_list_state.h"
#include "screens/catalogue/reference_list_view.h"
#include "screens/catalogue/status_color_bar.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table.h"
#include "widgets/editors/color_picker_field.h"
#include "widgets/editors/color_swatch_row.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {
const QString kStatusesAll = QStringLiteral("/api/v1/contacts/statuses/all");
const QString kSourcesAll = QStringLiteral("/api/v1/contacts/lead-sources/all");
const QString kCategories = QStringLiteral("/api/v1/products/categories");

// The texts come in the order of the entries, so the first one is the entry at index 0.
QStringList comboTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}
}  // namespace

// A test signs in, opens one screen in its own window, works its controls and then compares the
// screen with the requests the server logged. The server lives as long as the class; the window is
// made anew for each test.
class ReferenceListsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the screen and, as the screen's parent, deletes it with itself. It is declared after
    // the server, so it is also destroyed before it.
    std::unique_ptr<QWidget> m_window;

    // Shows the screen in a fresh window and returns once its first load has ended. The result of
    // the wait is dropped: after 5 seconds the test goes on and fails at its own checks. The
    // default width shows the table; the screen stays owned by the window.
    template <typename Screen>
    Screen* open(int width = 1300)
    {
        m_window = test::makeWindow({width, 800});
        auto* screen = new Screen(m_window.get());
        auto* column = new QVBoxLayout(m_window.get());
        column->addWidget(screen);
        m_window->show();
        // Keyboard focus is given only inside the active window, and the tests type into fields.
        QApplication::setActiveWindow(m_window.get());
        // The wait below asks for started() as well, because a list that has not begun is not
        // loading either.
        EntityListState* list = screen->state()->list();
        (void)QTest::qWaitFor([list] { return list->started() && !list->loading(); }, 5000);
        return screen;
    }

    // Gives the upper layer when two are open, and null when none is, which is how the tests see
    // that a dialog has closed.
    ModalLayer* dialog() { return ModalLayer::topmost(m_window.get()); }

    template <typename W>
    W* inDialog(const char* name)
    {
        return test::inDialog<W>(m_window.get(), name);
    }

    // Everything logged except GET requests, in the order of the log. Calling last() on an empty
    // list is not allowed, so tests first wait for an effect of the write, such as the dialog
    // closing or a message showing.
    QList<QJsonObject> writes()
    {
        QList<QJsonObject> out;
        for (const QJsonObject& r : test::requestLog(m_server)) {
            if (r.value(QStringLiteral("method")).toString() != QLatin1String("GET"))
                out.append(r);
        }
        return out;
    }

    // A bar that is not showing gives an empty text, so a test can poll for the message from
    // before it appears.
    QString snackText() const
    {
        SnackBarHost* host = SnackBarHost::of(m_window.get());
        return host->isShowing() ? host->text() : QString();
    }

    // The icons of the row actions of the table's first row.
    static QStringList actionIcons(EntityListView* view)
    {
        // The actions sit in the last column, whichever number that is for the screen. The table
        // needs at least one row.
        JsonRowsModel* model = view->table()->model();
        QStringList icons;
        for (const CellAction& action : model->cell(0, int(model->columns().size()) - 1).actions)
            icons.append(action.icon);
        return icons;
    }

private Q_SLOTS:
    // Runs once. If it fails, Qt Test skips the tests, and the server's own error text is printed.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // Puts the server's lists back, so fixed counts such as 8 statuses hold even after a test
        // that added or deleted rows. It follows the sign-in, and a test that signs in again
        // repeats both steps.
        test::controlOk(m_server, QStringLiteral("reference-reset"));
    }
    // The window goes before the next init() resets the app and signs in, so no screen of the last
    // test is left during that.
    void cleanup() { m_window.reset(); }

    void statusesAreListedWholeWithTheirCells()
    {
        auto* screen = open<ContactStatusesScreen>();
        const QList<QJsonObject> requests = test::requestsTo(m_server, kStatusesAll);
        QCOMPARE(requests.size(), 1);
        // One request without any parameters brings the whole list; no page or filter is asked
        // for.
        QVERIFY(requests.first().value(QStringLiteral("query")).toObject().isEmpty());
        const QList<QJsonObject>& rows = screen->state()->list()->rows();
        QCOMPARE(rows.size(), 8);
        JsonRowsModel* model = screen->page()->listView()->table()->model();
        QCOMPARE(model->columns().size(), 6);
        QCOMPARE(model->columns().first().width, std::optional<int>(70));
        // Without a type (and with a type outside the three) a status reads "Lead & Customer".
        const int onHold = int(rows.indexOf(test::rowWithId(rows, 6)));
        // The position is found by comparing whole rows and is then used as the model's row
        // number, which works because the model shows the rows in the list's order.
        const int partner = int(rows.indexOf(test::rowWithId(rows, 8)));
        QCOMPARE(model->cell(onHold, 2).text, i18n::tr(QStringLiteral("status.typeBoth")));
        QCOMPARE(model->cell(partner, 2).text, i18n::tr(QStringLiteral("status.typeBoth")));
        QCOMPARE(model->cell(0, 3).icon, QStringLiteral("check"));
        QCOMPARE(model->cell(1, 3).text, QStringLiteral("—"));
        // The sort order is shown as plain text in the fifth column, counted from 0 as 4.
        QCOMPARE(model->cell(onHold, 4).text, QStringLiteral("6"));
    }

    void whatEachUserIsOffered_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("actions");
        const QStringList both{"edit", "delete_outline"};
        // Both screens follow the same rules, so two screens and three users make six rows.
        for (const char* screen : {"statuses", "sources"}) {
            const QString s = QString::fromLatin1(screen);
            QTest::addRow("%s, every right", screen) << s << "demo" << true << both;
            QTest::addRow("%s, view only", screen) << s << "refview" << false << QStringList();
            // The right to edit brings neither the add button nor the delete action.
            QTest::addRow("%s, edit without delete", screen) << s << "refedit" << false << QStringList{"edit"};
        }
    }

    void whatEachUserIsOffered()
    {
        QFETCH(QString, screen);
        QFETCH(QString, email);
        QFETCH(bool, add);
        QFETCH(QStringList, actions);
        // init() has already signed in the usual user; this replaces it with the one of the row.
        // It has to happen before the screen opens, since the buttons are checked as they stand
        // after that.
        QVERIFY(test::resetAndSignIn(m_server, email + QStringLiteral("@orvo.example"), email + QStringLiteral("1234")));
        test::controlOk(m_server, QStringLiteral("reference-reset"));
        // The two branches create different classes, so both are cast to the common base that the
        // conditional expression needs.
        QWidget* page = screen == u"statuses" ? static_cast<QWidget*>(open<ContactStatusesScreen>())
                                              : static_cast<QWidget*>(open<LeadSourcesScreen>());
        auto* view = page->findChild<EntityListView*>();
        // actionIcons() reads row 0, so an empty list has to stop the test first.
        QVERIFY(!view->state()->rows().isEmpty());
        QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("refAdd")) != nullptr, add);
        QCOMPARE(actionIcons(view), actions);
        // The narrow entries offer the same buttons.
        m_window->resize(600, 800);
        // The change to narrow entries needs the event loop to run, so it is polled for.
        QTRY_VERIFY(!page->findChildren<QWidget*>(QStringLiteral("refEntry")).isEmpty());
        // One such button in any entry counts as offered, and none may exist where the action is
        // missing.
        QCOMPARE(!page->findChildren<QToolButton*>(QStringLiteral("refEdit")).isEmpty(), actions.contains(QStringLiteral("edit")));
        QCOMPARE(!page->findChildren<QToolButton*>(QStringLiteral("refDelete")).isEmpty(),
                 actions.contains(QStringLiteral("delete_outline")));
        // Opening and resizing the page must not have changed anything on the server.
        QVERIFY(writes().isEmpty());
    }

    void newStatusWithAChosenColour()
    {
        auto* screen = open<ContactStatusesScreen>();
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("refAdd")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        TRY_FOCUS(inDialog<QLineEdit>("statusName"));
        QCOMPARE(inDialog<QComboBox>("statusType")->currentData().toString(), QStringLiteral("both"));
        QCOMPARE(inDialog<QLineEdit>("statusSort")->text(), QStringLiteral("0"));
        QVERIFY(!inDialog<QCheckBox>("statusDefault")->isChecked());
        auto* bar = inDialog<StatusColorBar>("statusColorBar");
        QCOMPARE(bar->color(), QStringLiteral("#6B7280"));
        // Kept to tell the form from the colour chooser that opens above it, as dialog() gives
        // only the upper one.
        QWidget* form = dialog();
        QTest::keyClicks(inDialog<QLineEdit>("statusName"), QStringLiteral("  Won "));
        // The field starts with "0"; without clearing it the typed text would be added to that
        // digit.
        inDialog<QLineEdit>("statusSort")->clear();
        QTest::keyClicks(inDialog<QLineEdit>("statusSort"), QStringLiteral(" -4 "));

        // The chooser: a lower-case text is taken as typed; a cleared one keeps the colour.
        QTest::mouseClick(bar, Qt::LeftButton);
        QTRY_VERIFY(dialog() != form);
        auto* text = inDialog<QLineEdit>("statusColorText");
        QCOMPARE(text->text(), QStringLiteral("#6B7280"));
        text->clear();
        QTest::keyClicks(text, QStringLiteral("#ef4444"));
        QTest::mouseClick(inDialog<QPushButton>("statusColorSave"), Qt::LeftButton);
        // The colour reaches the bar only after the chooser has handed it over, so it is polled
        // for.
        QTRY_COMPARE(bar->color(), QStringLiteral("#ef4444"));
        QTest::mouseClick(bar, Qt::LeftButton);
        QTRY_VERIFY(dialog() != form);
        inDialog<QLineEdit>("statusColorText")->clear();
        QTest::mouseClick(inDialog<QPushButton>("statusColorSave"), Qt::LeftButton);
        // The wait for the form to be on top again comes first. The bar shows the old colour from
        // the start, so comparing it before the chooser has closed would prove nothing.
        QTRY_COMPARE(dialog(), form);
        QCOMPARE(bar->color(), QStringLiteral("#ef4444"));

        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        // The row count moves from 8 to 9 only when the list has loaded again after the save.
        QTRY_COMPARE(screen->state()->list()->rows().size(), 9);
        const QJsonObject sent = writes().last();
        QCOMPARE(sent.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        QCOMPARE(sent.value(QStringLiteral("path")).toString(), QStringLiteral("/api/v1/contacts/statuses"));
        // The whole body is compared: the name lost its blanks, " -4 " became the number -4, and
        // the colour kept its lower case.
        QCOMPARE(sent.value(QStringLiteral("body")).toObject(),
                 (QJsonObject{{"status_name", "Won"}, {"status_type", "both"}, {"color", "#ef4444"}, {"sort_order", -4}, {"is_default", false}}));
    }

    void refusedSaveKeepsTheDialogAndTheInput()
    {
        auto* screen = open<ContactStatusesScreen>();
        // The form is started without waiting for it to finish, because the test has to work the
        // dialog while it is open.
        spawn(screen->form(test::rowWithId(screen->state()->list()->rows(), 2)));
        QTRY_VERIFY(dialog());
        // The refusal is set up before Save is pressed. It answers one request only, which is why
        // the second press further down succeeds. The path is given without the prefix that the
        // log shows.
        test::plantAnswer(m_server, QStringLiteral("/contacts/statuses/2"),
                          QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Name is taken")}}, 409);
        auto* name = inDialog<QLineEdit>("statusName");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Called back"));
        auto* type = inDialog<QComboBox>("statusType");
        type->setCurrentIndex(type->findData(QStringLiteral("customer")));
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test sends it by hand.
        Q_EMIT type->activated(type->currentIndex());
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_COMPARE(snackText(), QStringLiteral("Name is taken"));
        QVERIFY(dialog());
        QCOMPARE(inDialog<QLineEdit>("statusName")->text(), QStringLiteral("Called back"));
        QCOMPARE(inDialog<QComboBox>("statusType")->currentData().toString(), QStringLiteral("customer"));
        // Save has to be usable again after a refusal, or the second try could not be made.
        QVERIFY(inDialog<QPushButton>("refSave")->isEnabled());
        // A second try that the server takes closes it.
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QTRY_COMPARE(test::rowWithId(screen->state()->list()->rows(), 2).value(QStringLiteral("status_name")).toString(),
                     QStringLiteral("Called back"));
        // Editing an existing row sends PUT, where adding one sends POST.
        QCOMPARE(writes().last().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
    }

    void blankNamesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("status") << "statuses";
        QTest::newRow("lead source") << "sources";
    }

    // The form is opened without a row, so the name starts empty and holds only the three typed
    // blanks.
    void blankNamesKeepTheDialogOpen()
    {
        QFETCH(QString, screen);
        if (screen == u"statuses")
            spawn(open<ContactStatusesScreen>()->form(std::nullopt));
        else
            spawn(open<LeadSourcesScreen>()->form(std::nullopt));
        QTRY_VERIFY(dialog());
        const char* nameField = screen == u"statuses" ? "statusName" : "sourceName";
        QTest::keyClicks(inDialog<QLineEdit>(nameField), QStringLiteral("   "));
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        // Enter in the name presses Save too; neither sends.
        QTest::keyClick(inDialog<QLineEdit>(nameField), Qt::Key_Return);
        // A request after the clicks marks the end of what they could have sent.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
        // The ping being last shows that neither Save nor Enter has sent anything after it, and
        // that the log is far enough along for writes() to be trusted below.
        QCOMPARE(test::requestLog(m_server).last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/v1/app/ping"));
        QVERIFY(dialog());
        QVERIFY(writes().isEmpty());
        // Blanks are trimmed for the check only; the field itself keeps what was typed.
        QCOMPARE(inDialog<QLineEdit>(nameField)->text(), QStringLiteral("   "));
    }

    void leadSourceEditSendsTheTrimmedFields()
    {
        auto* screen = open<LeadSourcesScreen>();
        spawn(screen->form(test::rowWithId(screen->state()->list()->rows(), 1)));
        QTRY_VERIFY(dialog());
        QCOMPARE(inDialog<QLineEdit>("sourceName")->text(), QStringLiteral("Website"));
        inDialog<QPlainTextEdit>("sourceDescription")->clear();
        // The text is added to the name already there: "Website" and " form " give "Website form
        // ", and only the blank at the end is trimmed away.
        QTest::keyClicks(inDialog<QLineEdit>("sourceName"), QStringLiteral(" form "));
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QCOMPARE(writes().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/v1/contacts/lead-sources/1"));
        // The id travels in the path and not in the body, and the cleared description is sent as
        // an empty text.
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject(),
                 (QJsonObject{{"source_name", "Website form"}, {"description", ""}}));
        QTRY_COMPARE(test::rowWithId(screen->state()->list()->rows(), 1).value(QStringLiteral("source_name")).toString(),
                     QStringLiteral("Website form"));
        QVERIFY(test::requestsTo(m_server, kSourcesAll).size() >= 1);
    }

    void deleteAsksThenReloads()
    {
        auto* screen = open<LeadSourcesScreen>();
        // The question is started without waiting, since it ends only when a button is pressed.
        spawn(screen->page()->confirmDelete(test::rowWithId(screen->state()->list()->rows(), 6)));
        QTRY_VERIFY(dialog());
        // The button is found by its translated label, so the lookup follows the current language.
        QPushButton* confirm = test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.delete")));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Six sources become five once the list has loaded again, which also means the DELETE is
        // in the log by then.
        QTRY_COMPARE(screen->state()->list()->rows().size(), 5);
        QCOMPARE(writes().last().value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
        QCOMPARE(writes().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/v1/contacts/lead-sources/6"));
    }

    void refusedDeleteShowsTheServersText()
    {
        auto* screen = open<ContactStatusesScreen>();
        // Planted before the question is confirmed, so the DELETE meets the refusal.
        test::plantAnswer(m_server, QStringLiteral("/contacts/statuses/1"),
                          QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Status in use")}}, 409);
        spawn(screen->page()->confirmDelete(test::rowWithId(screen->state()->list()->rows(), 1)));
        QTRY_VERIFY(dialog());
        QTest::mouseClick(test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.delete"))), Qt::LeftButton);
        QTRY_COMPARE(snackText(), QStringLiteral("Status in use"));
        // The refused row is still there: all 8 statuses remain.
        QCOMPARE(screen->state()->list()->rows().size(), 8);
    }
    void categoryParentChoicesComeFromTheLastLoad()
    {
        auto* screen = open<ProductCategoriesScreen>();
        // open() waits for the list of shown rows only. The rows for the parent choice come with a
        // request of their own, so they are waited for separately.
        QTRY_COMPARE(screen->state()->allRows().size(), 10);
        // One request for the rows shown, one for the parent choice.
        QCOMPARE(test::requestsTo(m_server, kCategories).size(), 2);
        spawn(screen->form(test::rowWithId(screen->state()->list()->rows(), 7)));
        QTRY_VERIFY(dialog());
        auto* parent = inDialog<QComboBox>("catParent");
        const QStringList offered = comboTexts(parent);
        QCOMPARE(offered.first(), i18n::tr(QStringLiteral("common.none")));
        QVERIFY(offered.contains(QStringLiteral("Coffee")));
        QVERIFY(offered.contains(QStringLiteral("Herbal blends")));
        // Category 7 is Beans itself, and the other two are below it; offering one of them as the
        // parent would close a loop.
        for (const char* below : {"Beans", "Single origin", "Ethiopia"})
            QVERIFY2(!offered.contains(QString::fromLatin1(below)), below);
        QCOMPARE(parent->currentText(), QStringLiteral("Coffee"));
        // Clearing the parent sends null.
        parent->setCurrentIndex(0);
        // The index set in code does not count as a user's choice until this signal is sent.
        Q_EMIT parent->activated(0);
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        const QJsonObject body = writes().last().value(QStringLiteral("body")).toObject();
        // The key has to be there with null, which takes the parent away; a body without the key
        // would say nothing about the parent.
        QVERIFY(body.contains(QStringLiteral("parent_id")) && body.value(QStringLiteral("parent_id")).isNull());
        QCOMPARE(body.value(QStringLiteral("is_active")), QJsonValue(true));
    }

    void storedParentNotOfferedIsSentAndARefusalKeepsTheForm()
    {
        auto* screen = open<ProductCategoriesScreen>();
        QTRY_COMPARE(screen->state()->allRows().size(), 10);
        // A changed copy: the list and the server keep the real row, and only the form sees the
        // parent 404.
        QJsonObject orphan = test::rowWithId(screen->state()->list()->rows(), 3);
        orphan.insert(QStringLiteral("parent_id"), 404);
        spawn(screen->form(orphan));
        QTRY_VERIFY(dialog());
        // No entry matches 404, so the box stands on "none". The form must still send 404, because
        // the user has not chosen anything.
        QCOMPARE(inDialog<QComboBox>("catParent")->currentIndex(), 0);
        inDialog<QLineEdit>("catSort")->setText(QString());
        // The sort field holds "12b", which is not a whole number and goes out as 0, not 12.
        QTest::keyClicks(inDialog<QLineEdit>("catSort"), QStringLiteral("12b"));
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        // The server answers that the parent is unknown, which shows that 404 really reached it.
        QTRY_COMPARE(snackText(), QStringLiteral("Parent category not found"));
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject().value(QStringLiteral("parent_id")), QJsonValue(404));
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject().value(QStringLiteral("sort_order")), QJsonValue(0));
        QVERIFY(dialog());
        // After the refusal the field still shows the typed text and not the 0 that was sent for
        // it.
        QCOMPARE(inDialog<QLineEdit>("catSort")->text(), QStringLiteral("12b"));
    }

    void categoryDeleteQuestionCountsProducts()
    {
        auto* screen = open<ProductCategoriesScreen>();
        const QList<QJsonObject>& rows = screen->state()->list()->rows();
        // A category without products is asked about by its name alone; one with products gets the
        // full sentence with the count.
        QCOMPARE(screen->page()->deleteMessage(test::rowWithId(rows, 7)), QStringLiteral("Beans"));
        const QString many = screen->page()->deleteMessage(test::rowWithId(rows, 1));
        QVERIFY2(many.startsWith(QStringLiteral("This category has 3 products.")), qPrintable(many));
    }

    // The screen is built here and not with open(), because the cards have to be read before the
    // first load has ended.
    void tagCardsFollowTheLastLoad()
    {
        m_window = test::makeWindow({1300, 800});
        auto* screen = new ProductTagsScreen(m_window.get());
        QCOMPARE(screen->cards()->cards().at(0).value, QStringLiteral("0"));
        QCOMPARE(screen->cards()->cards().at(1).value, QStringLiteral("0"));
        auto* column = new QVBoxLayout(m_window.get());
        column->addWidget(screen);
        m_window->show();
        QTRY_COMPARE(screen->cards()->cards().at(0).value, QStringLiteral("6"));
        // Both cards are set from the same load, so once the first one has changed the second
        // needs no polling.
        QCOMPARE(screen->cards()->cards().at(1).value, QStringLiteral("5"));
        // The cards count the rows of the last load, not all tags, so a search that finds one tag
        // brings the first card from 6 to 1.
        screen->state()->list()->setSearchTextNow(QStringLiteral("disc"));
        QTRY_COMPARE(screen->cards()->cards().at(0).value, QStringLiteral("1"));
        QCOMPARE(screen->cards()->cards().at(1).value, QStringLiteral("0"));
        // The search text is the only parameter of the request.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/tags")).last().value(QStringLiteral("query")).toObject(),
                 (QJsonObject{{QStringLiteral("search"), QStringLiteral("disc")}}));
    }

    void newTagTakesATypedColourInUpperCase()
    {
        auto* screen = open<ProductTagsScreen>();
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("refAdd")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        // A new tag has no active box, which goes with the missing is_active key in the body
        // below.
        QVERIFY(!inDialog<QCheckBox>("tagActive"));
        auto* picker = inDialog<ColorPickerField>("colorPickerField");
        QCOMPARE(picker->swatchRow()->selectedIndex(), 0);
        QTest::keyClicks(inDialog<QLineEdit>("tagName"), QStringLiteral("Fair trade"));
        picker->hexEdit()->clear();
        // Typed without the leading # and in lower case; the picker adds the sign and gives upper
        // case.
        QTest::keyClicks(picker->hexEdit(), QStringLiteral("abcdef"));
        QCOMPARE(picker->color(), QStringLiteral("#ABCDEF"));
        // The typed colour is none of the swatches, so the mark on the default one is taken away.
        QCOMPARE(picker->swatchRow()->selectedIndex(), -1);
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject(),
                 (QJsonObject{{"tag_name", "Fair trade"}, {"color", "#ABCDEF"}, {"description", ""}}));
        // The six tags become seven after the reload.
        QTRY_COMPARE(screen->state()->list()->rows().size(), 7);
    }

    void editedTagKeepsItsStoredColourAndADuplicateIsRefused()
    {
        auto* screen = open<ProductTagsScreen>();
        spawn(screen->form(test::rowWithId(screen->state()->list()->rows(), 2)));
        QTRY_VERIFY(dialog());
        QVERIFY(inDialog<QCheckBox>("tagActive")->isChecked());
        // The stored lower-case colour is matched to the swatch at index 2, yet opening the form
        // does not rewrite it: the body below still has "#22c55e".
        QCOMPARE(inDialog<ColorPickerField>("colorPickerField")->swatchRow()->selectedIndex(), 2);
        auto* name = inDialog<QLineEdit>("tagName");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("organic"));
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_COMPARE(snackText(), QStringLiteral("A tag with this name already exists"));
        QVERIFY(dialog());
        // The refused request is in the log as well, so its body can be checked. An edit sends
        // is_active, which a new tag does not.
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject(),
                 (QJsonObject{{"tag_name", "organic"}, {"color", "#22c55e"}, {"description", ""}, {"is_active", true}}));
        // The field pointer is still valid because the refusal left the same dialog open.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Newest"));
        QTest::mouseClick(inDialog<QPushButton>("refSave"), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        // The body has no tag_slug, so "newest" can only come from the server, and seeing it here
        // proves that the list was loaded again.
        QTRY_COMPARE(test::rowWithId(screen->state()->list()->rows(), 2).value(QStringLiteral("tag_slug")).toString(),
                     QStringLiteral("newest"));
    }
};

// The tests need a widget application and its event loop, which this macro sets up before it runs
// the slots.
QTEST_MAIN(ReferenceListsTest)
#include "test_reference_lists.moc"
