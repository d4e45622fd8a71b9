// The condition field mapper against the stand-in: what the panel lists and warns about, choices
// and what counts as a change, the confirmed save sending exactly the rewritten condition, cancel
// and a reload during the confirmation sending nothing, failures shown with the button enabled
// again, read-only without the right to edit, and a new condition rebuilding the references.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/automation/automation_api.h"
#include "screens/automation/field_mapper_state.h"
#include "screens/automation/field_mapper_view.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvo;
namespace api = orvo::automation_api;

namespace {

// Expected replacement for c.birth_date once the custom birthday field is chosen. The stored text
// is parsed into a date so the condition around it still works on a date.
// confirmedSaveSendsTheRewrite() compares whole conditions, so this must equal the field's SQL
// character for character.
const QString kBirthdaySql =
    QStringLiteral("STR_TO_DATE(JSON_UNQUOTE(JSON_EXTRACT(c.custom_fields, '$.birthday')), '%Y-%m-%d')");

// rulePath() is prefixed with /api/v1 here so the result can be matched against the paths the
// server has logged.
QString conditionPath(qint64 id) { return QStringLiteral("/api/v1") + api::rulePath(id) + QStringLiteral("/condition"); }

// Null when the focus is on another kind of widget or on none, because qobject_cast passes null
// through. The key loop in confirmedSaveSendsTheRewrite() relies on this to stop.
QComboBox* focusedBox() { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }

// A confirm handler has to return a task. This one finishes without waiting, so tests of the state
// alone need no dialog.
QCoro::Task<bool> answer(bool confirmed) { co_return confirmed; }

// The two inputs a state needs: the fields go to setFields(), and the condition inside the rule
// goes to setRule().
struct Loaded {
    QJsonObject rule;
    AutAvailableFields fields;
};

// Runs two requests one after the other, the rule first, since a braced list is evaluated from
// left to right. A reply without "data" gives an empty rule object, not an error.
Loaded load(qint64 id)
{
    return {test::runTask(api::getRule(id)).value(QStringLiteral("data")).toObject(),
            AutAvailableFields::fromData(test::runTask(api::availableFields()).value(QStringLiteral("data")))};
}

// The object name carries the selection key, as in "fieldChoice:column:city". The result is null
// when the condition has no such reference. Look the box up again after a rebuild, because the old
// one may be gone.
QComboBox* choiceBox(QWidget* panel, const QString& selectionKey)
{
    return panel->findChild<QComboBox*>(QStringLiteral("fieldChoice:") + selectionKey);
}

// What a user does with the mouse: picks the entry labelled `label`.
void pick(QWidget* panel, const QString& selectionKey, const QString& label)
{
    QComboBox* box = choiceBox(panel, selectionKey);
    // A failed check in this helper returns from pick() only; the calling test is marked as failed
    // but runs on.
    QVERIFY(box);
    const int index = box->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent by hand.
    Q_EMIT box->activated(index);
}

// Null in a read-only panel, which has no save button at all. Tests use that null as their check.
QPushButton* saveButton(QWidget* panel) { return panel->findChild<QPushButton*>(QStringLiteral("fieldMapperSave")); }

// Takes in each combo box under the panel and cuts off the name prefix, so
// "fieldChoice:column:city" becomes "column:city". Callers compare the list in order, and a combo
// box added for another purpose would show up in it.
QStringList choiceNames(QWidget* panel)
{
    QStringList names;
    for (const QComboBox* box : panel->findChildren<QComboBox*>())
        names.append(box->objectName().mid(QStringLiteral("fieldChoice:").size()));
    return names;
}

}  // namespace

// Each test builds its own state on the stack, while its panel belongs to m_window. The state is
// therefore destroyed first, and the panel must outlive it without touching it until cleanup()
// drops the window.
class FieldMapperTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        applyAppTheme(QStringLiteral("light"), false);
        // The tests compare visible texts in English, so the language is set before a panel is
        // built.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        m_window = test::makeWindow({700, 800});
        // The window owns this layout. Tests add their panel through m_window->layout(), which
        // would be null without it.
        new QVBoxLayout(m_window.get());
        m_window->activateWindow();
        // Widgets get the keyboard focus only in an active window, so the focus checks and key
        // presses depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // QtTest calls this after a failed test as well, so a condition registered in m_restore is
    // written back even when a check stopped the test halfway.
    void cleanup()
    {
        m_window.reset();
        if (m_restore.isEmpty())
            return;
        // Signs in with the default account again, so that the writes below do not depend on the
        // session the test left behind.
        QVERIFY(test::signInAt(m_server));
        for (auto it = m_restore.cbegin(); it != m_restore.cend(); ++it)
            test::runTask(api::saveCondition(it.key(), it.value()));
        m_restore.clear();
    }

    // Works on the state alone, without a panel. The condition is a short text of its own; only
    // the field list comes from the server.
    void choicesAndChanges()
    {
        AutFieldMapperState state;
        state.setFields(load(8).fields);
        state.setRule(8, QStringLiteral("c.city = 'a' AND c.birth_date IS NULL"));
        // Created after setFields() and setRule(), so their signals stay out of the count at the
        // end.
        QSignalSpy changed(&state, &AutFieldMapperState::changed);

        // The reference is in the condition and the target is in the list, so the missing right to
        // edit is the one reason this choice is dropped.
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:delivery_city"));
        QVERIFY2(!state.isChanged(), "read-only until the right to edit is given");
        state.setCanEdit(true);
        QVERIFY(!state.canSave());
        // Three choices that must be ignored without a signal: a group heading, a custom field
        // that is not in the list, and a reference (column:phone) the condition does not contain.
        state.choose(QStringLiteral("column:city"), QStringLiteral("__group_custom"));
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:no_such_field"));
        state.choose(QStringLiteral("column:phone"), QStringLiteral("custom:delivery_city"));
        QVERIFY(!state.isChanged());
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:delivery_city"));
        QVERIFY(state.canSave());
        QCOMPARE(state.choiceOf(QStringLiteral("column:city")), QStringLiteral("custom:delivery_city"));
        // Only the chosen reference is replaced; c.birth_date keeps its text. A rewrite without a
        // value would compare as an empty string and fail here.
        QCOMPARE(state.rewriteSql().value_or(QString()),
                 QStringLiteral("c.custom_fields->>'$.delivery_city' = 'a' AND c.birth_date IS NULL"));
        // Every choice back to the field the condition names: nothing to save any more.
        state.choose(QStringLiteral("column:city"), QStringLiteral("column:city"));
        QVERIFY(!state.isChanged());
        QVERIFY(!state.canSave());
        QCOMPARE(changed.count(), 3);  // the right to edit, the choice, the choice undone
    }

    // Two choices are made and then the target of one leaves the field list. That reference falls
    // back to its own field, while the other choice, whose target is still listed, must survive.
    void newFieldsDropVanishedChoices()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        AutAvailableFields fields = load(8).fields;
        state.setFields(fields);
        state.setRule(8, QStringLiteral("c.city = 'a' AND c.notes = 'b'"));
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:delivery_city"));
        state.choose(QStringLiteral("column:notes"), QStringLiteral("column:email"));
        // Changes the local copy of the list only; the server's fields stay as they were for the
        // other tests.
        fields.custom.removeIf([](const AutFieldDescriptor& d) { return d.key == QLatin1String("delivery_city"); });
        state.setFields(fields);
        QCOMPARE(state.choiceOf(QStringLiteral("column:city")), QStringLiteral("column:city"));
        QCOMPARE(state.choiceOf(QStringLiteral("column:notes")), QStringLiteral("column:email"));
    }

    // The chosen field has no SQL to insert, so the rewritten condition equals the stored one.
    // Choosing it still counts as a change, but save() must notice the equal text and stop with a
    // message before it asks for confirmation.
    void onlyFieldsWithoutSqlChangeNothing()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded rule = load(8);
        state.setFields(rule.fields);
        state.setRule(8, autConditionSql(rule.rule));
        int asked = 0;
        // Counts how often save() asks. It would answer yes, so a save that wrongly got this far
        // would go on and not be hidden by a refusal.
        state.setConfirm([&asked](QString) {
            ++asked;
            return answer(true);
        });
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:loyalty_card"));
        QVERIFY2(state.canSave(), "a field without sql can be chosen");
        QSignalSpy messages(&state, &AutFieldMapperState::message);
        test::runTask(state.save());
        QCOMPARE(asked, 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Nothing changed"));
    }

    // The text to be confirmed was built from the old condition. Sending it after the reload would
    // overwrite the newer condition, so save() has to compare again once the answer is there.
    void reloadDuringConfirmationSendsNothing()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded rule = load(8);
        state.setFields(rule.fields);
        state.setRule(8, autConditionSql(rule.rule));
        state.choose(QStringLiteral("column:city"), QStringLiteral("custom:delivery_city"));
        // While the dialog is open the sheet reloads a condition the AI has changed.
        const QString reloaded = QStringLiteral("c.notes <> '' AND c.city = 'Gyumri'");
        // setRule() runs inside the handler, before the answer is returned, so save() resumes with
        // a yes but on a state that already holds another condition.
        state.setConfirm([&state, reloaded](QString) {
            state.setRule(8, reloaded);
            return answer(true);
        });
        QSignalSpy saved(&state, &AutFieldMapperState::saved);
        // Empties the request log, so the check below sees only what save() sends.
        m_server.control(QStringLiteral("clear-requests"));
        test::runTask(state.save());
        QVERIFY(test::requestsTo(m_server, conditionPath(8)).isEmpty());
        QCOMPARE(saved.count(), 0);
        // The kept choice now applies to the new text, and only to it.
        QCOMPARE(state.rewriteSql().value_or(QString()),
                 QStringLiteral("c.notes <> '' AND c.custom_fields->>'$.delivery_city' = 'Gyumri'"));
    }

    // One panel is led through four conditions by calling setRule() on the same state. Most checks
    // follow at once without waiting, so the panel has to rebuild within that call.
    void panelListsFieldsAndWarnings()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded birthday = load(1);
        state.setFields(birthday.fields);
        state.setRule(1, autConditionSql(birthday.rule));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(choiceNames(panel), QStringList{QStringLiteral("column:birth_date")});
        // The warning sign is part of the entry's label, so tests that pick such a field by its
        // text must include it.
        QCOMPARE(choiceBox(panel, QStringLiteral("column:birth_date"))->currentText(), QStringLiteral("Birth date ⚠"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("fieldKind"))->text(), QStringLiteral("field"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("fieldKey"))->text(), QStringLiteral("birth_date"));
        QCOMPARE(panel->findChild<ElidedLabel*>(QStringLiteral("fieldLabel"))->fullText(), QStringLiteral("Birth date"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("fieldWarning"))->text(),
                 QStringLiteral("⚠ This column is never filled — pick the field you actually use (e.g. a custom \"birthday\" field)."));
        // Nothing has been chosen yet. A warning alone does not make the condition savable.
        QVERIFY(!saveButton(panel)->isEnabled());

        // Names inside literals and comments, and another table's fields, are not listed.
        const Loaded gifts = load(8);
        // setFields() is not called again; the list loaded with rule 1 serves the later conditions
        // too.
        state.setRule(8, autConditionSql(gifts.rule));
        QCOMPARE(choiceNames(panel), (QStringList{QStringLiteral("column:city"), QStringLiteral("column:city_code"),
                                                  QStringLiteral("column:notes")}));
        // The old label must really be gone: findChild() would still find one that is hidden or
        // only waiting for deletion.
        QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("fieldWarning")));

        state.setRule(8, QStringLiteral("c.shoe_size > 40"));
        // A column missing from the list still gets a box, named after the reference, but no entry
        // is selected in it. There is no label to show either, only the warning.
        QCOMPARE(choiceBox(panel, QStringLiteral("column:shoe_size"))->currentIndex(), -1);
        QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("fieldLabel")));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("fieldWarning"))->text(),
                 QStringLiteral("? This field is not in your list — pick a matching one."));

        // Only bookkeeping columns: nothing to map, nothing shown.
        state.setRule(4, autConditionSql(load(4).rule));
        // The window itself stays open, so an invisible panel here means that it hid itself.
        QVERIFY(state.refs().isEmpty());
        QVERIFY(!panel->isVisible());
    }

    void readOnlyWithoutTheRightToEdit()
    {
        QVERIFY(test::signInAt(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        // Guards the premise of the test: if this account had the right, the checks below would
        // say nothing about read-only mode.
        QVERIFY(!AppState::instance().can(kAutomationsEdit));
        AutFieldMapperState state;
        state.setCanEdit(AppState::instance().can(kAutomationsEdit));
        const Loaded rule = load(1);
        state.setFields(rule.fields);
        state.setRule(1, autConditionSql(rule.rule));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        QComboBox* box = choiceBox(panel, QStringLiteral("column:birth_date"));
        // The box is tested for null first, so a missing one fails the check instead of crashing
        // the test.
        QVERIFY(box && !box->isEnabled());
        QVERIFY(!saveButton(panel));
        // Label and warning stay, so a reader without the right can still see which field is in
        // trouble.
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("fieldLabel")));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("fieldWarning")));
    }

    void confirmedSaveSendsTheRewrite()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded rule = load(1);
        const QString original = autConditionSql(rule.rule);
        // Registered before the save, so that cleanup() puts the condition back even if a later
        // check fails.
        m_restore.insert(1, original);
        state.setFields(rule.fields);
        state.setRule(1, original);
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        QSignalSpy saved(&state, &AutFieldMapperState::saved);

        // Keyboard only: step through the drop-down to the custom birthday, tab to the button.
        QTRY_VERIFY(panel->isVisible());
        choiceBox(panel, QStringLiteral("column:birth_date"))->setFocus();
        // Each Down on the closed box moves to the next entry, so fields on the way are chosen
        // briefly too. The loop ends at "Birthday", when no combo box has the focus, or after 30
        // steps, so a missing entry cannot hang the test.
        for (int i = 0; i < 30 && focusedBox() && focusedBox()->currentText() != QLatin1String("Birthday"); ++i)
            QTest::keyClick(focusedBox(), Qt::Key_Down);
        QVERIFY(focusedBox());
        // Shows that the key presses reached the state and did not just change the text of the
        // box.
        QCOMPARE(state.choiceOf(QStringLiteral("column:birth_date")), QStringLiteral("custom:birthday"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        TRY_FOCUS(saveButton(panel));
        QVERIFY(saveButton(panel)->isEnabled());
        m_server.control(QStringLiteral("clear-requests"));
        QTest::keyClick(saveButton(panel), Qt::Key_Space);

        QString expected = original;
        // A plain replace would also change literals and comments. It fits here because the column
        // stands in code; onlyCodeIsRewritten() needs longer search texts.
        expected.replace(QStringLiteral("c.birth_date"), kBirthdaySql);
        // Looked up right after the key press without waiting, so save() has to open the dialog
        // before it first suspends.
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QCOMPARE(layer->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Save mapping"));
        // The message is read through its accessible name, which must hold the whole SQL that the
        // user is agreeing to.
        QCOMPARE(layer->findChild<QWidget*>(QStringLiteral("confirmMessage"))->accessibleName(),
                 QStringLiteral("Update the filter with these fields?\n\nNew SQL:\n") + expected);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);

        // wait() counts only signals that arrive after it is called. That works because the
        // request needs the event loop, which runs inside the wait.
        QVERIFY(saved.wait(10000));
        const QList<QJsonObject> sent = test::requestsTo(m_server, conditionPath(1));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("method")).toString(), QStringLiteral("PATCH"));
        // The whole body is compared, so an additional key would fail just as a wrong condition
        // would.
        QCOMPARE(sent.first().value(QStringLiteral("body")).toObject(),
                 QJsonObject({{QStringLiteral("condition_sql"), expected}}));
        QCOMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Filter updated"));
        // Reads the rule back from the server, to show that the new text was stored and not merely
        // sent.
        QCOMPARE(autConditionSql(test::runTask(api::getRule(1)).value(QStringLiteral("data")).toObject()), expected);
        // The panel now stands on the saved text: the birthday field, nothing left to save.
        QCOMPARE(choiceNames(panel), QStringList{QStringLiteral("custom:birthday")});
        QVERIFY(!saveButton(panel)->isEnabled());
    }

    // Rule 8 names c.city in code, in a string literal and in an SQL comment, next to the longer
    // c.city_code. Only the uses in code may change.
    void onlyCodeIsRewritten()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded rule = load(8);
        const QString original = autConditionSql(rule.rule);
        m_restore.insert(8, original);
        state.setFields(rule.fields);
        state.setRule(8, original);
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        QSignalSpy saved(&state, &AutFieldMapperState::saved);
        pick(panel, QStringLiteral("column:city"), QStringLiteral("Delivery city ⚠"));
        // This label contains an apostrophe and double quotes. The SQL must be built from the
        // field's key, tier, and not from the label.
        pick(panel, QStringLiteral("column:notes"), QStringLiteral("Client's \"VIP\" tier"));
        QTest::mouseClick(saveButton(panel), Qt::LeftButton);
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QVERIFY(saved.wait(10000));

        QString expected = original;
        // The search text includes the AND before the column and the value after it, so
        // '%c.city%', the comment and c.city_code do not match.
        expected.replace(QStringLiteral("AND c.city = 'Yerevan'"), QStringLiteral("AND c.custom_fields->>'$.delivery_city' = 'Yerevan'"));
        expected.replace(QStringLiteral("AND c.notes NOT LIKE"), QStringLiteral("AND c.custom_fields->>'$.tier' NOT LIKE"));
        const QString stored = autConditionSql(test::runTask(api::getRule(8)).value(QStringLiteral("data")).toObject());
        QCOMPARE(stored, expected);
        QVERIFY(stored.contains(QStringLiteral("'%c.city%'")));
        QVERIFY(stored.contains(QStringLiteral("-- c.city is the delivery city; c.city_code")));
        // VIP occurs only in the label of the chosen field, so finding it here would mean that
        // display text had reached the SQL.
        QVERIFY(!stored.contains(QStringLiteral("VIP")));
    }

    void cancelSendsNothing()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        const Loaded rule = load(8);
        state.setFields(rule.fields);
        state.setRule(8, autConditionSql(rule.rule));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        pick(panel, QStringLiteral("column:city"), QStringLiteral("Delivery city ⚠"));
        m_server.control(QStringLiteral("clear-requests"));
        QTest::mouseClick(saveButton(panel), Qt::LeftButton);
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        // The dialog closes through the event loop. Waiting for that also lets save() take in the
        // answer before the log is read.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // A later request marks the end: anything the save had sent would be logged before it.
        test::runTask(api::getRule(8));
        QVERIFY(test::requestsTo(m_server, conditionPath(8)).isEmpty());
        // Cancelling keeps the choice, so the user can press the button again without mapping the
        // field a second time.
        QCOMPARE(state.choiceOf(QStringLiteral("column:city")), QStringLiteral("custom:delivery_city"));
        QVERIFY(saveButton(panel)->isEnabled());
    }

    // A choice sets the boxes and the save button in place: the box chosen in keeps the keyboard.
    void aChoiceKeepsItsBox()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        state.setFields(load(8).fields);
        state.setRule(8, QStringLiteral("c.city = 1 AND c.email = 2"));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        QTRY_VERIFY(panel->isVisible());
        // A QPointer becomes null when its box is deleted. That is how the check after pick()
        // tells a box updated in place from one that was rebuilt.
        const QPointer<QComboBox> email = choiceBox(panel, QStringLiteral("column:email"));
        email->setFocus();
        QVERIFY(!saveButton(panel)->isEnabled());
        pick(panel, QStringLiteral("column:email"), QStringLiteral("Phone"));
        QVERIFY(email);
        QCOMPARE(choiceBox(panel, QStringLiteral("column:email")), email.data());
        TRY_FOCUS(email.data());
        QCOMPARE(email->currentText(), QStringLiteral("Phone"));
        QVERIFY(saveButton(panel)->isEnabled());
        // Without the right, the panel is built anew read-only.
        state.setCanEdit(false);
        QVERIFY(!saveButton(panel));
        // Looked up by name again, since the change of right has replaced the boxes and the
        // earlier pointer no longer counts.
        QVERIFY(!choiceBox(panel, QStringLiteral("column:email"))->isEnabled());
    }

    // After the reload the choice for city goes with its reference, the one for email stays
    // because the new text still names it, and notes starts on its own field.
    void changedConditionRebuildsThePanel()
    {
        AutFieldMapperState state;
        state.setCanEdit(true);
        state.setFields(load(8).fields);
        state.setRule(8, QStringLiteral("c.city = 1 AND c.email = 2"));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        pick(panel, QStringLiteral("column:city"), QStringLiteral("Delivery city ⚠"));
        pick(panel, QStringLiteral("column:email"), QStringLiteral("Phone"));
        // The sheet reloads the rule after an AI edit changed its condition.
        state.setRule(8, QStringLiteral("c.email = 2 AND c.notes = 3"));
        QCOMPARE(choiceNames(panel), (QStringList{QStringLiteral("column:email"), QStringLiteral("column:notes")}));
        QCOMPARE(choiceBox(panel, QStringLiteral("column:email"))->currentText(), QStringLiteral("Phone"));
        QCOMPARE(choiceBox(panel, QStringLiteral("column:notes"))->currentText(), QStringLiteral("Notes"));
        QCOMPARE(state.rewriteSql().value_or(QString()), QStringLiteral("c.phone = 2 AND c.notes = 3"));
    }

    // The column "how" selects the way the save fails, and "text" is what both the message signal
    // and the snack bar must show.
    void failedSaveShowsItsText_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << "refused" << "You do not have permission to do this";
        QTest::newRow("not JSON") << "raw" << "Unexpected server response (HTTP 502)";
        QTest::newRow("no answer in time") << "timeout" << "Network error: No answer from the server in time";
    }

    void failedSaveShowsItsText()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        // Signs in before the rule is loaded. This account can still read the rule, so only the
        // write is refused.
        if (how == QLatin1String("refused"))
            QVERIFY(test::signInAt(m_server, QStringLiteral("manager@orvo.example"), QStringLiteral("manager1234")));
        AutFieldMapperState state;
        state.setCanEdit(true);  // the client thinks so; the server decides
        // No other test in this class uses rule 7, so a delayed write that arrives late cannot
        // disturb one.
        const Loaded rule = load(7);
        state.setFields(rule.fields);
        state.setRule(7, autConditionSql(rule.rule));
        auto* panel = new AutFieldMapper(&state, m_window.get());
        m_window->layout()->addWidget(panel);
        pick(panel, QStringLiteral("column:email"), QStringLiteral("Phone"));
        if (how == QLatin1String("raw")) {
            // The path aims the failure at the condition request. The body is not JSON, so the
            // client has no server message to show and must form its own text from the status.
            m_server.control(QStringLiteral("fail-next"), {{QStringLiteral("status"), 502},
                                                           {QStringLiteral("raw"), QStringLiteral("<html>Bad gateway</html>")},
                                                           {QStringLiteral("path"), QStringLiteral("/condition")}});
        } else if (how == QLatin1String("timeout")) {
            // The late write lands on rule 7 after this test has read what it needs.
            ApiClient::instance().setTransferTimeoutForTesting(300);
            // The answer is held back for 2000 ms while the client gives up after 300 ms, so the
            // timeout comes first and well within the 10-second wait below.
            m_server.control(QStringLiteral("delay-next"),
                             {{QStringLiteral("ms"), 2000}, {QStringLiteral("path"), QStringLiteral("/condition")}});
        }
        QSignalSpy messages(&state, &AutFieldMapperState::message);
        QTest::mouseClick(saveButton(panel), Qt::LeftButton);
        ModalLayer* layer = ModalLayer::topmost(m_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QVERIFY(messages.wait(10000));
        QCOMPARE(messages.first().first().toString(), text);
        QCOMPARE(SnackBarHost::of(m_window.get())->text(), text);
        // A failure must end the saving state and keep the choice; otherwise the button would stay
        // disabled or the user would have to choose again.
        QVERIFY(!state.isSaving());
        QVERIFY(saveButton(panel)->isEnabled());
        QCOMPARE(state.choiceOf(QStringLiteral("column:email")), QStringLiteral("column:phone"));
    }

private:
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;
    // Rule id to the condition it had before the test. cleanup() writes the entries back and then
    // empties the map.
    QMap<qint64, QString> m_restore;
};

QTEST_MAIN(FieldMapperTest)
#include "test_field_mapper.moc"
