// The inline custom-field section against the stand-in server: loading and its empty state, the
// add and edit dialog and what it sends, the activity box rolled back on a refusal, deleting,
// what a user without the right sees, and the sideways scroll of a narrow section.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/custom_fields/custom_fields_cache.h"
#include "widgets/custom_fields/custom_fields_inline.h"
#include "widgets/custom_fields/custom_fields_inline_state.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {
// The path the section loads its definitions from. Tests plant answers on it, and count the
// requests to it to tell whether a reload took place.
const QString kAll = QStringLiteral("/api/v1/custom-fields/all");
}  // namespace

// Each test opens a fresh section with open(), works its real widgets or its state object, and
// then compares two sides: the rows the section now holds and the requests the server logged. The
// server is shared by the tests, so init() puts its data back before each one.
class CustomFieldsInlineTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the section as a child widget, and is where the dialogs and the snack bar are looked
    // up. Pointers from open() stay valid until cleanup() resets it.
    std::unique_ptr<QWidget> m_window;

    // Returns once the first load has ended, whether it succeeded or failed, or after five
    // seconds. The outcome of the wait is dropped, so a load that hangs shows up in the caller's
    // own checks.
    CustomFieldsInlineSection* open(bool canEdit, int width = 900)
    {
        m_window = test::makeWindow({width, 800});
        auto* section = new CustomFieldsInlineSection(CustomFieldsInlineOptions::customers(canEdit), m_window.get());
        auto* column = new QVBoxLayout(m_window.get());
        column->addWidget(section);
        // The stretch takes the spare height of the 800 pixel window, so the section keeps its
        // natural height at the top.
        column->addStretch(1);
        m_window->show();
        // Keyboard focus belongs to the active window, so the hasFocus() checks depend on this
        // call.
        QApplication::setActiveWindow(m_window.get());
        (void)QTest::qWaitFor([section] { return !section->state()->loading(); }, 5000);
        return section;
    }

    // Null while no dialog is open, which the tests poll for in both directions.
    ModalLayer* dialog() { return ModalLayer::topmost(m_window.get()); }

    // Callers use the result without a null check, so wait for dialog() before asking for a widget
    // in it.
    template <typename W>
    W* inDialog(const char* name)
    {
        return test::inDialog<W>(m_window.get(), name);
    }

    // The body of the latest request sent with this method. It is empty when there was none, which
    // lets a test poll it until a save has reached the server.
    QJsonObject lastBody(const char* method)
    {
        QJsonObject found;
        // There is no break on a match, so a later request replaces an earlier one.
        for (const QJsonObject& r : test::requestLog(m_server)) {
            if (r.value(QStringLiteral("method")).toString() == QLatin1String(method))
                found = r.value(QStringLiteral("body")).toObject();
        }
        return found;
    }

private Q_SLOTS:
    // One server serves the whole run. When it fails to start, QtTest skips the test functions
    // instead of letting each one fail.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each test function, and again before each data row of one.
    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // Some tests add, edit or delete definitions while others count 16 rows and look rows up
        // by fixed ids, so the definitions have to be put back in between.
        test::controlOk(m_server, QStringLiteral("custom-fields-reset"));
    }

    // QtTest calls this after a failed test too, so a dialog left open by a failure goes away with
    // its window.
    void cleanup() { m_window.reset(); }

    void listsEveryDefinitionInTheServersOrder()
    {
        CustomFieldsInlineSection* section = open(true);
        QCOMPARE(section->state()->rows().size(), 16);
        QCOMPARE(asString(section->state()->rows().first().value(QStringLiteral("field_name"))), QStringLiteral("preferred_language"));
        QCOMPARE(section->table()->model()->rowCount(), 16);
        // The whole query is compared, so an extra parameter would fail here as much as a wrong
        // entity type.
        QCOMPARE(test::requestsTo(m_server, kAll).first().value(QStringLiteral("query")).toObject(),
                 (QJsonObject{{QStringLiteral("entity_type"), QStringLiteral("customer")}}));
    }

    // An answer that reports success but carries no "data" counts as an empty list, not as an
    // error.
    void answerWithoutDataShowsTheEmptyText()
    {
        test::plantAnswer(m_server, kAll, QJsonObject{{QStringLiteral("success"), true}});
        CustomFieldsInlineSection* section = open(true);
        // The section shows its states as pages of a stack, so the object name of the current page
        // tells which state is up.
        QCOMPARE(section->findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("cfInlineEmpty"));
    }

    // A status of 500 with an "error" text in the body: the section shows the server's own words
    // and offers a retry.
    void failedLoadShowsTheMessageAndRetries()
    {
        test::plantAnswer(m_server, kAll, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Fields are down")}}, 500);
        CustomFieldsInlineSection* section = open(true);
        QCOMPARE(section->findChild<QLabel*>(QStringLiteral("cfInlineError"))->text(), QStringLiteral("Fields are down"));
        QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("cfInlineRetry")), Qt::LeftButton);
        // This relies on the planted answer serving the first load and not the second, so that the
        // retry gets the real 16 rows.
        QTRY_COMPARE(section->state()->rows().size(), 16);
    }

    // A flag row of the dialog toggles wherever it is clicked, also right of its label.
    void flagRowsToggleAcrossTheirWidth()
    {
        CustomFieldsInlineSection* section = open(true);
        QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("cfAddField")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        auto* required = inDialog<QCheckBox>("cfRequired");
        // The geometry is read next, so the row has to be on screen first.
        QTRY_VERIFY(required->isVisible());
        const bool before = required->isChecked();
        const QWidget* frame = required->parentWidget();
        // The box itself must fill the row: in a frame 400 pixels wide it has to be wider than
        // 300.
        QVERIFY(required->width() > frame->width() * 3 / 4);
        // Four pixels inside the right edge at half height, well away from the tick and its label.
        QTest::mouseClick(required, Qt::LeftButton, {}, QPoint(required->width() - 4, required->height() / 2));
        QCOMPARE(required->isChecked(), !before);
        dialog()->closeWithoutValue();
    }

    // Follows one new definition from the empty dialog to the request body, and checks that saving
    // drops the cached list.
    void newDefinitionKeyIsFilteredAndSent()
    {
        CustomFieldsInlineSection* section = open(true);
        // The cache is emptied and filled on purpose. Unless it holds the list now, the last check
        // of this test would pass even if saving never cleared it.
        CustomFieldsCache::invalidate(QStringLiteral("customer"));
        test::runTask(CustomFieldsCache::load(QStringLiteral("customer")));
        QVERIFY(CustomFieldsCache::holds(QStringLiteral("customer")));
        QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("cfAddField")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QVERIFY(inDialog<QLineEdit>("cfLabel")->hasFocus());
        // Saving without a label names it in a snack bar and keeps the dialog.
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        QCOMPARE(SnackBarHost::of(m_window.get())->text(),
                 i18n::tr(QStringLiteral("cf.fieldLabel")) + QStringLiteral(": ") + i18n::tr(QStringLiteral("common.required")));
        QVERIFY(dialog());
        QTest::keyClicks(inDialog<QLineEdit>("cfLabel"), QStringLiteral("Birth date"));
        // The key field filters while typing: capitals become small letters, and the space and the
        // exclamation mark are dropped.
        QTest::keyClicks(inDialog<QLineEdit>("cfName"), QStringLiteral("Birth Date!"));
        QCOMPARE(inDialog<QLineEdit>("cfName")->text(), QStringLiteral("birthdate"));
        // The field already contains "0". The letters are refused and the 4 lands behind it,
        // giving "04", which is sent below as the number 4.
        QTest::keyClicks(inDialog<QLineEdit>("cfSort"), QStringLiteral("abc4"));
        QCOMPARE(inDialog<QLineEdit>("cfSort")->text(), QStringLiteral("04"));
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        // The 16 definitions from the reset plus the new one.
        QTRY_COMPARE(section->state()->rows().size(), 17);
        const QJsonObject body = lastBody("POST");
        QCOMPARE(body.value(QStringLiteral("field_name")), QJsonValue(QStringLiteral("birthdate")));
        QCOMPARE(body.value(QStringLiteral("entity_type")), QJsonValue(QStringLiteral("customer")));
        QCOMPARE(body.value(QStringLiteral("sort_order")), QJsonValue(4));
        // A text field has no choices, so "options" is sent as an explicit null rather than left
        // out.
        QVERIFY(body.contains(QStringLiteral("options")) && body.value(QStringLiteral("options")).isNull());
        // A placeholder left blank goes out as null, not as empty text.
        QVERIFY(body.value(QStringLiteral("placeholder")).isNull());
        // Otherwise other readers of the cache would go on using the list without the new field.
        QVERIFY(!CustomFieldsCache::holds(QStringLiteral("customer")));
    }

    // From the keyboard: the table is a Tab stop, the arrows move along its rows, and the menu
    // key offers the row's toggle, edit and delete; edit opens the row's dialog.
    void rowsAreUsableFromTheKeyboard()
    {
        CustomFieldsInlineSection* section = open(true);
        TablePane* table = section->table();
        QVERIFY(table->focusPolicy() & Qt::TabFocus);
        table->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        // Rows count from 0, so one press of Down from the first row ends on row 1.
        QCOMPARE(table->keyRow(), 1);
        QTest::keyClick(table, Qt::Key_Menu);
        QMenu* menu = nullptr;
        // The assignment sits inside the condition because the macro evaluates it repeatedly until
        // the menu exists and is visible.
        QTRY_VERIFY((menu = table->findChild<QMenu*>(QStringLiteral("rowActionsMenu"))) && menu->isVisible());
        QStringList labels;
        for (QAction* action : menu->actions())
            labels.append(action->text());
        QCOMPARE(labels, (QStringList{i18n::tr(QStringLiteral("cfx.colActive")), i18n::tr(QStringLiteral("common.edit")),
                                      i18n::tr(QStringLiteral("common.delete"))}));
        // Position 1 is edit, as the label check above has just established.
        menu->actions().at(1)->trigger();
        QTRY_VERIFY(dialog());
        QCOMPARE(inDialog<QLineEdit>("cfLabel")->text(),
                 asString(section->state()->rows().at(1).value(QStringLiteral("field_label"))));
        dialog()->closeWithoutValue();
    }

    // Turns a select field into a text field and checks what the update says about the kind, the
    // key and the old options.
    void editSendsTheKindButNotTheKey()
    {
        CustomFieldsInlineSection* section = open(true);
        const QJsonObject vip = test::rowWithId(section->state()->rows(), 2);
        // The task lasts as long as the dialog does, so it is started without waiting and the test
        // carries on to work the dialog.
        spawn(section->openDialog(vip));
        QTRY_VERIFY(dialog());
        QVERIFY(!inDialog<QLineEdit>("cfName")->isEnabled());
        // The options are edited as text with one choice on each line.
        QCOMPARE(inDialog<QPlainTextEdit>("cfOptions")->toPlainText(), QStringLiteral("Gold\nSilver\nBronze"));
        auto* kind = inDialog<QComboBox>("cfType");
        QCOMPARE(kind->currentData().toString(), QStringLiteral("select"));
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Home);  // the first kind, "text"
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        // Saving is asynchronous, so the test waits until the log has an update before reading its
        // body.
        QTRY_VERIFY(!lastBody("PUT").isEmpty());
        const QJsonObject body = lastBody("PUT");
        QVERIFY(!body.contains(QStringLiteral("field_name")));
        QCOMPARE(body.value(QStringLiteral("field_type")), QJsonValue(QStringLiteral("text")));
        // The field had three choices, but its new kind takes none, so they are cleared with a
        // null.
        QVERIFY(body.contains(QStringLiteral("options")) && body.value(QStringLiteral("options")).isNull());
        // One request to this definition's own path: the update, without a separate read before or
        // after it.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/custom-fields/2")).size(), 1);
    }

    // "color" is not among the kinds the inline dialog offers, so its combo box has no entry to
    // select. Saving must still send the stored kind back and not replace it with some other one.
    void colourKindOpensUnchosenAndIsSentUnchanged()
    {
        CustomFieldsInlineSection* section = open(true);
        spawn(section->openDialog(test::rowWithId(section->state()->rows(), 14)));
        QTRY_VERIFY(dialog());
        QCOMPARE(inDialog<QComboBox>("cfType")->currentIndex(), -1);
        QTest::mouseClick(inDialog<QPushButton>("cfDialogSave"), Qt::LeftButton);
        QTRY_VERIFY(!lastBody("PUT").isEmpty());
        QCOMPARE(lastBody("PUT").value(QStringLiteral("field_type")), QJsonValue(QStringLiteral("color")));
    }

    // The box changes at once, before the server has answered, and has to go back when the server
    // refuses.
    void refusedDeactivationIsRolledBack()
    {
        // Opened while the right is held, and the user is switched afterwards. The section
        // therefore still allows the change, and the refusal comes from the server.
        CustomFieldsInlineSection* section = open(true);
        // A user without "company.edit" is refused by the server.
        QVERIFY(test::signInAt(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        QVERIFY(asBool(test::rowWithId(section->state()->rows(), 3).value(QStringLiteral("is_active"))));
        auto change = section->state()->setActive(3, false);
        // Checked before the task has been run to its end, so this sees the early change and not
        // the answer.
        QCOMPARE(test::rowWithId(section->state()->rows(), 3).value(QStringLiteral("is_active")), QJsonValue(false));
        test::runTask(std::move(change));
        QCOMPARE(test::rowWithId(section->state()->rows(), 3).value(QStringLiteral("is_active")), QJsonValue(true));
        QVERIFY(SnackBarHost::of(m_window.get())->isShowing());
        // Still just the first load: the old value is put back from what the section holds,
        // without fetching the list again.
        QCOMPARE(test::requestsTo(m_server, kAll).size(), 1);
    }

    void acceptedActivationIsNotReloaded()
    {
        CustomFieldsInlineSection* section = open(true);
        test::runTask(section->state()->setActive(16, true));
        // The toggle sends the flag alone, so it can't overwrite other properties of the
        // definition.
        QCOMPARE(lastBody("PUT"), (QJsonObject{{QStringLiteral("is_active"), true}}));
        QCOMPARE(test::rowWithId(section->state()->rows(), 16).value(QStringLiteral("is_active")), QJsonValue(true));
        QCOMPARE(test::requestsTo(m_server, kAll).size(), 1);
    }

    // Both answers to the question run through the same test body.
    void deleteAfterConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteAfterConfirmation()
    {
        QFETCH(bool, confirm);
        CustomFieldsInlineSection* section = open(true);
        // The task waits for the user's answer, so it is started without waiting for it.
        spawn(section->confirmDelete(test::rowWithId(section->state()->rows(), 5)));
        QTRY_VERIFY(dialog());
        QVERIFY(dialog()->findChild<QLabel*>() != nullptr);
        if (confirm) {
            // Found by its translated text, so the lookup follows the language of the page.
            QPushButton* button = test::dialogButton(m_window.get(), i18n::tr(QStringLiteral("common.delete")));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(section->state()->rows().size(), 15);
        } else {
            dialog()->closeWithoutValue();
            // Wait until the dialog has gone, so that the count below is taken after the cancel
            // has been handled.
            QTRY_VERIFY(!dialog());
        }
        // Each comparison adds 0 or 1. Counting in the log shows that a cancel sent nothing, which
        // the row count alone would not prove.
        int deletes = 0;
        for (const QJsonObject& r : test::requestLog(m_server))
            deletes += r.value(QStringLiteral("method")).toString() == QLatin1String("DELETE");
        QCOMPARE(deletes, confirm ? 1 : 0);
    }

    // A user without the right gets the list, but no add button and no cell that reacts to a
    // click.
    void withoutTheRightNothingChanges()
    {
        CustomFieldsInlineSection* section = open(false);
        QVERIFY(!section->findChild<QPushButton*>(QStringLiteral("cfAddField")));
        JsonRowsModel* model = section->table()->model() ? qobject_cast<JsonRowsModel*>(section->table()->model()) : nullptr;
        // The cast gives null for a model of another type, which has to stop the test before the
        // cells are read.
        QVERIFY(model);
        for (int column = 0; column < model->columnCount(); ++column)
            QVERIFY2(model->cell(0, column).actions.isEmpty(), qPrintable(QString::number(column)));
        // The activity column still shows its state as a box, although the loop above found no
        // action on it.
        QCOMPARE(model->cell(0, 7).icon, QStringLiteral("check_box"));
    }

    void narrowSectionScrollsSideways()
    {
        CustomFieldsInlineSection* section = open(true, 520);
        // The scroll range is set by the layout, which may run after the load has ended, hence the
        // polling.
        QTRY_VERIFY(section->tableScroll()->horizontalScrollBar()->maximum() > 0);
        // The table keeps its minimum width and is scrolled rather than squeezed into the 520
        // pixels.
        QVERIFY(section->table()->width() >= CustomFieldsInlineSection::kTableWidth);
    }
};

// The include that follows has to stay: the Q_OBJECT class is defined in this source file, so its
// moc output must be compiled here too.
QTEST_MAIN(CustomFieldsInlineTest)
#include "test_custom_fields_inline.moc"
