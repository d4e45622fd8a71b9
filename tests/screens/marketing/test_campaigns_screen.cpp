// The campaigns page against the stand-in: the type selector in the list query, the counts
// (one that fails shows "…"), what each right shows, the form's save from inside its dialog (a
// refusal keeps it open with everything typed), delete, and the AI generation's reload.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/marketing/campaigns_screen.h"
#include "screens/marketing/campaigns_state.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/status_pills.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// The two paths name the same address for different helpers: test::sent takes it without the
// prefix, test::plantAnswer with the full /api/v1 path. Paths of one campaign are built by
// appending to the first, as in kCampaigns + "/26".
const QString kCampaigns = QStringLiteral("/marketing-posts/campaigns");
const QString kCampaignsLog = QStringLiteral("/api/v1/marketing-posts/campaigns");
// The account the rights tests sign in with instead of the one init() leaves signed in. Its
// campaigns page starts with the view action alone, which is the state both tests check before
// they grant more.
const QString kViewerEmail = QStringLiteral("campaignview@orvo.example");
const QString kViewerPassword = QStringLiteral("campaignview1234");

// A request without a query gives an empty object, so contains() is false and value() reads as an
// empty string.
QJsonObject queryOf(const QJsonObject& request) { return request.value("query").toObject(); }

// The list loads (not the counts) among `requests`.
QList<QJsonObject> pageLoads(const QList<QJsonObject>& requests)
{
    // List and counts go to the same address and differ by their limit: "25" for a page of rows,
    // "1" for a count. With another page size in the screen this list would stay empty and the
    // tests waiting for one load would time out.
    QList<QJsonObject> loads;
    for (const QJsonObject& r : requests)
        if (queryOf(r).value("limit").toString() == QLatin1String("25"))
            loads.append(r);
    return loads;
}

// Gives the values in the order of the cards. The first is the total of all campaigns, which the
// tests compare with the list's own total; the screen must already have its card row, as the
// pointer is used unchecked.
QStringList cardValues(CampaignsScreen* screen)
{
    QStringList values;
    for (const StatCard& card : screen->findChild<StatCardsRow*>(QStringLiteral("campaignCards"))->cards())
        values.append(card.value);
    return values;
}

// Asks the last column to build a cell for an empty row, so the icons depend on the signed-in
// rights and not on a campaign. The actions must stay the last column, or this reads another
// column's cell.
QStringList actionIcons(CampaignsScreen* screen)
{
    QStringList icons;
    const TableColumnDef& column = screen->listView()->options().columns.last();
    for (const CellAction& action : column.cell(QJsonObject()).actions)
        icons.append(action.icon);
    return icons;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, and again for each data row, so a
// planted right or a changed language is followed by a fresh sign-in in English. The server
// process is shared by the whole class and started once.
class CampaignsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Owns the window, and through Qt's parent relation the screen in it, so a screen pointer from
    // shown() ends with reset() or with the next shown(). Declared after the server, it is also
    // destroyed before it.
    std::unique_ptr<QWidget> m_window;

    // The page in a window of `size`, shown, once its rows and counts are there.
    CampaignsScreen* shown(QSize size = {1200, 800})
    {
        // Replaces the window of an earlier call, so a test should not keep a screen from before a
        // second shown().
        m_window = test::makeWindow(size);
        auto* screen = new CampaignsScreen(m_window.get());
        screen->resize(m_window->size());
        screen->show();
        (void)QTest::qWaitFor([screen] {
            // Waits for rows and for the draft count, at most 5 s. The result is dropped: the
            // caller gets the screen either way, and a load that did not come shows in the
            // caller's own checks.
            return !screen->state()->list()->rows().isEmpty() && screen->state()->counts().draft.has_value();
        }, 5000);
        return screen;
    }
    // Signs `permissions` in instead of the signed-in user's own, as a new bootstrap record does.
    void grant(const QStringList& permissions)
    {
        // Starts from the real record, so that what is not about rights (language, company data
        // and the like) stays as the server gave it.
        QJsonObject answer = test::runTask(ApiClient::instance().get(QStringLiteral("/app/bootstrap")));
        QJsonObject data = answer.value("data").toObject();
        // QJsonObject hands out copies, so each changed object has to be put back into the one
        // around it, from the inside out: user into data, then data into answer. Without these
        // inserts the planted record would still hold the old values.
        QJsonObject user = data.value("user").toObject();
        user.insert("role", "operator");
        data.insert("user", user);
        data.insert("permissions", QJsonArray::fromStringList(permissions));
        answer.insert("data", data);
        // Planted before the refresh, because the refresh is the request that has to receive it.
        // runTask waits for the refresh to end, so the new rights are in AppState when grant()
        // returns.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/app/bootstrap"), answer);
        test::runTask(AppState::instance().refreshBootstrap());
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, and the message carries the server's
    // own error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }
    void cleanup()
    {
        // Runs after a failed test too, so the window may be missing, or dialogs may still be
        // open. They are closed from the top down while window and screen still exist; the loop
        // ends when topmost() finds no layer.
        if (m_window) {
            while (ModalLayer* layer = ModalLayer::topmost(m_window.get()))
                layer->closeWithoutValue();
        }
        m_window.reset();
    }

    // The page, its form and its AI dialog fit the narrowest window in every language.
    void fitsTheNarrowestWindow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("hy") << "hy";
        QTest::newRow("ru") << "ru";
        QTest::newRow("en") << "en";
    }
    void fitsTheNarrowestWindow()
    {
        QFETCH(QString, lang);
        // Set before a screen is made, so the texts are laid out in this language from the start.
        // The next init() goes back to English.
        test::runTask(i18n::L10n::instance().setLanguage(lang));
        {
            // Made and not yet placed, the page already asks for no more than the narrowest width
            // (a window laid out around it would otherwise widen).
            CampaignsScreen fresh;
            QVERIFY2(fresh.minimumSizeHint().width() <= 360, qPrintable(QString::number(fresh.minimumSizeHint().width())));
        }
        CampaignsScreen* screen = shown({360, 700});
        // At this width the rows are drawn as cards. The size is measured after the first card is
        // there, since an empty page would ask for less width and prove nothing about the rows.
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("campaignCard")));
        QVERIFY2(screen->minimumSizeHint().width() <= 360, qPrintable(QString::number(screen->minimumSizeHint().width())));
        QCOMPARE(screen->width(), 360);
        // Pass 0 opens the form for a new campaign (no row given), pass 1 the AI dialog. Both are
        // spawned and not awaited, because their tasks go on until the dialog closes.
        for (int flow = 0; flow < 2; ++flow) {
            if (flow == 0)
                spawn(screen->form(std::nullopt));
            else
                spawn(screen->aiGenerate());
            ModalLayer* layer = test::awaitDialog(m_window.get());
            QVERIFY(layer);
            // The content fits what shows it (the scroll area's viewport or the panel), so that
            // nothing of it is cut at the right.
            QWidget* content = layer->content();
            // The parent is whatever clips the content, so its width is the one to compare with.
            // The check is retried, as the layout may settle after the dialog has appeared.
            QWidget* frame = content->parentWidget();
            QTRY_VERIFY2(content->width() <= frame->width(),
                         qPrintable(QStringLiteral("%1 > %2").arg(content->width()).arg(frame->width())));
            // QRect::right() is left + width - 1: a panel from 0 with the full width of 360 ends
            // at 359 and passes, one pixel more fails.
            QVERIFY(layer->panel()->geometry().right() < 360);
            // The dialog has to be gone before the next pass, so that the layer awaited there is
            // the one that pass opened.
            layer->closeWithoutValue();
            QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        }
    }

    // The type goes into the query from page 1 on; "All" takes it out again, from page 1.
    void typeSelectorAddsAndRemovesTheType()
    {
        CampaignsScreen* screen = shown();
        EntityListState* list = screen->state()->list();
        QVERIFY(!queryOf(test::sent(m_server, "GET", kCampaigns).first()).contains("campaign_type"));
        // Moves off page 1 first. Otherwise the "page 1" checked after the choice would also hold
        // if the selector left the page alone.
        list->nextPage();
        QTRY_COMPARE(list->page(), 2);
        // Empties the request log, so that the single page load expected below can come from
        // nothing but the choice of a type.
        test::controlOk(m_server, "clear-requests");
        auto* type = screen->findChild<QComboBox*>(QStringLiteral("typeFilter"));
        QCOMPARE(type->itemText(0), QStringLiteral("All"));
        QCOMPARE(type->itemText(3), QStringLiteral("SMS"));
        QCOMPARE(type->itemText(4), QStringLiteral("Multi-channel"));
        QCOMPARE(type->itemData(3).toString(), QStringLiteral("sms"));
        // setCurrentIndex() from code does not emit activated(), which Qt sends for a user's
        // choice. The test therefore emits it itself, after the index is set, so that a handler
        // reading either the index or the combo box sees SMS.
        type->setCurrentIndex(3);
        Q_EMIT type->activated(3);
        QTRY_COMPARE(pageLoads(test::sent(m_server, "GET", kCampaigns)).size(), 1);
        QJsonObject query = queryOf(pageLoads(test::sent(m_server, "GET", kCampaigns)).first());
        QCOMPARE(query.value("campaign_type").toString(), QStringLiteral("sms"));
        QCOMPARE(query.value("page").toString(), QStringLiteral("1"));
        // The request is logged before its answer is taken in. Page and loading state are waited
        // for first, so that the rows checked next are those of the filtered answer.
        QTRY_COMPARE(list->page(), 1);
        QTRY_VERIFY(!list->loading());
        for (const QJsonObject& row : list->rows())
            QCOMPARE(row.value("campaign_type").toString(), QStringLiteral("sms"));
        // The counts stay over all campaigns.
        for (const QJsonObject& r : test::sent(m_server, "GET", kCampaigns))
            if (queryOf(r).value("limit").toString() == QLatin1String("1"))
                QVERIFY(!queryOf(r).contains("campaign_type"));

        test::controlOk(m_server, "clear-requests");
        // Back to "All": the key has to be gone from the query and not merely empty, and the
        // state's typeFilter() has to be unset as well.
        type->setCurrentIndex(0);
        Q_EMIT type->activated(0);
        QTRY_COMPARE(pageLoads(test::sent(m_server, "GET", kCampaigns)).size(), 1);
        query = queryOf(pageLoads(test::sent(m_server, "GET", kCampaigns)).first());
        QVERIFY(!query.contains("campaign_type"));
        QCOMPARE(query.value("page").toString(), QStringLiteral("1"));
        QVERIFY(!screen->state()->typeFilter());
    }

    // The four counts are list totals; a failed one shows "…" beside the others.
    void countsAndAFailedCount()
    {
        CampaignsScreen* screen = shown();
        // Kept as the values before the failure, to be compared card by card afterwards. None may
        // be "…" here, or the single failed count below could not be told from an older one.
        const QStringList values = cardValues(screen);
        QCOMPARE(values.size(), 4);
        QCOMPARE(values.first(), QString::number(screen->state()->list()->total()));
        QVERIFY(!values.contains(QStringLiteral("…")));
        // A planted answer serves one request. loadStats() asks for its counts at this same
        // address, so one of them gets the 500 and the others the real answer.
        test::plantAnswer(m_server, kCampaignsLog, {{"success", false}, {"error", "Broken"}}, 500);
        test::runTask(screen->state()->loadStats());
        const QStringList after = cardValues(screen);
        QCOMPARE(after.count(QStringLiteral("…")), 1);
        // Which count meets the planted answer is not fixed, so a "…" is accepted at any place: a,
        // b, c, d may become a, …, c, d. The other three must keep their values and not be blanked
        // along with it.
        for (int i = 0; i < 4; ++i)
            QVERIFY(after[i] == QStringLiteral("…") || after[i] == values[i]);
    }

    // Each of the three rights shows its own actions, and a new bootstrap record redraws them.
    void actionsFollowTheRights_data()
    {
        // "header" is whether the two buttons above the list (new and AI) show, "icons" the row
        // actions in order. The create right changes the header and adds no icon; edit and delete
        // each add one icon and leave the header hidden.
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("view only") << QStringList{"campaigns.view"} << false << QStringList{"visibility"};
        QTest::newRow("create") << QStringList{"campaigns.view", "campaigns.create"} << true << QStringList{"visibility"};
        QTest::newRow("edit") << QStringList{"campaigns.view", "campaigns.edit"} << false
                              << QStringList{"visibility", "edit"};
        QTest::newRow("delete") << QStringList{"campaigns.view", "campaigns.delete"} << false
                                << QStringList{"visibility", "delete_outline"};
    }
    void actionsFollowTheRights()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, header);
        QFETCH(QStringList, icons);
        // Replaces the sign-in of init() and has to come before shown(), so that the page is built
        // with the viewer's rights. The checks after it make sure that a later difference comes
        // from grant().
        QVERIFY(test::resetInEnglish(m_server, kViewerEmail, kViewerPassword));
        CampaignsScreen* screen = shown();
        QCOMPARE(actionIcons(screen), QStringList{"visibility"});
        QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("newCampaign"))->isVisibleTo(screen));
        // Changes the rights under a page that is already open; the screen is not made again. The
        // comparisons after it do not wait, so the page must have followed by the time grant()
        // returns.
        grant(permissions);
        QCOMPARE(actionIcons(screen), icons);
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("newCampaign"))->isVisibleTo(screen), header);
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("aiCampaign"))->isVisibleTo(screen), header);

        // The sheet offers Edit only to an editor.
        spawn(screen->view(screen->state()->list()->rows().first()));
        ModalLayer* sheet = test::awaitDialog(m_window.get());
        QVERIFY(sheet);
        // Tests whether the button exists at all, not whether it is visible: without the edit
        // right the sheet must not create it.
        QCOMPARE(sheet->findChild<QPushButton*>(QStringLiteral("editCampaign")) != nullptr,
                 permissions.contains(QStringLiteral("campaigns.edit")));
    }

    // The narrow page shows cards with the same rights.
    void narrowCardsFollowTheRights()
    {
        QVERIFY(test::resetInEnglish(m_server, kViewerEmail, kViewerPassword));
        // 420 is narrow enough for cards in place of the table. The same rights then have to show
        // as the tool buttons of a card, which the icon helper for the table column does not
        // cover.
        CampaignsScreen* screen = shown({420, 800});
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("campaignCard")));
        QVERIFY(!screen->findChild<QToolButton*>(QStringLiteral("cardEdit")));
        grant({"campaigns.view", "campaigns.edit", "campaigns.delete"});
        // The card buttons are waited for, since they have to appear on a page drawn before the
        // grant. Once Edit is there, Delete is expected with it without a further wait.
        QTRY_VERIFY(screen->findChild<QToolButton*>(QStringLiteral("cardEdit")));
        QVERIFY(screen->findChild<QToolButton*>(QStringLiteral("cardDelete")));
    }

    // A blank name or a budget that is no number is refused at its field without a request; a
    // refusal of the server keeps the dialog open with everything typed; then the save goes
    // through, closes the dialog and reloads list and counts.
    void refusedSaveKeepsTheForm()
    {
        CampaignsScreen* screen = shown();
        const qint64 total = screen->state()->list()->total();
        // From here on the log holds this form's requests, which lets the later count of POSTs
        // speak for the first, locally refused press as well.
        test::controlOk(m_server, "clear-requests");
        spawn(screen->form(std::nullopt));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        auto* name = layer->findChild<QLineEdit*>(QStringLiteral("campaignName"));
        auto* budget = layer->findChild<QLineEdit*>(QStringLiteral("budget"));
        auto* age = layer->findChild<QLineEdit*>(QStringLiteral("audAge"));
        auto* save = layer->findChild<QPushButton*>(QStringLiteral("save"));
        TRY_FOCUS(name);
        // The name stays blank and the budget gets letters, so one press of Save must mark both
        // fields at once. The field has to take the letters for this; the check happens on saving.
        QTest::keyClicks(budget, "12abc");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(layer->findChild<QLabel*>(QStringLiteral("campaignNameError"))->isVisibleTo(layer));
        QCOMPARE(layer->findChild<QLabel*>(QStringLiteral("campaignNameError"))->text(), QStringLiteral("Required field"));
        QCOMPARE(layer->findChild<QLabel*>(QStringLiteral("budgetError"))->text(), QStringLiteral("Invalid"));

        QTest::keyClicks(name, "Autumn fair");
        budget->clear();
        QTest::keyClicks(budget, "1500.5");
        QTest::keyClicks(age, "30+");
        // the choices read as words and send their codes
        QCOMPARE(layer->findChild<QComboBox*>(QStringLiteral("campaignType"))->currentText(), QStringLiteral("Email"));
        QCOMPARE(layer->findChild<QComboBox*>(QStringLiteral("campaignStatus"))->currentText(), statusLabel(QStringLiteral("draft")));
        // Makes the comparison before it mean something: if the label of "draft" were the code
        // itself, a form showing bare codes would pass too.
        QVERIFY(statusLabel(QStringLiteral("draft")) != QStringLiteral("draft"));
        // Meets the next request to this address, which is the POST of the coming click. It is
        // used up by it, so the second click on Save reaches the real server.
        test::plantAnswer(m_server, kCampaignsLog, {{"success", false}, {"error", "Budget is over the limit"}}, 422);
        QTest::mouseClick(save, Qt::LeftButton);
        auto* error = layer->findChild<QLabel*>(QStringLiteral("error"));
        QTRY_COMPARE(error->text(), QStringLiteral("Budget is over the limit"));
        QVERIFY(!layer->findChild<QLabel*>(QStringLiteral("campaignNameError"))->isVisibleTo(layer));
        // Compares with the layer opened at the start, so a dialog closed and opened again with
        // the same texts would not pass. The field pointers read next also depend on it being the
        // same one.
        QCOMPARE(ModalLayer::topmost(m_window.get()), layer);
        QCOMPARE(name->text(), QStringLiteral("Autumn fair"));
        QCOMPARE(budget->text(), QStringLiteral("1500.5"));
        QCOMPARE(age->text(), QStringLiteral("30+"));
        QList<QJsonObject> posts = test::sent(m_server, "POST", kCampaigns);
        // One POST after two presses of Save: the press with the blank name and "12abc" sent
        // nothing.
        QCOMPARE(posts.size(), 1);
        // Compares the raw body, because a parsed QJsonObject sorts its keys and would hide their
        // order. The text also shows that an empty description goes out as null and that "1500.5"
        // goes out as a number.
        QVERIFY(posts.first().value("body_text").toString().startsWith(
            R"({"campaign_name":"Autumn fair","description":null,"campaign_type":"email","status":"draft","budget":1500.5,)"));

        // Nothing is typed again: the form as the refusal left it must be enough to save. The
        // first card is checked along with the list total, since list and counts are loaded by
        // separate requests.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        QTRY_COMPARE(screen->state()->list()->total(), total + 1);
        QTRY_COMPARE(cardValues(screen).first(), QString::number(total + 1));
        posts = test::sent(m_server, "POST", kCampaigns);
        QCOMPARE(posts.size(), 2);
        // Of the audience fields only the age was filled. The blank ones must be left out of the
        // object, not sent as empty strings.
        QCOMPARE(posts.last().value("body").toObject().value("target_audience").toObject(), QJsonObject({{"age", "30+"}}));
    }

    // The form opens on its name; Tab walks its fields in reading order, then Cancel and Save.
    void formTabOrder()
    {
        CampaignsScreen* screen = shown();
        spawn(screen->form(std::nullopt));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("campaignName"));
        QStringList walked{QApplication::focusWidget()->objectName()};
        // 19 presses plus the field that had the focus at the start give the 20 names expected
        // below. Each Tab goes to the widget focused at that moment, and a focusable widget
        // without a name would show up as an empty string.
        for (int i = 0; i < 19; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(walked, (QStringList{"campaignName", "description", "campaignType", "campaignStatus", "budget",
                                      "startDate", "endDate", "audAge", "audGender", "audInterests", "audLocation",
                                      "audLanguage", "goalReach", "goalConversions", "goalClicks", "goalImpressions",
                                      "goalEngagement", "goalRoi", "cancel", "save"}));
    }

    // View and Edit read the campaign before their dialog opens: pressed again meanwhile, the
    // row reads nothing more and opens no second dialog.
    void aSecondPressWhileTheReadRunsOpensOneDialog_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("view") << false;
        QTest::newRow("edit") << true;
    }
    void aSecondPressWhileTheReadRunsOpensOneDialog()
    {
        QFETCH(bool, edit);
        CampaignsScreen* screen = shown();
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 26);
        QVERIFY(!row.isEmpty());
        test::controlOk(m_server, "clear-requests");
        // The helper starts the same flow twice and counts the dialogs. Together with the single
        // GET checked next, this shows that the second press ends before it reads, not merely
        // before it opens.
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] { spawn(edit ? screen->form(row) : screen->view(row)); }), 1);
        QCOMPARE(test::sent(m_server, "GET", kCampaigns + QStringLiteral("/26")).size(), 1);
    }

    // Editing loads the campaign first and PUTs to its address; keys the form does not edit go
    // back unchanged.
    void editSendsTheUneditedKeysBack()
    {
        CampaignsScreen* screen = shown();
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 26);
        QVERIFY(!row.isEmpty());
        test::controlOk(m_server, "clear-requests");
        spawn(screen->form(row));
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        // Checked without waiting: the campaign is read before the dialog opens, so the request is
        // already in the log once the layer is there.
        QCOMPARE(test::sent(m_server, "GET", kCampaigns + QStringLiteral("/26")).size(), 1);
        auto* interests = layer->findChild<QLineEdit*>(QStringLiteral("audInterests"));
        QCOMPARE(interests->text(), QStringLiteral("fashion, travel"));
        interests->clear();
        // Split at the commas this gives " sport", " ", "music " and "". Trimmed, and with the
        // blank parts dropped, the array sent is ["sport","music"].
        QTest::keyClicks(interests, " sport, ,music ,");
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        const QList<QJsonObject> puts = test::sent(m_server, "PUT", kCampaigns + QStringLiteral("/26"));
        QCOMPARE(puts.size(), 1);
        const QString body = puts.first().value("body_text").toString();
        // "segment" has no field in the form and still comes back, in its old place before the
        // edited keys. Only the interests differ from what was loaded, and the order is visible
        // because the raw text is compared.
        QVERIFY2(body.contains(R"("target_audience":{"segment":"students","age":"18-30","interests":["sport","music"]})"),
                 qPrintable(body));
        // The nested "budget_split" is another key without a field and has to return whole.
        // 25000.5 must keep its fraction on the way through its text field.
        QVERIFY2(body.contains(R"("goals":{"budget_split":{"email":60,"social":40},"reach":8000,"impressions":25000.5,"roi":85})"),
                 qPrintable(body));
    }

    void deleteAsksThenReloads()
    {
        CampaignsScreen* screen = shown();
        const qint64 total = screen->state()->list()->total();
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 20);
        QVERIFY(!row.isEmpty());
        test::controlOk(m_server, "clear-requests");
        // remove() asks first and deletes after the answer, so the task is spawned and the test
        // presses the button in its dialog.
        spawn(screen->remove(row));
        ModalLayer* ask = test::awaitDialog(m_window.get());
        QVERIFY(ask);
        QVERIFY(test::dialogButton(m_window.get(), QStringLiteral("Delete")));
        test::dialogButton(m_window.get(), QStringLiteral("Delete"))->click();
        // The total falls only after the deletion and the reload, so the DELETE can be counted
        // right after without a further wait. The card has its own request and is waited for
        // separately.
        QTRY_COMPARE(screen->state()->list()->total(), total - 1);
        QCOMPARE(test::sent(m_server, "DELETE", kCampaigns + QStringLiteral("/20")).size(), 1);
        QTRY_COMPARE(cardValues(screen).first(), QString::number(total - 1));
    }

    // Closing the AI dialog without generating reloads nothing; a generation shows its snack bar
    // and reloads the list, the new campaign among the rows.
    void aiGenerationReloads()
    {
        CampaignsScreen* screen = shown();
        const qint64 total = screen->state()->list()->total();
        test::controlOk(m_server, "clear-requests");
        spawn(screen->aiGenerate());
        ModalLayer* layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        // requestClose() is the way out without a generation, so the flow has to end there and
        // leave list and counts alone.
        layer->requestClose();
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        // That no request comes cannot be waited for directly. This round trip through the same
        // client gives a reload, if closing had started one, the time to reach the log before the
        // count of 0 is taken.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));  // marks the end
        QCOMPARE(test::sent(m_server, "GET", kCampaigns).size(), 0);

        spawn(screen->aiGenerate());
        layer = test::awaitDialog(m_window.get());
        QVERIFY(layer);
        // The end of the tile's name is the category sent later: aiTile_flash_sale gives
        // "category":"flash_sale". Nothing is typed beside it, and "additionalInfo" then goes out
        // as an empty string, not as null or left out.
        QTest::mouseClick(layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_flash_sale")), Qt::LeftButton);
        QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("aiGenerate")), Qt::LeftButton);
        // Allows 8 s instead of the default 5 s of QTRY_VERIFY, as the dialog stays open until the
        // generation has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!ModalLayer::topmost(m_window.get()), 8000);
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Generated successfully"));
        QTRY_COMPARE(screen->state()->list()->total(), total + 1);
        QCOMPARE(test::sent(m_server, "POST", kCampaigns + QStringLiteral("/generate-ai")).first().value("body_text").toString(),
                 QStringLiteral(R"({"category":"flash_sale","additionalInfo":""})"));
    }
};

// Provides main() with a QApplication and runs the private slots as tests. The .moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CampaignsScreenTest)
#include "test_campaigns_screen.moc"
