// The custom-field settings page against the stand-in server: the list of every definition,
// the add and edit dialog and what it sends, the activity change, deleting, and what a user
// without "company.edit" is offered.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"
#include "i18n/l10n.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/admin/custom_field_settings_screen.h"
#include "screens/admin/custom_field_settings_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {
// Requests to this path tell the tests what the list asked for and, by their number, whether it
// was loaded again.
const QString kAll = QStringLiteral("/api/v1/custom-fields/all");
}  // namespace

// One server serves the whole class, while the window is made anew by open() in each test. The
// fixed ids and the starting count of 16 customer definitions hold because init() puts the data
// back before each test, so a test may add, change or delete definitions freely.
class CustomFieldSettingsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window and, through Qt parenthood, the screen in it. A screen pointer from open()
    // is valid until this is reset or assigned again.
    std::unique_ptr<QWidget> m_window;

    // Shows the page at a width that decides its layout: the tests meet the table at 1300 and the
    // cards at 600. The entity type picks the definitions, but the title key stays that of the
    // customer page even for "product". Language and user must be set before this call, as the
    // page loads at once.
    CustomFieldSettingsScreen* open(int width = 1300, const QString& entityType = QStringLiteral("customer"))
    {
        // Replaces the window of an earlier call, and the screen in it goes too.
        m_window = test::makeWindow({width, 800});
        auto* screen = new CustomFieldSettingsScreen(entityType, QStringLiteral("nav.settings.customerFields"), m_window.get());
        auto* column = new QVBoxLayout(m_window.get());
        column->addWidget(screen);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // The caller checks what arrived; this only waits for the first load to end.
        (void)QTest::qWaitFor([screen] { return screen->state()->list()->started() && !screen->state()->list()->loading(); }, 5000);
        return screen;
    }

    // Null while no dialog is open, so it serves directly as the condition of a check.
    ModalLayer* dialog() { return ModalLayer::topmost(m_window.get()); }

    // Finds a widget by its object name. Tests read null as "this field is not offered", so a
    // misspelt name would let such a check pass for the wrong reason.
    template <typename W>
    W* inDialog(const char* name)
    {
        return test::inDialog<W>(m_window.get(), name);
    }

    // Picks the logged requests that are not GETs and keeps their order, so last() is the newest
    // write. Tests that expect an empty result also rely on the sign-in leaving no write in the
    // log.
    QList<QJsonObject> writes()
    {
        QList<QJsonObject> out;
        for (const QJsonObject& r : test::requestLog(m_server)) {
            if (r.value(QStringLiteral("method")).toString() != QLatin1String("GET"))
                out.append(r);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        // Signs in afresh as well, so a test that switched to another user or language does not
        // pass that on.
        QVERIFY(test::resetAndSignIn(m_server));
        test::controlOk(m_server, QStringLiteral("custom-fields-reset"));
    }

    // Qt Test calls this after a failed test too, so a screen left by an early return is gone
    // before the next init() resets the server.
    void cleanup() { m_window.reset(); }

    void listsEveryDefinitionWithoutSearchOrPaging()
    {
        CustomFieldSettingsScreen* screen = open();
        const QJsonObject query = test::requestsTo(m_server, kAll).first().value(QStringLiteral("query")).toObject();
        // Compares the whole query, so a search or page parameter added beside entity_type would
        // fail here even if the rows still came out right.
        QCOMPARE(query, (QJsonObject{{QStringLiteral("entity_type"), QStringLiteral("customer")}}));
        JsonRowsModel* model = screen->listView()->table()->model();
        // One column more than a user without "company.edit" gets; withoutCompanyEditOnlyLists
        // expects 8.
        QCOMPARE(model->columns().size(), 9);
        QCOMPARE(screen->state()->list()->rows().size(), 16);
        // The model is addressed by row number, so the position of definition 16 in the state's
        // list is used; this needs both to keep the same order.
        const int inactive = int(screen->state()->list()->rows().indexOf(test::rowWithId(screen->state()->list()->rows(), 16)));
        QVERIFY(model->cell(inactive, 1).muted);
        // The counterpart of the check above: a model that muted all labels would pass that one
        // alone.
        QVERIFY(!model->cell(0, 1).muted);
    }

    // A missing is_active has to read as true in three places: the label's muting, the switch icon
    // in the table and the dialog's check box.
    void definitionWithoutActivityFlagIsActive()
    {
        CustomFieldSettingsScreen* screen = open(1300, QStringLiteral("product"));
        const QList<QJsonObject>& rows = screen->state()->list()->rows();
        const QJsonObject shelfLife = test::rowWithId(rows, 21);
        // Guards the premise. If the server's data gained the key, the checks below would pass
        // without testing the default.
        QVERIFY(!shelfLife.contains(QStringLiteral("is_active")));
        JsonRowsModel* model = screen->listView()->table()->model();
        const int row = int(rows.indexOf(shelfLife));
        QVERIFY(!model->cell(row, 1).muted);
        QCOMPARE(model->cell(row, 7).actions.first().icon, QStringLiteral("check_box"));
        // The kind reads as the kind's word, not as its code.
        const auto kindCell = [&](const char* kind) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].value(QStringLiteral("field_type")).toString() == QLatin1String(kind))
                    return model->cell(i, 3).text;
            return QString();
        };
        // The expected word is Armenian and no language is set here, so the test leans on the
        // language that the reset and sign-in leave in force.
        QCOMPARE(kindCell("decimal"), QStringLiteral("Տասնորդ"));
        // spawn() starts the task without waiting for it, which leaves the test free to work on
        // the dialog that the task opens.
        spawn(screen->openDialog(shelfLife));
        QTRY_VERIFY(dialog());
        QVERIFY(inDialog<QCheckBox>("cfActive")->isChecked());
    }

    void editSendsActivityButNoKeyOrKind()
    {
        CustomFieldSettingsScreen* screen = open();
        // Dropping and loading the cache makes sure it holds the customer definitions before the
        // save; otherwise the holds() check further down would prove nothing.
        CustomFieldsCache::invalidate(QStringLiteral("customer"));
        test::runTask(CustomFieldsCache::load(QStringLiteral("customer")));
        // Taken after the page and the cache have loaded, so that one more request can come only
        // from the save.
        const int loadsBefore = int(test::requestsTo(m_server, kAll).size());
        spawn(screen->openDialog(test::rowWithId(screen->state()->list()->rows(), 4)));
        QTRY_VERIFY(dialog());
        QVERIFY(!inDialog<QLineEdit>("cfName"));
        QVERIFY(!inDialog<QComboBox>("cfType"));
        // A cleared text must travel as an empty string. Were the key left out, the comparison
        // below would meet an undefined value and fail.
        inDialog<QLineEdit>("cfPlaceholder")->clear();
        inDialog<QCheckBox>("cfActive")->setChecked(false);
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        // The reload follows the accepted save, so once it is logged the PUT is the last write and
        // can be read without waiting.
        QTRY_COMPARE(test::requestsTo(m_server, kAll).size(), loadsBefore + 1);
        const QJsonObject body = writes().last().value(QStringLiteral("body")).toObject();
        QCOMPARE(writes().last().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
        QCOMPARE(writes().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/v1/custom-fields/4"));
        QVERIFY(!body.contains(QStringLiteral("field_name")));
        QVERIFY(!body.contains(QStringLiteral("field_type")));
        QVERIFY(!body.contains(QStringLiteral("options")));
        QCOMPARE(body.value(QStringLiteral("is_active")), QJsonValue(false));
        QCOMPARE(body.value(QStringLiteral("placeholder")), QJsonValue(QString()));
        QVERIFY(!CustomFieldsCache::holds(QStringLiteral("customer")));
        // Retried because the request is logged when it reaches the server, before its answer has
        // become the list's rows.
        QTRY_COMPARE(test::rowWithId(screen->state()->list()->rows(), 4).value(QStringLiteral("is_active")), QJsonValue(false));
    }

    // Walks the add dialog from its button to the sent body, including input that has to be
    // tidied: blanks and gaps among the options and a sort order that is no number.
    void newDefinitionWithOptions()
    {
        CustomFieldSettingsScreen* screen = open();
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("cfAdd")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        // A new definition has no activity switch, which matches the body checked at the end: it
        // carries no is_active.
        QVERIFY(!inDialog<QCheckBox>("cfActive"));
        QVERIFY(inDialog<QCheckBox>("cfSearchable")->isChecked());
        // A blank label is silently not accepted.
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        QVERIFY(dialog());
        QVERIFY(writes().isEmpty());
        QTest::keyClicks(inDialog<QLineEdit>("cfLabel"), QStringLiteral("Birth"));
        QTest::keyClicks(inDialog<QLineEdit>("cfName"), QStringLiteral("Birth Date"));
        auto* kind = inDialog<QComboBox>("cfType");
        // The options field exists for other kinds too, but stays hidden until "select" is chosen.
        QVERIFY(!inDialog<QLineEdit>("cfOptions")->isVisible());
        // The entry is found by its code and not by its position, so the order of the kinds may
        // change.
        QCOMPARE(kind->itemText(kind->findData(QStringLiteral("select"))), QStringLiteral("Ընտրացանկ (մեկ)"));
        kind->setCurrentIndex(kind->findData(QStringLiteral("select")));
        QVERIFY(inDialog<QLineEdit>("cfOptions")->isVisible());
        // Split at the commas, trimmed and without empty parts, this becomes A, B and C; the gap
        // between the two commas yields no option.
        QTest::keyClicks(inDialog<QLineEdit>("cfOptions"), QStringLiteral("A, B,,C "));
        inDialog<QLineEdit>("cfSort")->clear();
        // Text that is not a number as a whole is sent as 0. The 1 in it is not picked out.
        QTest::keyClicks(inDialog<QLineEdit>("cfSort"), QStringLiteral("x1"));
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        // 16 definitions and the new one; waiting for the row also ensures that the POST is in the
        // log.
        QTRY_COMPARE(screen->state()->list()->rows().size(), 17);
        const QJsonObject body = writes().last().value(QStringLiteral("body")).toObject();
        // The name goes as typed, with its capitals and its blank.
        QCOMPARE(body.value(QStringLiteral("field_name")), QJsonValue(QStringLiteral("Birth Date")));
        QCOMPARE(body.value(QStringLiteral("options")), QJsonValue(QJsonArray{"A", "B", "C"}));
        QCOMPARE(body.value(QStringLiteral("entity_type")), QJsonValue(QStringLiteral("customer")));
        QCOMPARE(body.value(QStringLiteral("sort_order")), QJsonValue(0));
        QVERIFY(!body.contains(QStringLiteral("is_active")));
    }

    // The dialog saves from inside: a refusal shows the server's text and keeps the dialog with
    // what was typed.
    void duplicateNameIsRefusedWithTheMessage()
    {
        CustomFieldSettingsScreen* screen = open();
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("cfAdd")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QTest::keyClicks(inDialog<QLineEdit>("cfLabel"), QStringLiteral("Again"));
        // Definition 2 already has this name.
        QTest::keyClicks(inDialog<QLineEdit>("cfName"), QStringLiteral("vip_level"));
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        SnackBarHost* snack = SnackBarHost::of(m_window.get());
        QTRY_VERIFY(snack->isShowing());
        QCOMPARE(snack->text(), QStringLiteral("A field with this name already exists"));
        QVERIFY(dialog());
        QCOMPARE(inDialog<QLineEdit>("cfLabel")->text(), QStringLiteral("Again"));
        QCOMPARE(inDialog<QLineEdit>("cfName")->text(), QStringLiteral("vip_level"));
        // Save has to be usable again after the refusal, or the name could not be corrected and
        // sent.
        QVERIFY(inDialog<QPushButton>("cfDialogSave")->isEnabled());
        QCOMPARE(writes().size(), 1);
        QCOMPARE(screen->state()->list()->rows().size(), 16);
    }

    // The list is compared without retrying, so setActive() may end only after the reloaded row is
    // in place. The body holds the changed key alone, not the whole definition.
    void activityChangeIsSentThenListed()
    {
        CustomFieldSettingsScreen* screen = open();
        test::runTask(screen->state()->setActive(test::rowWithId(screen->state()->list()->rows(), 1), false));
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject(), (QJsonObject{{QStringLiteral("is_active"), false}}));
        QCOMPARE(test::rowWithId(screen->state()->list()->rows(), 1).value(QStringLiteral("is_active")), QJsonValue(false));
    }

    void aSecondPressSendsNothing_data()
    {
        QTest::addColumn<bool>("removal");
        QTest::newRow("switch") << false;
        QTest::newRow("removal") << true;
    }
    // Pressed again before the list shows the first change, a definition's switch or removal
    // sends nothing more.
    void aSecondPressSendsNothing()
    {
        QFETCH(bool, removal);
        CustomFieldSettingsScreen* screen = open();
        // A copy, so both presses carry the row as it was listed before the change.
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 1);
        const qsizetype before = writes().size();
        CustomFieldSettingsState* state = screen->state();
        // A plain lambda that hands back the task. It and its copy of the row live to the end of
        // the test, longer than both tasks.
        const auto press = [state, row, removal] { return removal ? state->remove(row) : state->setActive(row, false); };
        // A QCoro task runs as soon as it is called, up to its first wait, so the first change is
        // under way when the second press comes.
        QCoro::Task<> first = press();
        QCoro::Task<> second = press();
        QVERIFY2(second.isReady(), "the second press ends at once");
        test::runTask(std::move(first));
        QCOMPARE(writes().size(), before + 1);
    }

    void deleteAsksFirst()
    {
        CustomFieldSettingsScreen* screen = open();
        spawn(screen->confirmDelete(test::rowWithId(screen->state()->list()->rows(), 6)));
        QTRY_VERIFY(dialog());
        // Found by its translated caption, so the test does not depend on the language.
        QPushButton* confirm = test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.delete")));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(screen->state()->list()->rows().size(), 15);
        QCOMPARE(writes().last().value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
    }

    void withoutCompanyEditOnlyLists_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1300;
        QTest::newRow("cards") << 600;
    }

    void withoutCompanyEditOnlyLists()
    {
        QFETCH(int, width);
        // Replaces the session from init() and has to come before open(), since the page decides
        // by the signed-in user what to offer.
        QVERIFY(test::resetAndSignIn(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        CustomFieldSettingsScreen* screen = open(width);
        // The card names cannot occur in the wide table anyway, so that case rests on the columns
        // and cell actions below, and the narrow one on these names.
        QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("cfAdd")));
        QVERIFY(!screen->findChild<QCheckBox*>(QStringLiteral("cfCardActive")));
        QVERIFY(!screen->findChild<QToolButton*>(QStringLiteral("cfCardEdit")));
        JsonRowsModel* model = screen->listView()->table()->model();
        QCOMPARE(model->columns().size(), 8);
        for (int column = 0; column < model->columns().size(); ++column)
            QVERIFY(model->cell(0, column).actions.isEmpty());
        QVERIFY(writes().isEmpty());
    }

    void refusedCardActivityStaysAsStored()
    {
        CustomFieldSettingsScreen* screen = open(600);
        QTRY_VERIFY(!screen->findChildren<QCheckBox*>(QStringLiteral("cfCardActive")).isEmpty());
        // Has to be in place before the click. It answers for definition 1, so the first card must
        // be that definition.
        test::plantAnswer(m_server, QStringLiteral("/custom-fields/1"),
                          QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Not now")}}, 409);
        // Connected before the click, or the message could be missed.
        QSignalSpy messages(screen->state(), &CustomFieldSettingsState::message);
        QCheckBox* first = screen->findChildren<QCheckBox*>(QStringLiteral("cfCardActive")).first();
        QVERIFY(first->isChecked());
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(first->width() / 2, first->height() / 2));
        // The box shows what is stored, not what was asked for: it stays checked straight after
        // the click and, below, after the refusal.
        QVERIFY(first->isChecked());
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Not now"));
        QCOMPARE(writes().last().value(QStringLiteral("body")).toObject(), (QJsonObject{{QStringLiteral("is_active"), false}}));
        QVERIFY(first->isChecked());
    }

    void cardsOfTheNarrowLayout()
    {
        // Set before the page is built, so its texts are made in Russian from the start.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        CustomFieldSettingsScreen* screen = open(600);
        QTRY_VERIFY(!screen->findChildren<QLabel*>(QStringLiteral("cfCardSubtitle")).isEmpty());
        QStringList subtitles;
        // Reads the full text because the label may show a shortened one at this width.
        for (ElidedLabel* label : screen->findChildren<ElidedLabel*>(QStringLiteral("cfCardSubtitle")))
            subtitles.append(label->fullText());
        // A subtitle joins id, name, kind and a remark; here the remark is that the field is
        // required, in the next check that it is inactive.
        QVERIFY(subtitles.contains(QStringLiteral("#2 · vip_level · Список · ") + i18n::tr(QStringLiteral("cf.required"))));
        QVERIFY(subtitles.contains(QStringLiteral("#22 · company_size · Текст · ") + i18n::tr(QStringLiteral("products.inactive"))));
        QVERIFY(!screen->findChildren<QCheckBox*>(QStringLiteral("cfCardActive")).isEmpty());
    }
};

QTEST_MAIN(CustomFieldSettingsTest)
#include "test_custom_field_settings.moc"
