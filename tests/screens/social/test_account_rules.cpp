// The AI reply rules of a channel account: the templates as data, the chip labels, applying a
// variation (its first placeholder selected), the rule body, the sheet's list, and a save the
// server refuses, against the stand-in.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/social/account_rules.h"
#include "screens/social/rule_form_view.h"
#include "screens/social/rules_sheet.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/pill.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

// Covers the rules in three layers: the template data and pure functions, RuleFormState and
// RuleFormView placed straight in a window, and the whole RulesSheet with its edit dialog against
// the server.
class AccountRulesTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Parent of the views the tests create, so resetting it destroys them too. Pointers to a
    // sheet, its cards or a form end with it.
    std::unique_ptr<QWidget> m_window;

    // Returns once the sheet has finished its first read, so callers can count cards at once. Null
    // means that no dialog or no sheet appeared.
    RulesSheet* openSheet(qint64 accountId)
    {
        m_window = test::makeWindow({900, 800});
        ModalBuilder builder = [accountId](ModalLayer&) -> QWidget* { return new RulesSheet(accountId, "ORVO Armenia"); };
        ModalOptions options;
        options.fillHeight = true;
        options.maxWidth = 760;
        // As coroutine parameters the window, builder and options are copied into the coroutine's
        // frame; captures would go away with the temporary lambda while the dialog is still open.
        spawn([](QWidget* window, ModalBuilder b, ModalOptions o) -> QCoro::Task<> {
            auto shown = showAppModal<bool>(window, std::move(b), o);
            co_await std::move(shown);
        }(m_window.get(), std::move(builder), options));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        auto* sheet = layer ? layer->findChild<RulesSheet*>() : nullptr;
        // The result of the wait is dropped on purpose: after a timeout the sheet is still
        // returned, and the caller's own checks on its cards fail instead.
        if (sheet)
            (void)QTest::qWaitFor([sheet] { return !sheet->state()->loading(); }, 5000);
        return sheet;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Runs before each data row as well, which matters here because the chip label rows switch the
    // language.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, "social-accounts-reset");
    }

    void cleanup() { m_window.reset(); }

    void templatesAreComplete()
    {
        const QList<RuleGroupDef>& groups = social::ruleGroups();
        QCOMPARE(groups.size(), 12);
        // One set for all groups, so a key may not repeat even between two groups. The picker
        // builds its button names from these keys.
        QSet<QString> keys;
        int variations = 0;
        for (const RuleGroupDef& g : groups) {
            QVERIFY(!g.name.isEmpty() && !g.description.isEmpty() && !g.icon.isEmpty());
            for (const RuleVariationDef& v : g.variations) {
                QVERIFY2(!keys.contains(v.key), qPrintable(v.key));
                keys.insert(v.key);
                QVERIFY(!v.title.isEmpty() && !v.subtitle.isEmpty() && !v.ruleName.isEmpty() && !v.instructions.isEmpty());
                ++variations;
            }
        }
        // Fits the chip labels below: create_task has 3 variations, create_request and
        // update_contact 2 each, which makes 7 and leaves 9 for the other nine groups.
        QCOMPARE(variations, 16);
        QCOMPARE(groups.first().key, QStringLiteral("send_reply"));
        QCOMPARE(groups.last().key, QStringLiteral("set_ai_summary"));
    }

    // A count in brackets appears only for a group with several variations. Those with a single
    // one, such as add_note, show the bare text.
    void chipLabelsCountVariations_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("label");
        QTest::newRow("create_task") << "en" << "create_task" << "Create a task (3)";
        QTest::newRow("create_request, ru") << "ru" << "create_request" << QStringLiteral("Создать заявку (2)");
        QTest::newRow("update_contact, hy") << "hy" << "update_contact" << QStringLiteral("Թարմացնել կոնտակտը (2)");
        QTest::newRow("add_note, ru") << "ru" << "add_note" << QStringLiteral("Добавить заметку");
        QTest::newRow("convert, hy") << "hy" << "convert_lead_to_customer" << QStringLiteral("Դարձնել հաճախորդ");
        QTest::newRow("set_ai_summary") << "en" << "set_ai_summary" << "Emphasise in the summary";
    }

    // The chips name what a group does in the interface's language and count its variations.
    void chipLabelsCountVariations()
    {
        QFETCH(QString, lang);
        QFETCH(QString, group);
        QFETCH(QString, label);
        // Set before the label is asked for, as ruleChipLabel builds its text in the language
        // current at the call.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        const RuleGroupDef* g = social::ruleGroup(group);
        QVERIFY(g);
        QCOMPARE(social::ruleChipLabel(*g), label);
    }

    // "variation" is an index into the group's list, so 1 is the second entry. The expected
    // selection includes the square brackets, so typing over it replaces the whole placeholder.
    void applyingSelectsTheFirstPlaceholder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("variation");
        QTest::addColumn<QString>("selected");  // empty: nothing selected
        QTest::newRow("assign_generic") << "assign_contact_to" << 0 << QStringLiteral("[Անուն Ազգանուն]");
        QTest::newRow("convert_generic") << "convert_lead_to_customer" << 0 << QString();
        QTest::newRow("lead_generic") << "create_contact_or_lead" << 0 << QString();
        QTest::newRow("update_lead_score") << "update_contact" << 1 << QString();
        QTest::newRow("task_urgent") << "create_task" << 1 << QStringLiteral("[հաճախորդի անունից]");
        QTest::newRow("reply_generic") << "send_reply" << 0
                                       << QStringLiteral("[նկարագրեք պայմանը — օր.՝ «հարցնում է գործակից ժամերի մասին»]");
    }

    void applyingSelectsTheFirstPlaceholder()
    {
        QFETCH(QString, group);
        QFETCH(int, variation);
        QFETCH(QString, selected);
        m_window = test::makeWindow();
        // The view is a child of the window and goes with it in cleanup(). No rule is passed, so
        // the form is for a new one.
        auto* view = new RuleFormView(new RuleFormState(1, std::nullopt), m_window.get());
        view->show();
        // Both fields hold text beforehand, which shows that a template replaces what was typed
        // and is not added to it.
        QTest::keyClicks(view->nameEdit(), "half-written");
        view->instructionsEdit()->setPlainText("typed before");
        const RuleGroupDef* g = social::ruleGroup(group);
        // Called on the state, not through a chip, so the checks that follow also prove that the
        // view follows the state.
        view->state()->applyVariation(*g, g->variations.at(variation));
        QCOMPARE(view->nameEdit()->text(), g->variations.at(variation).ruleName);
        QCOMPARE(view->instructionsEdit()->toPlainText(), g->variations.at(variation).instructions);
        QCOMPARE(view->state()->instructions, g->variations.at(variation).instructions);
        // selectedText() is empty when nothing is selected, which matches the rows whose
        // instructions have no placeholder.
        QCOMPARE(view->instructionsEdit()->textCursor().selectedText(), selected);
        QCOMPARE(view->state()->selectedGroup(), group);
        QVERIFY(view->findChild<QPushButton*>("template_" + group)->isChecked());
    }

    void unclosedBracketPutsTheCursorThere()
    {
        // The pair is a start and a length. In "ab [cd" the bracket opens at 3 and never closes,
        // so the result is (3, 0), a cursor without a selection.
        QCOMPARE(social::placeholderSelection("ab [cd"), (std::optional<std::pair<int, int>>(std::pair(3, 0))));
        // The first of two placeholders wins: "[b]" starts at 2 and is 3 characters long with its
        // brackets.
        QCOMPARE(social::placeholderSelection("a [b] [c]"), (std::optional<std::pair<int, int>>(std::pair(2, 3))));
        QVERIFY(!social::placeholderSelection("none"));
    }

    void pickerCancelLeavesTheTexts()
    {
        m_window = test::makeWindow();
        auto* view = new RuleFormView(new RuleFormState(1, std::nullopt), m_window.get());
        view->show();
        QTest::keyClicks(view->nameEdit(), "Mine");
        // This group has several variations, so the press opens a picker and applies nothing yet.
        view->findChild<QPushButton*>("template_create_task")->click();
        ModalLayer* picker = test::awaitDialog(m_window.get());
        QVERIFY(picker);
        // The underscore in the pattern keeps the "variationCancel" button out of the count.
        QCOMPARE(picker->findChildren<QPushButton*>(QRegularExpression("^variation_")).size(), 3);
        picker->findChild<QPushButton*>("variationCancel")->click();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QCOMPARE(view->nameEdit()->text(), QStringLiteral("Mine"));
        // The group counts as selected only once a variation is chosen. The chip must match,
        // although the press itself could have left the button checked.
        QVERIFY(view->state()->selectedGroup().isEmpty());
        QVERIFY(!view->findChild<QPushButton*>("template_create_task")->isChecked());
        // Choosing one applies it (once the press that opened the picker has ended).
        QTRY_VERIFY(!pageFlowRuns(view));
        // The second press has to wait for pageFlowRuns() to turn false, because the flow of the
        // first one may outlast its dialog by a moment.
        view->findChild<QPushButton*>("template_create_task")->click();
        picker = test::awaitDialog(m_window.get());
        QVERIFY(picker);
        picker->findChild<QPushButton*>("variation_task_quote_followup")->click();
        QTRY_COMPARE(view->nameEdit()->text(), QStringLiteral("Ուղարկել գնառաջարկ"));
        QCOMPARE(view->instructionsEdit()->textCursor().selectedText(), QStringLiteral("[անունը]"));
    }

    void bodyKeepsAnEditedRulesDescription_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QJsonValue>("description");
        // The description is not edited in this form: a new rule sends an explicit null, and a
        // stored rule sends back what it had, so that saving does not wipe it.
        QTest::newRow("new rule") << QJsonObject{} << QJsonValue(QJsonValue::Null);
        QTest::newRow("edited rule") << QJsonObject{{"id", 4}, {"description", "Working hours"}} << QJsonValue("Working hours");
    }

    void bodyKeepsAnEditedRulesDescription()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QJsonValue, description);
        // The empty object in the row stands for a new rule and becomes nullopt; an existing
        // record goes in as it is.
        RuleFormState form(7, rule.isEmpty() ? std::nullopt : std::optional(rule));
        form.name = QStringLiteral("  Name ");
        form.instructions = QStringLiteral(" Do it \n");
        const OrderedJsonObject body = form.body();
        // The key order is checked before parsing, since QJsonObject would sort the names. All
        // five keys are present even when the description is null.
        QCOMPARE(body.keys(), (QStringList{"social_account_id", "name", "description", "instructions", "is_active"}));
        const QJsonObject sent = QJsonDocument::fromJson(body.toJson()).object();
        QCOMPARE(sent.value("social_account_id").toInt(), 7);
        QCOMPARE(sent.value("name").toString(), QStringLiteral("Name"));
        QCOMPARE(sent.value("instructions").toString(), QStringLiteral("Do it"));
        // Compared as a QJsonValue, so null and an absent key, which reads as Undefined, are not
        // taken for equal.
        QCOMPARE(sent.value("description"), description);
        // A new rule starts active; a stored one without the flag is off.
        QCOMPARE(sent.value("is_active").toBool(), rule.isEmpty());
    }

    void sheetListsTheAccountsRules()
    {
        RulesSheet* sheet = openSheet(1);
        QVERIFY(sheet);
        const QList<QJsonObject> reads = test::sent(m_server, "GET", "/social-accounts/rules");
        // Opening the sheet must read the list exactly once, and the query must limit it to the
        // account in question.
        QCOMPARE(reads.size(), 1);
        QCOMPARE(test::queryOf(reads.last()).value("account_id"), QStringLiteral("1"));
        const QList<QWidget*> cards = sheet->findChildren<QWidget*>("ruleCard");
        QCOMPARE(cards.size(), 3);
        // Finds a card by the rule id it carries as a property, so the checks do not depend on the
        // order of the cards. Gives null when no card has the id.
        const auto cardOf = [&](qint64 id) -> QWidget* {
            for (QWidget* c : cards)
                if (c->property("ruleId").toLongLong() == id)
                    return c;
            return nullptr;
        };
        for (qint64 id : {1, 2, 4})
            QVERIFY2(cardOf(id), qPrintable(QString::number(id)));
        QVERIFY(!cardOf(1)->findChild<Pill*>("ruleDisabled"));
        QVERIFY(cardOf(2)->findChild<Pill*>("ruleDisabled"));  // no "is_active": off
        // A rule without a name shows a dash, so its card does not look empty.
        QCOMPARE(cardOf(4)->findChild<ElidedLabel*>("ruleName")->fullText(), QStringLiteral("—"));
        QCOMPARE(cardOf(1)->findChild<QLabel*>("ruleDescription")->text(), QStringLiteral("Working hours"));
        QVERIFY(!cardOf(2)->findChild<QLabel*>("ruleDescription"));

        RulesSheet* empty = nullptr;
        // Closes the first sheet before the second opens. From here on sheet, cards and cardOf
        // must not be used.
        m_window.reset();
        empty = openSheet(3);
        QVERIFY(empty);
        QVERIFY(empty->findChildren<QWidget*>("ruleCard").isEmpty());
        QCOMPARE(empty->findChild<QLabel*>("emptyText")->text(), QStringLiteral("No rules"));
    }

    void refusedSaveKeepsTheDialog()
    {
        RulesSheet* sheet = openSheet(1);
        QVERIFY(sheet);
        // Remembered for two uses: awaitDialog needs it to tell the edit dialog from the sheet
        // already open, and the end of the test checks that this layer is on top again.
        ModalLayer* sheetLayer = ModalLayer::topmost(m_window.get());
        QWidget* card = nullptr;
        for (QWidget* c : sheet->findChildren<QWidget*>("ruleCard"))
            if (c->property("ruleId").toLongLong() == 1)
                card = c;
        QVERIFY(card);
        card->findChild<QToolButton*>("editRule")->click();
        ModalLayer* dialog = test::awaitDialog(m_window.get(), sheetLayer);
        QVERIFY(dialog);
        auto* form = dialog->findChild<RuleFormView*>();
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Ժամերի մասին հարց"));
        // Cleared first, because keyClicks would otherwise add to the stored name.
        form->nameEdit()->setText(QString());
        QTest::keyClicks(form->nameEdit(), "Hours");
        test::plantAnswer(m_server, "/api/v1/social-accounts/rules/1", {{"success", false}, {"error", "Rule limit reached"}}, 422);
        form->findChild<BusyButton*>("ruleSave")->click();
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Rule limit reached"));
        // The edit dialog, not the sheet under it, must still be on top after the refusal, with
        // the typed name kept and Save ready for another press.
        QCOMPARE(ModalLayer::topmost(m_window.get()), dialog);
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Hours"));
        QVERIFY(!form->saveState()->busy());
        QVERIFY(form->findChild<BusyButton*>("ruleSave")->isEnabled());
        // Blank texts are refused before anything is sent.
        form->instructionsEdit()->setPlainText("   ");
        // Empties the request log, so the refused PUT from before and the sheet's first read do
        // not count in the checks below.
        test::controlOk(m_server, "clear-requests");
        form->findChild<BusyButton*>("ruleSave")->click();
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Name and instructions are required"));
        QCOMPARE(test::sent(m_server, "PUT", "/social-accounts/rules/1").size(), 0);
        // A good save closes the dialog and reloads the sheet.
        form->instructionsEdit()->setPlainText("Answer with the hours");
        form->findChild<BusyButton*>("ruleSave")->click();
        // Equality with the sheet's layer shows two things at once: the edit dialog has closed and
        // the sheet has stayed open.
        QTRY_COMPARE(ModalLayer::topmost(m_window.get()), sheetLayer);
        const QJsonObject body = test::sent(m_server, "PUT", "/social-accounts/rules/1").last().value("body").toObject();
        // The form was opened from the stored rule and its description goes back unchanged, though
        // only the name and instructions were edited.
        QCOMPARE(body.value("description").toString(), QStringLiteral("Working hours"));
        QCOMPARE(body.value("name").toString(), QStringLiteral("Hours"));
        // The log was emptied after the first read, so this single GET is the reload that follows
        // the successful save.
        QTRY_COMPARE(test::sent(m_server, "GET", "/social-accounts/rules").size(), 1);
    }
};

// Gives this source a main() of its own, so these tests run as a program separate from those of
// the account form.
QTEST_MAIN(AccountRulesTest)
#include "test_account_rules.moc"
