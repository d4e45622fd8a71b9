// The job history page drawn against the stand-in: a table at every width that scrolls sideways
// when the page is narrower than it, the columns of each channel, the counts and the pager, the
// row buttons by right, the resend dialog (Send only for texts that are not blank, what it sends,
// the quota text, a refusal that keeps the dialog), and the detail sheet with the switch value it
// opens with and the quiet reload when it closes.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/l10n.h"
#include "screens/marketing/email_campaigns_screen.h"
#include "screens/marketing/send_jobs_detail_sheet.h"
#include "screens/marketing/send_jobs_resend.h"
#include "screens/marketing/send_jobs_screen.h"
#include "screens/marketing/send_jobs_state.h"
#include "screens/marketing/sms_campaigns_screen.h"
#include "state/app_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/stat_cards_row.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace orvo;

Q_DECLARE_METATYPE(orvo::JobKind)

namespace {

// The icons of the buttons in the last cell of the job's row.
QStringList rowButtons(CampaignJobsScreen* screen, qint64 id)
{
    JsonRowsModel* model = screen->list()->table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (asInt(model->row(row).value("id")) != id)
            continue;
        QStringList icons;
        for (const CellAction& action : model->cell(row, model->columnCount() - 1).actions)
            icons.append(action.icon);
        return icons;
    }
    return {};
}

}  // namespace

class SendJobsScreenTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    test::FakeClock m_clock;
    std::unique_ptr<QWidget> m_window;

    // The page of `kind` in the window, at `width`, with its first page and counts in.
    CampaignJobsScreen* open(JobKind kind, int width = 1300)
    {
        m_window = test::makeWindow({width, 860});
        auto* screen = new CampaignJobsScreen(kind, &m_clock, m_window.get());
        screen->resize(m_window->size());
        screen->show();
        const bool loaded = QTest::qWaitFor([screen] {
            return screen->state()->list()->started() && !screen->state()->list()->loading() && screen->state()->counts().all;
        }, 10000);
        return loaded ? screen : nullptr;
    }

    QList<QJsonObject> sent(const QString& method, const QString& path) { return test::sent(m_server, method, path); }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"reset", true}});
        test::controlOk(m_server, QStringLiteral("clear-requests"));
    }

    void cleanup() { m_window.reset(); }

    void tableAtEveryWidth_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("e-mail, wide") << JobKind::email << 1300 << 8 << false;
        QTest::newRow("e-mail, narrower than the table") << JobKind::email << 700 << 8 << true;
        QTest::newRow("e-mail, narrowest window") << JobKind::email << 360 << 8 << true;
        QTest::newRow("SMS, wide") << JobKind::sms << 1300 << 7 << false;
        QTest::newRow("Viber, narrow") << JobKind::viber << 600 << 8 << true;
    }

    void tableAtEveryWidth()
    {
        QFETCH(JobKind, kind);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(bool, scrolls);
        CampaignJobsScreen* screen = open(kind, width);
        QVERIFY(screen);
        ResponsiveTable* table = screen->list()->table();
        QVERIFY(table);
        QTRY_COMPARE(table->currentLayout(), ResponsiveTable::Layout::dataTable);
        QCOMPARE(table->model()->columnCount(), columns);
        // Every second row on the field colour at 18 %.
        QVERIFY(table->options().striped);
        QCOMPARE(table->options().stripeOpacity, 0.18);
        QScrollBar* sideways = table->dataTable()->horizontalScrollBar();
        QTRY_COMPARE(sideways->maximum() > 0, scrolls);
        // Never narrower than its columns' base widths.
        int sum = 0;
        for (int c = 0; c < columns; ++c)
            sum += table->dataTable()->columnWidth(c);
        QVERIFY2(sum >= 940, qPrintable(QString::number(sum)));
    }

    // The title, the switch and the refresh button share a line on a wide page; on the narrowest
    // window the switch takes a line of its own, so the page fits in every language; both
    // switches are one setting, and the keyboard stays on the switch when it moves.
    void switchPlacement_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ownLine");
        QTest::newRow("Armenian, narrowest") << "hy" << 360 << true;
        QTest::newRow("Russian, narrowest") << "ru" << 360 << true;
        QTest::newRow("English, narrowest") << "en" << 360 << true;
        QTest::newRow("Armenian, wide") << "hy" << 1300 << false;
    }

    void switchPlacement()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(bool, ownLine);
        test::runTask(i18n::L10n::instance().setLanguage(language));
        CampaignJobsScreen* screen = open(JobKind::email, width);
        QVERIFY(screen);
        auto* beside = screen->findChild<QCheckBox*>("autoRefresh");
        auto* alone = screen->findChild<QCheckBox*>("autoRefreshOwnLine");
        QVERIFY(beside && alone);
        QCOMPARE(alone->isVisible(), ownLine);
        QCOMPARE(beside->isVisible(), !ownLine);
        QCOMPARE(screen->autoRefreshSwitch(), ownLine ? alone : beside);
        QVERIFY2(screen->minimumSizeHint().width() <= width, qPrintable(QString::number(screen->minimumSizeHint().width())));

        QCheckBox* shown = screen->autoRefreshSwitch();
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Space);
        QVERIFY(!screen->state()->autoRefresh());
        QVERIFY(!beside->isChecked() && !alone->isChecked());
        QVERIFY(!m_clock.pending(CampaignJobsState::kRefreshTimer));

        // Widened or narrowed across the line: the other switch shows, with the keyboard on it.
        m_window->resize(ownLine ? 1300 : 360, 860);
        screen->resize(m_window->size());
        QCheckBox* moved = screen->autoRefreshSwitch();
        QVERIFY(moved != shown);
        QVERIFY(moved->isVisible());
        QVERIFY(moved->hasFocus());
        QVERIFY(!moved->isChecked());
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    void countsAndPager()
    {
        CampaignJobsScreen* screen = open(JobKind::sms);
        QVERIFY(screen);
        QStringList values;
        for (const StatCard& card : screen->cards()->cards())
            values.append(card.value);
        QCOMPARE(values, (QStringList{"24", "1", "1", "19", "1"}));
        auto* pager = screen->list()->findChild<QWidget*>("pageBar");
        QTRY_VERIFY(pager->isVisible());
        // A page narrowed to one status fits one page: no pager.
        screen->state()->list()->chooseFilter(QStringLiteral("failed"));
        QTRY_VERIFY(!screen->state()->list()->loading());
        QVERIFY(!pager->isVisible());
        // Counts that cannot be read show "…".
        test::plantAnswer(m_server, "/api/v1/sms-jobs", {{"success", false}, {"error", "Counts are resting"}}, 500);
        auto* fresh = new CampaignJobsScreen(JobKind::sms, &m_clock, m_window.get());
        test::runTask(fresh->state()->loadStats());
        QStringList shown;
        for (const StatCard& card : fresh->cards()->cards())
            shown.append(card.value);
        QCOMPARE(shown.count(QStringLiteral("…")), 1);
    }

    void rowButtonsByRight_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("finished");
        QTest::addColumn<QStringList>("running");
        QTest::newRow("manager") << "jobsmanage" << QStringList{"visibility", "refresh", "delete_outline"}
                                 << QStringList{"visibility", "refresh"};
        QTest::newRow("viewer") << "jobsview" << QStringList{"visibility"} << QStringList{"visibility"};
    }

    void rowButtonsByRight()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, finished);
        QFETCH(QStringList, running);
        QVERIFY(test::resetInEnglish(m_server, user + "@orvo.example", user + "1234"));
        CampaignJobsScreen* screen = open(JobKind::sms);
        QVERIFY(screen);
        QCOMPARE(rowButtons(screen, 703), finished);  // completed
        QCOMPARE(rowButtons(screen, 701), running);   // processing
    }

    // The rights taken away while the page is shown: the rows lose their resend and delete.
    void rowButtonsFollowTheRights()
    {
        QVERIFY(test::resetInEnglish(m_server, "jobsmanage@orvo.example", "jobsmanage1234"));
        CampaignJobsScreen* screen = open(JobKind::sms);
        QVERIFY(screen);
        QCOMPARE(rowButtons(screen, 703).size(), 3);
        QJsonObject answer = m_server.getJson("/api/v1/app/bootstrap", *ApiClient::instance().token());
        QJsonObject data = answer.value("data").toObject();
        QJsonArray kept;
        for (const QJsonValue& held : data.value("permissions").toArray())
            if (held.toString() != QLatin1String("sms_campaigns.manage"))
                kept.append(held);
        data.insert("permissions", kept);
        answer.insert("data", data);
        test::plantAnswer(m_server, "/app/bootstrap", answer);
        test::runTask(AppState::instance().refreshBootstrap());
        QCOMPARE(rowButtons(screen, 703), QStringList{"visibility"});
        QVERIFY(!screen->state()->canManage());
    }

    // Send goes only with a text that is not blank; it sends the texts as typed to the job's
    // path; the server's quota text is what the user reads; a refusal keeps the dialog and the text.
    void resendDialog()
    {
        CampaignJobsScreen* screen = open(JobKind::sms);
        QVERIFY(screen);
        test::controlOk(m_server, QStringLiteral("send-jobs"), {{"quota_message", "Only 3 of 4 fit today's quota"}});
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 703);
        spawn(screen->state()->openResend(row, true, QJsonObject{{"failed", "4"}}));
        ResendFormView* form = nullptr;
        QTRY_VERIFY((form = test::inDialog<ResendFormView>(m_window.get(), "resendForm")));
        QCOMPARE(form->findChild<QLabel*>("resendSentence")->text(), QStringLiteral("Will be sent only to 4 failed recipients"));
        QCOMPARE(form->header()->title(), QStringLiteral("Retry failed"));
        QPlainTextEdit* body = form->bodyField();
        QCOMPARE(body->toPlainText(), row.value("message").toString());
        QVERIFY(!form->subjectField());  // SMS: the message only
        TRY_FOCUS(body);
        QVERIFY(form->mainButton()->isEnabled());

        body->selectAll();
        QTest::keyClicks(body, QStringLiteral("   "));
        QVERIFY(!form->mainButton()->isEnabled());
        QTest::keyClicks(body, QStringLiteral("Again, {first_name}"));
        QVERIFY(form->mainButton()->isEnabled());

        test::plantAnswer(m_server, "/api/v1/sms-jobs/703/resend-failed",
                          {{"success", false}, {"error", "The SMS gateway is busy"}, {"code", "BUSY"}}, 503);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(form->refusalLine()->text(), QStringLiteral("The SMS gateway is busy"));
        QCOMPARE(body->toPlainText(), QStringLiteral("   Again, {first_name}"));
        QVERIFY(test::inDialog<ResendFormView>(m_window.get(), "resendForm"));

        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::inDialog<ResendFormView>(m_window.get(), "resendForm"));
        const QList<QJsonObject> posted = sent("POST", "/sms-jobs/703/resend-failed");
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.last().value("body").toObject(), (QJsonObject{{"message", "   Again, {first_name}"}}));
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Only 3 of 4 fit today's quota"));
        // The counts, then the page: the new job is at the top.
        QTRY_COMPARE(screen->state()->list()->total(), 25);
    }

    // The e-mail dialog starts on the subject and sends subject and HTML body.
    void resendEmail()
    {
        CampaignJobsScreen* screen = open(JobKind::email);
        QVERIFY(screen);
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 302);
        spawn(screen->state()->openResend(row));
        ResendFormView* form = nullptr;
        QTRY_VERIFY((form = test::inDialog<ResendFormView>(m_window.get(), "resendForm")));
        TRY_FOCUS(form->subjectField());
        QCOMPARE(form->subjectField()->text(), QStringLiteral("What is new in February"));
        form->subjectField()->clear();
        QVERIFY(!form->mainButton()->isEnabled());
        QTest::keyClicks(form->subjectField(), QStringLiteral("February, again"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(!test::inDialog<ResendFormView>(m_window.get(), "resendForm"));
        QCOMPARE(sent("POST", "/email-jobs/302/resend").last().value("body").toObject(),
                 (QJsonObject{{"subject", "February, again"}, {"body_html", "<p>What is new in February</p>"}}));
        QTRY_COMPARE(SnackBarHost::of(m_window.get())->text(), QStringLiteral("Success"));
    }

    // The sheet keeps the switch value it opened with; when it closes the list reloads quietly.
    void detailSheet()
    {
        CampaignJobsScreen* screen = open(JobKind::email);
        QVERIFY(screen);
        QCheckBox* toggle = screen->autoRefreshSwitch();
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!screen->state()->autoRefresh());
        QVERIFY(!m_clock.pending(CampaignJobsState::kRefreshTimer));

        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 305);
        spawn(screen->openDetail(row));
        JobDetailSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = test::inDialog<JobDetailSheet>(m_window.get(), "jobDetailSheet")));
        QTRY_VERIFY(sheet->state()->job());
        QVERIFY(!sheet->state()->def().autoRefresh);
        QVERIFY(!sheet->state()->refreshArmed());
        QCOMPARE(sheet->findChild<QLabel*>("jobTitle")->text(), row.value("subject").toString());
        QCOMPARE(sheet->findChild<QLabel*>("jobCounts")->text(), QStringLiteral("96 / 250"));
        QCOMPARE(sheet->findChild<QLabel*>("jobPercent")->text(), QStringLiteral("40%"));
        QTest::mouseClick(toggle, Qt::LeftButton);  // the page's switch later: the sheet does not follow
        QVERIFY(!sheet->state()->def().autoRefresh);

        test::controlOk(m_server, QStringLiteral("clear-requests"));
        closeDialog(sheet);
        QTRY_COMPARE(sent("GET", "/email-jobs").size(), 1);
        QVERIFY(!screen->state()->list()->loadingShown());
        QTRY_VERIFY(!screen->state()->list()->loading());
        QVERIFY(!screen->state()->list()->error());
    }

    // A history row's view or resend pressed twice opens one sheet or dialog.
    void aSecondPressOpensOneDialog_data()
    {
        QTest::addColumn<bool>("resend");
        QTest::newRow("view") << false;
        QTest::newRow("resend") << true;
    }
    void aSecondPressOpensOneDialog()
    {
        QFETCH(bool, resend);
        CampaignJobsScreen* screen = open(JobKind::email);
        QVERIFY(screen);
        const QJsonObject row = test::rowWithId(screen->state()->list()->rows(), 302);
        QCOMPARE(test::dialogsAfterPressingTwice(m_window.get(), [&] {
            spawn(resend ? screen->state()->openResend(row) : screen->openDetail(row));
        }), 1);
        if (resend)
            QCOMPARE(sent("GET", "/email-jobs/302").size(), 1);
    }

    // The route's pages are the job history of their channel.
    void routePages()
    {
        m_window = test::makeWindow({1200, 800});
        auto* email = new EmailCampaignsScreen(&m_clock, m_window.get());
        auto* sms = new SmsCampaignsScreen(&m_clock, m_window.get());
        QCOMPARE(email->jobs()->state()->kind(), JobKind::email);
        QCOMPARE(sms->jobs()->state()->kind(), JobKind::sms);
        QCOMPARE(email->jobs()->list()->options().title, QStringLiteral("Email Campaigns"));
    }
};

QTEST_MAIN(SendJobsScreenTest)
#include "test_send_jobs_screen.moc"
