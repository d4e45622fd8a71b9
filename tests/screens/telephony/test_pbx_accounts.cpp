// The PBX administration page against the stand-in: the webhook address (whole for a manager,
// masked otherwise), the pills and a rule's account, what each user may do, the table's breakpoint,
// a failed load of the rules, deleting, copying, and the AI rule form (its account choice, the
// body of a new and an edited rule, the required fields, one save at a time).

#include "app_fixture.h"
#include "dialog_probe.h"
#include "fakes.h"
#include "screen_window.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "platform/platform.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "screens/telephony/pbx_accounts_state.h"
#include "screens/telephony/pbx_rule_form.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/rule_template_catalog.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/chip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;
using test::inDialog;

namespace {

// Used whole for planted answers and for requestsTo(); it lies under the accounts' path, yet the
// tests count the two lists separately.
const QString kRules = QStringLiteral("/api/v1/pbx-accounts/rules");
// Positions in the table's model, counted from 0. They have to follow the page's column order: a
// column put in before them shifts both.
constexpr int kWebhookColumn = 2;
constexpr int kActionsColumn = 6;

}  // namespace

// Most tests go through the whole page: sign in as some user, plant answers if needed, open the
// page, then act and compare requests or widgets. Answers for the first load must be planted
// before openScreen(), since opening the page starts that load.
class PbxAccountsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

    // The width decides the layout: the default 1200 gives the table, anything under 760 the
    // cards. The result of the wait is dropped, so a test has to check for itself that the rows it
    // needs are there.
    PbxAccountsScreen* openScreen(QSize size = {1200, 800})
    {
        auto* screen = test::showInWindow<PbxAccountsScreen>(m_window, size);
        (void)QTest::qWaitFor([screen] { return !screen->state()->loading(); }, 5000);
        return screen;
    }

    bool signIn(const QString& who)
    {
        // "demo" is the user the reset signs in by default; for another name the login is put
        // together from the name itself.
        if (!(who == u"demo" ? test::resetInEnglish(m_server)
                             : test::resetInEnglish(m_server, who + QStringLiteral("@orvo.example"), who + QStringLiteral("1234"))))
            return false;
        // The server's PBX data goes back to its starting state first and the log is cleared last,
        // so each test begins with known rows and a count of zero.
        test::controlOk(m_server, "pbx-reset");
        test::controlOk(m_server, "clear-requests");
        return true;
    }

    // Returns null if the form is not there within 5 seconds; callers check the pointer before
    // using it.
    PbxRuleFormSheet* awaitRuleForm()
    {
        (void)QTest::qWaitFor([this] { return inDialog<PbxRuleFormSheet>(m_window.get(), "pbxRuleForm") != nullptr; }, 5000);
        return inDialog<PbxRuleFormSheet>(m_window.get(), "pbxRuleForm");
    }

    // Returns the whole log entry of the last such request, not its body: the caller still has to
    // take "body_text" from it. Without a request the object is empty.
    QJsonObject lastBody(const QString& method, const QString& path)
    {
        const QList<QJsonObject> sent = test::sent(m_server, method, path);
        return sent.isEmpty() ? QJsonObject{} : sent.constLast();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void cleanup() { m_window.reset(); }

    // Covers the address as text only, with no page open. The expected addresses are built on the
    // client's own base address, so they hold for whatever port the server got.
    void webhookAddress()
    {
        QVERIFY(signIn("demo"));
        const QString origin = ApiClient::instance().baseUrl();
        QVERIFY(!origin.isEmpty());
        QCOMPARE(PbxAccountsState::webhookUrl("abc123"), origin + "/api/pbx-webhook/abc123");
        QVERIFY(!PbxAccountsState::webhookUrl("x").contains("/v1"));
        // An empty secret leaves just the part before it, which whatEachUserMayDo() uses as its
        // prefix.
        QCOMPARE(PbxAccountsState::webhookUrl(QString()), origin + "/api/pbx-webhook/");
        // Four dots and the last four characters: "whk_main_5f2c9a1e7b3d4c60" ends in "4c60". With
        // no secret only the dots remain.
        QCOMPARE(PbxAccountsState::maskedWebhookUrl("whk_main_5f2c9a1e7b3d4c60"), origin + "/api/pbx-webhook/••••4c60");
        QCOMPARE(PbxAccountsState::maskedWebhookUrl(QString()), origin + "/api/pbx-webhook/••••");
        const QJsonObject account{{"webhook_secret", "0123456789abcdef"}};
        // The second argument says whether the user may manage accounts: true gives the address
        // whole, false gives the last four characters, here "cdef".
        QCOMPARE(PbxAccountsScreen::shownWebhookUrl(account, true), origin + "/api/pbx-webhook/0123456789abcdef");
        QCOMPARE(PbxAccountsScreen::shownWebhookUrl(account, false), origin + "/api/pbx-webhook/••••cdef");
    }

    // Known keys get a readable label, an unknown provider or status shows its own key, a missing
    // provider counts as generic, and a missing status becomes a dash in the muted colour.
    void pills_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QRgb>("statusColour");
        QTest::newRow("viva, connected") << QJsonObject{{"provider", "viva"}, {"connection_status", "connected"}}
                                         << "VIVA Armenia" << "Connected" << kSuccessRgb;
        QTest::newRow("ucom, error") << QJsonObject{{"provider", "ucom"}, {"connection_status", "error"}} << "Ucom" << "Error"
                                     << kErrorRgb;
        QTest::newRow("no provider, pending") << QJsonObject{{"connection_status", "pending"}}
                                              << "Generic / Asterisk webhook" << "Pending" << kWarningRgb;
        QTest::newRow("generic, disconnected") << QJsonObject{{"provider", "generic"}, {"connection_status", "disconnected"}}
                                               << "Generic / Asterisk webhook" << "Disconnected" << kNeutralRgb;
        QTest::newRow("unknown key, unknown status as itself")
            << QJsonObject{{"provider", "cloudline"}, {"connection_status", "weird"}} << "cloudline" << "weird" << kNeutralRgb;
        QTest::newRow("no status") << QJsonObject{{"provider", "viva"}} << "VIVA Armenia" << "—" << T::muted().rgb();
    }
    void pills()
    {
        QVERIFY(signIn("demo"));
        QFETCH(QJsonObject, account);
        QFETCH(QRgb, statusColour);
        const PillStyle provider = pbxProviderPill(account);
        QTEST(provider.label, "provider");
        QTEST(pbxStatusPill(account).label, "status");
        // The mask removes the top byte, the alpha, so that colours with the same red, green and
        // blue compare equal even if one constant leaves the alpha out.
        QCOMPARE(pbxStatusPill(account).colour.rgb() & 0xFFFFFF, statusColour & 0xFFFFFF);
        // Only for the generic and the unknown provider is the colour fixed here; the others are
        // checked by label alone.
        if (provider.label == u"cloudline" || provider.label.startsWith(u"Generic"))
            QCOMPARE(provider.colour, T::muted());
    }

    // A rule with a null account holds for all of them. An account that is missing from the list
    // and one that is listed without a label look alike, as "#" and the id.
    void ruleAccountText_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("text");
        QTest::newRow("all accounts") << QJsonObject{{"pbx_account_id", QJsonValue::Null}} << "— For all accounts —";
        QTest::newRow("listed") << QJsonObject{{"pbx_account_id", 1}} << "Main";
        // The id may come as text and must still match the number 1 in the list.
        QTest::newRow("listed, id as text") << QJsonObject{{"pbx_account_id", "1"}} << "Main";
        QTest::newRow("listed without a label") << QJsonObject{{"pbx_account_id", 2}} << "#2";
        QTest::newRow("not listed") << QJsonObject{{"pbx_account_id", 9}} << "#9";
    }
    void ruleAccountText()
    {
        QVERIFY(signIn("demo"));
        QFETCH(QJsonObject, rule);
        // The second account has an id and nothing else, which gives the "#2" row its case.
        const QList<QJsonObject> accounts{{{"id", 1}, {"account_label", "Main"}}, {{"id", 2}}};
        QTEST(pbxRuleAccountText(rule, accounts), "text");
    }

    // The same page and data seen by two users, so that each control checked below is there for
    // the manager and absent for the viewer, while the rows themselves are the same.
    void whatEachUserMayDo_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("manage");
        QTest::newRow("manager") << "demo" << true;
        QTest::newRow("viewer") << "pbxviewer" << false;
    }
    void whatEachUserMayDo()
    {
        QFETCH(QString, user);
        QFETCH(bool, manage);
        QVERIFY(signIn(user));
        PbxAccountsScreen* screen = openScreen();
        // Four accounts and four rules are what signIn() restores; the counts of buttons further
        // down rest on these numbers.
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        QCOMPARE(screen->state()->rules().size(), 4);
        QCOMPARE(screen->addAccountButton()->isVisibleTo(screen), manage);
        QCOMPARE(screen->newRuleButton()->isVisibleTo(screen), manage);
        QCOMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::dataTable);
        JsonRowsModel* m = screen->table()->model();
        // The viewer's action cell must be empty, not filled with disabled icons.
        QCOMPARE(test::cellActionIcons(m->cell(0, kActionsColumn)), (manage ? QStringList{"edit", "delete_outline"} : QStringList{}));
        QCOMPARE(test::cellActionIcons(m->cell(0, kWebhookColumn)), (manage ? QStringList{"content_copy"} : QStringList{}));
        // With an empty secret the address ends after its last slash, so either form of the cell
        // can be built by adding to it.
        const QString prefix = PbxAccountsState::webhookUrl(QString());
        // The stand-in sends the secret only to managers; the others see it masked either way.
        QCOMPARE(m->cell(0, kWebhookColumn).text, manage ? prefix + "whk_main_5f2c9a1e7b3d4c60" : prefix + "••••");
        // One button for each of the four rules, or none at all.
        QCOMPARE(screen->findChildren<QToolButton*>("editRule").size(), manage ? 4 : 0);
        QCOMPARE(screen->findChildren<QToolButton*>("deleteRule").size(), manage ? 4 : 0);
        QCOMPARE(screen->findChildren<QWidget*>("ruleInactivePill").size(), 1);
        QStringList ruleAccounts;
        for (QLabel* label : screen->findChildren<QLabel*>("ruleAccount"))
            ruleAccounts.append(label->text());
        // The labels follow the order of the rules: null, account 1, account 9, account 2. Account
        // 9 is not in the list, so its rule falls back to the id.
        QCOMPARE(ruleAccounts, (QStringList{"— For all accounts —", "Main office (VIVA)", "#9", "Support line (Ucom)"}));
        // The last rule has an empty description, and that must not produce a label of its own.
        QCOMPARE(screen->findChildren<QLabel*>("ruleDescription").size(), 1);

        // Narrow: cards, a menu only for a manager, the copy button likewise.
        m_window->resize(500, 800);
        QTRY_COMPARE(screen->table()->currentLayout(), ResponsiveTable::Layout::narrow);
        // The cards are made when the layout changes, so they can come a little later than the new
        // layout is reported.
        QTRY_VERIFY(!screen->findChildren<QWidget*>("pbxAccountCard").isEmpty());
        // isEmpty() is the reverse of "there are some", hence the comparison with !manage.
        QCOMPARE(screen->findChildren<QToolButton*>("accountMenu").isEmpty(), !manage);
        QCOMPARE(screen->findChildren<QToolButton*>("copyWebhook").isEmpty(), !manage);
        // The account's error text is no matter of rights: both users see it.
        QVERIFY(!screen->findChildren<QLabel*>("accountError").isEmpty());
    }

    // The header, every account and every rule scroll as one page, wide and narrow: neither the
    // accounts nor the rules scroll by themselves; the webhook addresses in the monospaced font.
    void onePageScrollsAsAWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1200;
        QTest::newRow("cards at 360") << 360;
    }
    void onePageScrollsAsAWhole()
    {
        QFETCH(int, width);
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen({width, 640});
        QTRY_VERIFY(!screen->findChildren<QWidget*>("pbxRuleCard").isEmpty());
        auto* page = screen->findChild<QScrollArea*>("pbxAccountsScroll");
        QVERIFY(page && page->isVisible());
        // Lists the scroll areas around a widget from the nearest outwards. Exactly one entry, the
        // page, means that nothing in between scrolls. The search starts at the parent, so a
        // widget that is a scroll area itself is not counted.
        const auto scrollsIn = [](const QWidget* w) {
            QList<const QAbstractScrollArea*> areas;
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
                    areas.append(area);
            return areas;
        };
        for (const char* name : {"pbxSubtitle", "pbxRulesList"})
            QCOMPARE(scrollsIn(screen->findChild<QWidget*>(name)), (QList<const QAbstractScrollArea*>{page}));
        ResponsiveTable* table = screen->table();
        QVERIFY(scrollsIn(table) == (QList<const QAbstractScrollArea*>{page}));
        // The table and the cards are different classes, so both are cast to their common base to
        // fit one expression. Which of them is in use follows from the width: 360 gives the cards,
        // 1200 the table.
        const QAbstractScrollArea* own = width < 760 ? static_cast<QAbstractScrollArea*>(table->cards())
                                                     : static_cast<QAbstractScrollArea*>(table->dataTable());
        QVERIFY(own->isVisible());
        // A maximum of 0 means the inner view is as tall as its content and has nothing to scroll.
        // It is waited for because heights settle only after the layout has run.
        QTRY_COMPARE(own->verticalScrollBar()->maximum(), 0);
        // The page itself scrolls: its content is taller than the window.
        QVERIFY(page->verticalScrollBar()->maximum() > 0);
        // The table takes the font from the cell's mark, while a card has a label of its own,
        // which is checked below.
        QVERIFY(table->model()->cell(0, kWebhookColumn).mono);
        if (width < 760) {
            // QFontInfo describes the font actually in use, where the label's QFont only tells
            // what was asked for.
            const QFont shown = screen->findChildren<QLabel*>("webhookUrl").constFirst()->font();
            QVERIFY(QFontInfo(shown).fixedPitch());
        }
    }

    void breakpointAndEmptyLists()
    {
        QVERIFY(signIn("demo"));
        // Both answers are planted before the page opens, because its first load is the one that
        // must get them.
        test::plantAnswer(m_server, "/api/v1/pbx-accounts", {{"success", true}, {"data", QJsonArray{}}});
        test::plantAnswer(m_server, kRules, {{"success", true}});
        PbxAccountsScreen* screen = openScreen();
        // Asked directly with the page's own options, so the exact edge, 759 against 760, needs no
        // resizing of the window.
        QCOMPARE(ResponsiveTable::layoutFor(759, screen->table()->options()), ResponsiveTable::Layout::narrow);
        QCOMPARE(ResponsiveTable::layoutFor(760, screen->table()->options()), ResponsiveTable::Layout::dataTable);
        // No accounts and a rules answer without "data": both cards say so.
        auto* none = screen->findChild<QLabel*>("pbxNoAccounts");
        // The wait also covers a missing label: the pointer is checked first, and the label must
        // be visible, not just exist.
        QTRY_VERIFY(none && none->isVisible());
        QCOMPARE(none->text(), QStringLiteral("No PBX accounts yet"));
        QTRY_VERIFY(screen->findChild<QLabel*>("pbxNoRules"));
        QCOMPARE(screen->findChild<QLabel*>("pbxNoRules")->text(), QStringLiteral("No rules"));
    }

    void failedRulesShowTheErrorForThePage()
    {
        QVERIFY(signIn("demo"));
        // Only the rules fail; the accounts are answered as usual. The page still shows none of
        // them, because the two loads succeed or fail together.
        test::plantAnswer(m_server, kRules, {{"success", false}, {"error", "Rules are down"}}, 503);
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->error(), std::optional<QString>("Rules are down"));
        QVERIFY(screen->state()->accounts().isEmpty());
        auto* retry = screen->findChild<QPushButton*>("retryButton");
        QVERIFY(retry && retry->isVisible());
        // The error takes the table's place instead of standing beside an empty one.
        QVERIFY(!screen->table()->isVisible());
        // The planted failure was used up by the first load, so this one brings both lists.
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(screen->state()->rules().size(), 4);
        QVERIFY(!screen->state()->error());
        QCOMPARE(screen->state()->accounts().size(), 4);
        // F5 loads both again.
        test::controlOk(m_server, "clear-requests");
        QTest::keyClick(screen->table(), Qt::Key_F5);
        QTRY_COMPARE(test::requestsTo(m_server, kRules).size(), 1);
        // Only the wait above is needed: by the time the rules are asked for, the accounts must
        // have been asked for once as well, and no more than once.
        QCOMPARE(test::requestsTo(m_server, "/api/v1/pbx-accounts").size(), 1);
    }

    void deleteAsksThenReloads()
    {
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->rules().size(), 4);
        // The first round cancels, the second confirms, both on the rule at index 1. The list
        // going from 4 to 3 and a single DELETE in the log together show that the cancelled round
        // sent nothing.
        for (const bool confirm : {false, true}) {
            spawn(screen->confirmDeleteRule(screen->state()->rules().at(1)));
            QVERIFY(test::awaitDialog(m_window.get()));
            QVERIFY(test::confirmText(m_window.get()).contains("Delete this rule?"));
            QTest::mouseClick(test::dialogButton(m_window.get(), confirm ? "Delete" : "Cancel"), Qt::LeftButton);
            QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
            // The delete may be pressed again once its flow has ended with the dialog.
            QTRY_VERIFY(!screen->state()->flows()->anyRunning());
        }
        QTRY_COMPARE(screen->state()->rules().size(), 3);
        QCOMPARE(test::sent(m_server, "DELETE", "/pbx-accounts/rules/2").size(), 1);
        // A refused delete shows why and changes nothing.
        test::plantAnswer(m_server, "/api/v1/pbx-accounts/1", {{"success", false}, {"error", "Account in use"}}, 409);
        spawn(screen->confirmDeleteAccount(screen->state()->accounts().at(0)));
        QVERIFY(test::awaitDialog(m_window.get()));
        QTest::mouseClick(test::dialogButton(m_window.get(), "Delete"), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Account in use"));
        // The refused account stays in the list.
        QCOMPARE(screen->state()->accounts().size(), 4);
    }

    void copyPutsTheWholeAddressOnTheClipboard()
    {
        QVERIFY(signIn("demo"));
        // The narrow width is chosen because in the cards the copy button is a widget that can be
        // clicked; in the table it is an icon within a cell.
        PbxAccountsScreen* screen = openScreen({500, 800});
        QTRY_VERIFY(!screen->findChildren<QToolButton*>("copyWebhook").isEmpty());
        // The cast gives null if the registered clipboard is not the test's own, and the check
        // below then stops the test before the pointer is used.
        auto* clipboard = dynamic_cast<test::FakeClipboardText*>(platform::Registry::clipboardText());
        QVERIFY(clipboard);
        QTest::mouseClick(screen->findChildren<QToolButton*>("copyWebhook").constFirst(), Qt::LeftButton);
        QCOMPARE(clipboard->writes, 1);
        // The address is copied with the full secret, not in its masked form.
        QCOMPARE(clipboard->text, PbxAccountsState::webhookUrl("whk_main_5f2c9a1e7b3d4c60"));
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Copied"));
    }

    // The account is read before its form opens; when that read fails, the message is shown and no
    // form follows.
    void failedDetailOpensNoForm()
    {
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        test::controlOk(m_server, "clear-requests");
        test::plantAnswer(m_server, "/api/v1/pbx-accounts/2", {{"success", false}, {"error", "Gone"}}, 404);
        // Run to its end instead of spawned: with no form to wait for, the call finishes by
        // itself, and the message can be compared at once. Index 1 is account 2, whose path has
        // the planted 404.
        test::runTask(screen->openAccountForm(screen->state()->accounts().at(1)));
        QCOMPARE(test::snackText(m_window.get()), QStringLiteral("Gone"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
        // The failed read is the only request, so the page did not load its lists again
        // afterwards.
        QCOMPARE(test::requestLog(m_server).size(), 1);
    }

    // Edit reads the account before its form opens: pressed again meanwhile, it reads nothing
    // more and opens no second form.
    void editPressedTwiceOpensOneForm()
    {
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        test::controlOk(m_server, "clear-requests");
        // A copy, so that both presses open the same account whatever happens to the list in
        // between.
        const QJsonObject account = screen->state()->accounts().at(1);
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] { spawn(screen->openAccountForm(account)); }), 1);
        QVERIFY(inDialog<QWidget>(m_window.get(), "pbxAccountForm"));
        // The second press must be stopped before the read, not only before the form: one request,
        // not two.
        QCOMPARE(test::requestsTo(m_server, "/api/v1/pbx-accounts/2").size(), 1);
    }

    // An account's numbers are changed on the server while the form is open, without its Save, so
    // a cancelled form does not mean that nothing has changed. The page therefore loads both lists
    // again however the form was closed.
    void dismissedFormStillReloads()
    {
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(screen->addAccountButton(), Qt::LeftButton);
        QWidget* form = nullptr;
        // The assignment is meant: the macro tries the expression again and again, and the pointer
        // keeps the form once it is found. The extra brackets keep the compiler from warning about
        // it.
        QTRY_VERIFY((form = inDialog<QWidget>(m_window.get(), "pbxAccountForm")));
        QTest::mouseClick(form->findChild<QPushButton*>("accountCancel"), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(test::requestsTo(m_server, kRules).size(), 1);
        QCOMPARE(test::requestsTo(m_server, "/api/v1/pbx-accounts").size(), 1);
        // The reload comes without a POST, so it was not caused by a save.
        QVERIFY(test::sent(m_server, "POST", "/pbx-accounts").isEmpty());
    }

    void accountChoices()
    {
        QVERIFY(signIn("demo"));
        // One complete account, one without an id and one without a label, for the fallbacks
        // compared below.
        const QList<QJsonObject> accounts{{{"id", 1}, {"account_label", "Main"}}, {{"account_label", "No id"}}, {{"id", 3}}};
        const auto texts = [](const QList<PbxRuleAccountChoice>& choices) {
            QStringList out;
            // An empty accountId stands for all accounts and is written as "all", which keeps it
            // apart from an account whose missing id turned into 0.
            for (const PbxRuleAccountChoice& c : choices)
                out.append(c.text + "=" + (c.accountId ? QString::number(*c.accountId) : QStringLiteral("all")));
            return out;
        };
        // An account without a label shows a dash here, where pbxRuleAccountText() would show "#"
        // and its id.
        QCOMPARE(texts(pbxRuleAccountChoices(accounts, std::nullopt)), (QStringList{"— For all accounts —=all", "Main=1", "No id=0", "—=3"}));
        // Account 3 is already listed, so nothing is added: the entry for all accounts and the
        // three given make 4.
        QCOMPARE(texts(pbxRuleAccountChoices(accounts, 3)).size(), 4);
        // Account 9 is not listed and gets an entry of its own at the end; without it a rule tied
        // to that account could not show or keep its choice.
        QCOMPARE(texts(pbxRuleAccountChoices(accounts, 9)).constLast(), QStringLiteral("#9=9"));
    }

    void newRuleFromATemplate()
    {
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->accounts().size(), 4);
        QTest::mouseClick(screen->newRuleButton(), Qt::LeftButton);
        PbxRuleFormSheet* form = awaitRuleForm();
        QVERIFY(form);
        QTRY_VERIFY(form->nameEdit()->hasFocus());
        QCOMPARE(form->catalog()->groups().size(), 9);
        // The four accounts and the entry for all of them.
        QCOMPARE(form->accountChoice()->count(), 5);
        QCOMPARE(form->accountChoice()->currentText(), QStringLiteral("— For all accounts —"));
        QVERIFY(form->activeBox()->isChecked());
        // Blank-only texts are refused in the snack bar; nothing is sent.
        QTest::keyClicks(form->nameEdit(), "   ");
        // The instructions are filled in, so the refusal below can only be due to the name of
        // three blanks.
        form->instructionsEdit()->setPlainText("Do it");
        test::controlOk(m_server, "clear-requests");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::snackText(m_window.get()), QStringLiteral("Name and instructions are required"));
        QVERIFY(test::sent(m_server, "POST", "/pbx-accounts/rules").isEmpty());
        // A template replaces both texts.
        QTest::mouseClick(form->findChild<Chip*>("ruleTemplate_add_tag"), Qt::LeftButton);
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Add a tag to the contact"));
        QVERIFY(form->instructionsEdit()->toPlainText() != QStringLiteral("Do it"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(test::sent(m_server, "POST", "/pbx-accounts/rules").size(), 1);
        // Only the two ends of the body are compared, because the text of the instructions between
        // them belongs to the template and may be reworded.
        const QString body = lastBody("POST", "/pbx-accounts/rules").value("body_text").toString();
        QVERIFY2(body.startsWith(R"({"name":"Add a tag to the contact","instructions":")"), qPrintable(body));
        // No account chosen is sent as null, and so is the description, which a new rule does not
        // have.
        QVERIFY2(body.endsWith(R"(","pbx_account_id":null,"is_active":true,"description":null})"), qPrintable(body));
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(screen->state()->rules().size(), 5);
    }

    // The index is the rule's place in the list. The tails show that saving without a change keeps
    // what the rule had: null stays null and an empty description stays empty, an inactive rule
    // stays inactive, and account 9 is kept although it is not listed.
    void editedRuleKeepsItsAccountAndDescription_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tail");
        QTest::newRow("unlisted account") << 2 << "#9" << R"("pbx_account_id":9,"is_active":true,"description":null})";
        QTest::newRow("with a description") << 1 << "Main office (VIVA)"
                                            << R"("pbx_account_id":1,"is_active":true,"description":"Asked for by the sales team in March"})";
        QTest::newRow("inactive, empty description") << 3 << "Support line (Ucom)"
                                                     << R"("pbx_account_id":2,"is_active":false,"description":""})";
    }
    void editedRuleKeepsItsAccountAndDescription()
    {
        QFETCH(int, index);
        QVERIFY(signIn("demo"));
        PbxAccountsScreen* screen = openScreen();
        QTRY_COMPARE(screen->state()->rules().size(), 4);
        const QJsonObject rule = screen->state()->rules().at(index);
        // The buttons are taken to be in the order of the rules; the comparison of the name below
        // would fail if the wrong form had opened.
        QTest::mouseClick(screen->findChildren<QToolButton*>("editRule").at(index), Qt::LeftButton);
        PbxRuleFormSheet* form = awaitRuleForm();
        QVERIFY(form);
        QTEST(form->accountChoice()->currentText(), "shown");
        QCOMPARE(form->nameEdit()->text(), rule.value("name").toString());
        // One save at a time: the button waits for the slow answer.
        const QString path = "/pbx-accounts/rules/" + QString::number(rule.value("id").toInt());
        // The answer is held for 600 ms, which leaves time to try a second save while the first is
        // under way.
        test::controlOk(m_server, "delay-next", {{"ms", 600}, {"path", path}});
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(form->saveState()->busy());
        QVERIFY(!form->mainButton()->isEnabled());
        // Called directly, since a disabled button would swallow a click: the form itself has to
        // refuse a second save while busy.
        form->submit();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> sent = test::sent(m_server, "PUT", path);
        // Counted after the dialog has closed, when the first save has finished; a second PUT
        // would show up here.
        QCOMPARE(sent.size(), 1);
        QFETCH(QString, tail);
        // The name and the instructions come earlier in the body and are left out of the
        // comparison; on failure the whole body is printed.
        QVERIFY2(sent.constFirst().value("body_text").toString().endsWith(tail),
                 qPrintable(sent.constFirst().value("body_text").toString()));
    }
};

QTEST_MAIN(PbxAccountsTest)
#include "test_pbx_accounts.moc"
