// The send job record without widgets or a server: both shapes of the list, job and recipient
// answers, progress and its colour, the actions a job offers by channel, status and right, and
// what a resend sends where.

#include "app_fixture.h"
#include "json_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "models/json_type_error.h"
#include "screens/marketing/send_jobs_record.h"
#include "theme/theme.h"

#include <QtTest>

using namespace orvo;
using send_jobs::JobAction;
using test::object;
using test::rowIds;

// Feeds small JSON answers to the plain functions of send_jobs and compares what they return. Most
// tests come in pairs: a _data slot declares typed columns and fills named rows, then Qt Test runs
// the slot without the suffix once per row, where QFETCH takes the values back by column name and
// type. init runs before every such row, so no row builds on the language or application state of
// another. The two declarations here make JobKind and a list of JobAction known to the meta-type
// system, through which columns carry their values.
Q_DECLARE_METATYPE(orvo::JobKind)
Q_DECLARE_METATYPE(QList<orvo::send_jobs::JobAction>)

class SendJobsRecordTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after a _data slot has filled its table, so the rows themselves must not
    // depend on what is set up here.
    void init()
    {
        // The language is set after the reset, so English stands whatever the reset leaves. Later
        // tests compare English texts such as "(no subject)" and would otherwise hang on the
        // language in use.
        test::resetApp();
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
    }

    // Where the rows lie decides where paging is read: beside "data" when that is a list, inside
    // it when it is an object.
    void jobPages_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<qint64>>("ids");
        // The streamed values must match the column types exactly, hence qint64(61) in the rows: a
        // bare 61 is an int and Qt Test rejects it for this column.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<bool>("counted");  // a counter can read it
        // The total of 61 comes from the paging, not from the two rows that happen to be on this
        // page.
        QTest::newRow("list beside paging")
            << object(R"({"data": [{"id": 1}, {"id": 2}], "pagination": {"page": 2, "pages": 4, "total": 61}})")
            << QList<qint64>{1, 2} << qint64(61) << qint64(4) << true;
        // The stray 7 is dropped and the objects around it stay, in order. Numbers sent as text
        // count too: "41" is read as 41.
        QTest::newRow("jobs inside data")
            << object(R"({"data": {"jobs": [{"id": 3}, 7, {"id": 4}], "pagination": {"pages": "3", "total": "41"}}})")
            << QList<qint64>{3, 4} << qint64(41) << qint64(3) << true;
        // Without paging the page is still usable, with three rows giving a total of 3 on one
        // page, but the counter refuses the answer.
        QTest::newRow("no paging: the rows are all")
            << object(R"({"data": [{"id": 5}, {"id": 6}, {"id": 8}]})") << QList<qint64>{5, 6, 8} << qint64(3) << qint64(1)
            << false;
        // The outer total of 50 is ignored because the jobs lie inside "data", so the total falls
        // back to the one row.
        QTest::newRow("jobs inside data without paging")
            << object(R"({"data": {"jobs": [{"id": 9}]}, "pagination": {"total": 50}})") << QList<qint64>{9} << qint64(1)
            << qint64(1) << false;
        // Zero pages are raised to one. The paging object is enough for the counter even though it
        // holds no total.
        QTest::newRow("paging without a total counts the rows")
            << object(R"({"data": [{"id": 1}], "pagination": {"pages": 0}})") << QList<qint64>{1} << qint64(1) << qint64(1)
            << true;
        // For the page, paging of the wrong kind is the same as none; for the counter it is an
        // error.
        QTest::newRow("paging that is no object")
            << object(R"({"data": [{"id": 1}], "pagination": "lots"})") << QList<qint64>{1} << qint64(1) << qint64(1) << false;
        // Missing "data" gives an empty page and no exception, unlike "data" of a wrong kind. The
        // two pages claimed by the paging are not taken over.
        QTest::newRow("no data") << object(R"({"pagination": {"pages": 2}})") << QList<qint64>{} << qint64(0) << qint64(1) << false;
    }

    void jobPages()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, total);
        QFETCH(qint64, pages);
        QFETCH(bool, counted);
        const Paged<QJsonObject> page = send_jobs::readJobPage(answer);
        QCOMPARE(rowIds(page.items), ids);
        QCOMPARE(page.total, total);
        QCOMPARE(page.pages, pages);
        bool read = true;
        // Page and counter are checked on the same answer because they differ in strictness. The
        // count itself is dropped; what matters here is whether reading it throws.
        try {
            (void)send_jobs::readJobCount(answer);
        } catch (const JsonTypeError&) {
            // Just this type means "cannot be counted". Another exception is not caught here and
            // so fails the test instead of passing for a refusal.
            read = false;
        }
        QCOMPARE(read, counted);
    }

    // An answer whose rows cannot be read is no page (its list then shows a failed load).
    void unreadablePages_data()
    {
        // One object in a list is enough to read it, as with ids 3 and 4 around a 7 in jobPages. A
        // list with entries but no object among them is an error. The nested rows carry both
        // "jobs" and "recipients", so each answer is bad for both readers.
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("data of another kind") << object(R"({"data": "busy", "pagination": {"total": 3}})");
        QTest::newRow("jobs of which none is an object") << object(R"({"data": [7, null, "x"]})");
        QTest::newRow("jobs inside data of junk") << object(R"({"data": {"jobs": [3, "x"], "recipients": [4]}})");
        QTest::newRow("jobs inside data that are no list") << object(R"({"data": {"jobs": "none", "recipients": {}}})");
    }

    void unreadablePages()
    {
        QFETCH(QJsonObject, answer);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, send_jobs::readJobPage(answer));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, send_jobs::readRecipientPage(answer));
    }

    // Same two shapes as for jobs, with "recipients" as the inner key.
    void recipientPages_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("pages");
        QTest::newRow("list beside paging") << object(R"({"data": [{"id": 1}], "pagination": {"pages": 2, "total": 51}})")
                                            << QList<qint64>{1} << qint64(51) << qint64(2);
        QTest::newRow("recipients inside data")
            << object(R"({"data": {"recipients": [{"id": 2}, {"id": 3}], "pagination": {"pages": 1, "total": 2}}})")
            << QList<qint64>{2, 3} << qint64(2) << qint64(1);
        QTest::newRow("no paging: all rows, no pager") << object(R"({"data": [{"id": 4}, {"id": 5}]})") << QList<qint64>{4, 5}
                                                       << qint64(2) << qint64(1);
        // Here recipients differ from jobs: paging without a total leaves the total at 0, while
        // readJobPage would count the row and say 1.
        QTest::newRow("paging without a total") << object(R"({"data": [{"id": 6}], "pagination": {"pages": 3}})")
                                                << QList<qint64>{6} << qint64(0) << qint64(3);
    }

    void recipientPages()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, total);
        QFETCH(qint64, pages);
        const Paged<QJsonObject> page = send_jobs::readRecipientPage(answer);
        QCOMPARE(rowIds(page.items), ids);
        QCOMPARE(page.total, total);
        QCOMPARE(page.pages, pages);
    }

    // The job may stand beside its breakdown or be the "data" object itself with the breakdown
    // inside; both must give the same job and counts.
    void jobDetail_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("failed");  // the breakdown's
        // Expected count where nothing usable is there. In the row that cannot be read it is just
        // a filler, since jobDetail returns before comparing it.
        const qint64 none = 0;
        QTest::newRow("job and breakdown")
            << object(R"({"data": {"job": {"id": 7, "status": "completed"}, "breakdown": {"sent": 5, "failed": "4"}}})") << true
            << qint64(4);
        QTest::newRow("the record holding its breakdown")
            << object(R"({"data": {"id": 7, "status": "completed", "breakdown": {"sent": "5", "failed": 4}}})") << true << qint64(4);
        // A bad breakdown does not spoil the job: the detail is still read and its counts are 0.
        QTest::newRow("a breakdown that is no object")
            << object(R"({"data": {"job": {"id": 7}, "breakdown": [1]}})") << true << none;
        QTest::newRow("a count that is no number") << object(R"({"data": {"id": 7, "breakdown": {"failed": "many"}}})") << true
                                                   << none;
        // The fraction is cut off, not rounded: 3.7 gives 3.
        QTest::newRow("a count with a fraction") << object(R"({"data": {"id": 7, "breakdown": {"failed": 3.7}}})") << true
                                                 << qint64(3);
        QTest::newRow("data that is a list") << object(R"({"data": [{"id": 7}]})") << false << none;
    }

    void jobDetail()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, read);
        QFETCH(qint64, failed);
        const std::optional<send_jobs::JobDetail> detail = send_jobs::readJobDetail(answer);
        QCOMPARE(detail.has_value(), read);
        // QCOMPARE has already left the test if the outcome was unexpected, so an empty detail
        // here is the expected one. Going on would dereference an empty optional.
        if (!detail)
            return;
        QCOMPARE(asInt(detail->job.value("id")), 7);
        QCOMPARE(send_jobs::breakdownCount(detail->breakdown, QStringLiteral("failed")), failed);
    }

    void progress_data()
    {
        QTest::addColumn<QJsonObject>("job");
        QTest::addColumn<int>("percent");
        // With no recipients there is nothing to divide by, so the result is 0 even though 3 are
        // counted as sent.
        QTest::newRow("no recipients") << object(R"({"total_recipients": 0, "sent_count": 3})") << 0;
        // Failed ones count as done: (3 + 1) / 8 is 50 percent, not 37.
        QTest::newRow("3 sent and 1 failed of 8") << object(R"({"total_recipients": 8, "sent_count": 3, "failed_count": 1})")
                                                  << 50;
        QTest::newRow("counts as text") << object(R"({"total_recipients": "3", "sent_count": "1", "failed_count": "0"})") << 33;
        // 9 of 4 would be 225 percent and is capped at 100.
        QTest::newRow("more done than sent to") << object(R"({"total_recipients": 4, "sent_count": 9})") << 100;
        QTest::newRow("absent counts") << object(R"({})") << 0;
    }

    void progress()
    {
        QFETCH(QJsonObject, job);
        QFETCH(int, percent);
        QCOMPARE(send_jobs::percent(job), percent);
        // The fraction must stay within 0 and 1 for odd counts too, such as 9 sent of 4.
        QVERIFY(send_jobs::progress(job) >= 0.0 && send_jobs::progress(job) <= 1.0);
    }

    void barColourByStatus()
    {
        QCOMPARE(send_jobs::fillColour(QStringLiteral("completed")), QColor(kSuccessRgb));
        QCOMPARE(send_jobs::fillColour(QStringLiteral("failed")), QColor(kErrorRgb));
        QCOMPARE(send_jobs::fillColour(QStringLiteral("partial")), QColor(kWarningRgb));
        // Statuses without a colour of their own get the accent, so a cancelled job looks like a
        // running one. The accent is asked for at the time of the call, unlike the constants
        // above.
        QCOMPARE(send_jobs::fillColour(QStringLiteral("processing")), T::accent());
        QCOMPARE(send_jobs::fillColour(QStringLiteral("cancelled")), T::accent());
    }

    // The lists are compared element by element, so the order of the actions is part of the
    // result, not just which ones are offered.
    void detailActions_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QJsonObject>("job");
        QTest::addColumn<QJsonObject>("breakdown");
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<QList<JobAction>>("actions");
        const QJsonObject none;
        // Two have failed already, yet retry is not offered while the job is still processing.
        QTest::newRow("e-mail processing with failures")
            << JobKind::email << object(R"({"status": "processing", "failed_count": 2})") << none << true
            << QList<JobAction>{JobAction::cancel, JobAction::resend};
        // A job without a status is treated as pending and can therefore be cancelled.
        QTest::newRow("e-mail pending (status absent)") << JobKind::email << object(R"({})") << none << true
                                                       << QList<JobAction>{JobAction::cancel, JobAction::resend};
        // E-mail takes its failures from failed_count of the job, here as text and with an empty
        // breakdown.
        QTest::newRow("e-mail completed with failures")
            << JobKind::email << object(R"({"status": "completed", "failed_count": "2"})") << none << true
            << QList<JobAction>{JobAction::retry, JobAction::resend, JobAction::remove};
        QTest::newRow("e-mail completed without failures")
            << JobKind::email << object(R"({"status": "completed", "failed_count": 0})") << none << true
            << QList<JobAction>{JobAction::resend, JobAction::remove};
        // For SMS the breakdown outranks the job: failed_count says 4, the breakdown says 0, so
        // resendFailed is left out.
        QTest::newRow("SMS with failed_count 4 but breakdown failed 0")
            << JobKind::sms << object(R"({"status": "partial", "failed_count": 4})") << object(R"({"failed": "0"})") << true
            << QList<JobAction>{JobAction::resend, JobAction::remove};
        QTest::newRow("SMS with breakdown failed 4")
            << JobKind::sms << object(R"({"status": "partial", "failed_count": 4})") << object(R"({"failed": "4"})") << true
            << QList<JobAction>{JobAction::resend, JobAction::resendFailed, JobAction::remove};
        // Unlike the e-mail retry, resendFailed does not wait for the end of the job. Removing
        // does, and SMS has no cancel.
        QTest::newRow("SMS running with failures")
            << JobKind::sms << object(R"({"status": "processing"})") << object(R"({"failed": 3})") << true
            << QList<JobAction>{JobAction::resend, JobAction::resendFailed};
        // Viber offers no resendFailed, even with 5 failures in both the job and the breakdown.
        QTest::newRow("Viber finished with failures")
            << JobKind::viber << object(R"({"status": "partial", "failed_count": 5})") << object(R"({"failed": 5})") << true
            << QList<JobAction>{JobAction::resend, JobAction::remove};
        QTest::newRow("Viber running") << JobKind::viber << object(R"({"status": "processing"})") << none << true
                                       << QList<JobAction>{JobAction::resend};
        // Same kind of job as the one above that offers three actions; without the right the list
        // is empty.
        QTest::newRow("no right: nothing")
            << JobKind::email << object(R"({"status": "completed", "failed_count": 2})") << none << false << QList<JobAction>{};
        QTest::newRow("no right, SMS: nothing")
            << JobKind::sms << object(R"({"status": "partial"})") << object(R"({"failed": 4})") << false << QList<JobAction>{};
    }

    void detailActions()
    {
        QFETCH(JobKind, kind);
        QFETCH(QJsonObject, job);
        QFETCH(QJsonObject, breakdown);
        QFETCH(bool, canManage);
        QFETCH(QList<JobAction>, actions);
        QCOMPARE(send_jobs::detailActions(kind, job, breakdown, canManage), actions);
    }

    // The history row: delete only for finished jobs, both only with the right.
    void rowActions_data()
    {
        // Qt Test turns a plain string literal into a QString for such a column, so the rows need
        // no wrapping.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<bool>("resend");
        QTest::addColumn<bool>("remove");
        QTest::newRow("completed") << "completed" << true << true << true;
        QTest::newRow("cancelled") << "cancelled" << true << true << true;
        QTest::newRow("partial") << "partial" << true << true << true;
        QTest::newRow("processing") << "processing" << true << true << false;
        // An empty status counts as not finished, so the row can be resent but not deleted.
        QTest::newRow("pending") << "" << true << true << false;
        // Deleting is tied to the known finished statuses, so an unfamiliar one does not allow it.
        QTest::newRow("an unknown status") << "paused" << true << true << false;
        QTest::newRow("completed, no right") << "completed" << false << false << false;
    }

    void rowActions()
    {
        QFETCH(QString, status);
        QFETCH(bool, canManage);
        QFETCH(bool, resend);
        QFETCH(bool, remove);
        const send_jobs::RowActions actions = send_jobs::rowActions(QJsonObject{{"status", status}}, canManage);
        QCOMPARE(actions.resend, resend);
        QCOMPARE(actions.remove, remove);
    }

    // Each row follows one resend from job to request: the draft with its sentence and texts, then
    // the path, then the JSON body.
    void resend_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QJsonObject>("job");
        QTest::addColumn<bool>("onlyFailed");
        QTest::addColumn<QJsonObject>("breakdown");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("sent");
        // The templates win over the plain subject "Old", and HTML wins over text. The placeholder
        // {first_name} stays as it is in the draft and in the body sent.
        QTest::newRow("e-mail: the templates offered")
            << JobKind::email
            << object(R"({"id": 42, "subject": "Old", "subject_template": "Hi {first_name}", "body_html_template": "<p>Hi</p>",
                         "body_text_template": "Hi", "total_recipients": 12})")
            << false << QJsonObject{} << "Will be sent to the same 12 recipients" << "Hi {first_name}" << "<p>Hi</p>"
            << "/email-jobs/42/resend" << object(R"({"subject": "Hi {first_name}", "body_html": "<p>Hi</p>"})");
        // Without subject_template the plain subject is used, and without HTML the text template
        // fills the body.
        QTest::newRow("e-mail: the text template goes as body_html")
            << JobKind::email << object(R"({"id": 42, "subject": "Old", "body_text_template": "Plain", "total_recipients": 3})")
            << false << QJsonObject{} << "Will be sent to the same 3 recipients" << "Old" << "Plain" << "/email-jobs/42/resend"
            << object(R"({"subject": "Old", "body_html": "Plain"})");
        // The breakdown's "4" wins over the job's failed_count of 9, and onlyFailed changes both
        // the sentence and the end of the path.
        QTest::newRow("SMS: the failed of the breakdown")
            << JobKind::sms << object(R"({"id": 7, "message": "Sale!", "failed_count": 9})") << true << object(R"({"failed": "4"})")
            << "Will be sent only to 4 failed recipients" << "" << "Sale!" << "/sms-jobs/7/resend-failed"
            << object(R"({"message": "Sale!"})");
        // A breakdown is there but has no "failed" entry, so the count falls back to the 9 of the
        // job instead of becoming 0.
        QTest::newRow("SMS: the job's failed without a breakdown entry")
            << JobKind::sms << object(R"({"id": 7, "message": "Sale!", "failed_count": 9})") << true << object(R"({"sent": 1})")
            << "Will be sent only to 9 failed recipients" << "" << "Sale!" << "/sms-jobs/7/resend-failed"
            << object(R"({"message": "Sale!"})");
        // Channels other than e-mail have an empty subject in the draft and send a "message" with
        // no subject key.
        QTest::newRow("Viber") << JobKind::viber << object(R"({"id": 8, "message": "Hi", "total_recipients": "5"})") << false
                               << QJsonObject{} << "Will be sent to the same 5 recipients" << "" << "Hi"
                               << "/viber-jobs/8/resend" << object(R"({"message": "Hi"})");
    }

    void resend()
    {
        QFETCH(JobKind, kind);
        QFETCH(QJsonObject, job);
        QFETCH(bool, onlyFailed);
        QFETCH(QJsonObject, breakdown);
        QFETCH(QString, sentence);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, path);
        QFETCH(QJsonObject, sent);
        // The column cannot hold "no breakdown", so an empty object in a row stands for it and is
        // passed on as nullopt.
        const send_jobs::ResendDraft draft =
            send_jobs::resendDraft(kind, job, onlyFailed, breakdown.isEmpty() ? std::nullopt : std::optional(breakdown));
        QCOMPARE(draft.sentence, sentence);
        QCOMPARE(draft.subject, subject);
        QCOMPARE(draft.body, body);
        QCOMPARE(send_jobs::resendPath(kind, asInt(job.value("id")), onlyFailed), path);
        // The body is built from the draft's own texts, as when nothing is edited before sending.
        QCOMPARE(send_jobs::resendBody(kind, draft.subject, draft.body), sent);
    }

    void blankTextsCannotGo_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ready");
        // The subject does not matter for SMS: an empty one does not block the message, and in the
        // next row a filled one does not make up for a blank message.
        QTest::newRow("SMS message") << JobKind::sms << "" << "Hello" << true;
        // Spaces, line breaks and tabs alone count as blank.
        QTest::newRow("SMS blank message") << JobKind::sms << "Subject" << " \n\t" << false;
        QTest::newRow("Viber empty") << JobKind::viber << "" << "" << false;
        QTest::newRow("e-mail both") << JobKind::email << "Hi" << "<p>x</p>" << true;
        // E-mail needs both texts; one blank field is enough to hold it back.
        QTest::newRow("e-mail blank subject") << JobKind::email << "  " << "<p>x</p>" << false;
        QTest::newRow("e-mail blank body") << JobKind::email << "Hi" << "   " << false;
    }

    void blankTextsCannotGo()
    {
        QFETCH(JobKind, kind);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(bool, ready);
        QCOMPARE(send_jobs::resendReady(kind, subject, body), ready);
    }

    void quotaMessage()
    {
        // The message is looked for inside "data". If it is absent, or "data" is not an object,
        // the result is an empty string and no exception.
        QCOMPARE(send_jobs::quotaMessage(object(R"({"data": {"quota_message": "Only 3 today"}})")), QStringLiteral("Only 3 today"));
        QCOMPARE(send_jobs::quotaMessage(object(R"({"data": {"job_id": 5}})")), QString());
        QCOMPARE(send_jobs::quotaMessage(object(R"({"data": "Only 3 today"})")), QString());
    }

    // The search looks in the channel's own fields, ignoring case; the others do not count.
    void search_data()
    {
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("e-mail subject") << JobKind::email << "spring" << true;
        QTest::newRow("e-mail sender address") << JobKind::email << "sales@ararat" << true;
        QTest::newRow("e-mail sender name") << JobKind::email << "TEAM" << true;
        // The word does occur in the job, but in "message", which an e-mail search leaves out.
        QTest::newRow("e-mail not the message") << JobKind::email << "friday" << false;
        QTest::newRow("SMS message") << JobKind::sms << "black" << true;
        QTest::newRow("SMS not the subject") << JobKind::sms << "spring" << false;
        QTest::newRow("Viber sender") << JobKind::viber << "ararattrade" << true;
        QTest::newRow("Viber account") << JobKind::viber << "main" << true;
        QTest::newRow("Viber not the sender address") << JobKind::viber << "sales@" << false;
    }

    void search()
    {
        QFETCH(JobKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // One job carries the fields of every channel, and each word searched for occurs in just
        // one of them, so a hit or a miss shows which fields the channel looks at.
        const QJsonObject job = object(R"({"subject": "Spring Sale", "sender_email": "Sales@Ararat.am", "sender_name": "Team",
                                          "message": "Black Friday", "sender": "AraratTrade", "account_label": "Main"})");
        QCOMPARE(send_jobs::matchesSearch(kind, job, text), found);
    }

    void detailTexts()
    {
        // An empty address leaves the sender name alone, "1" as text switches the account to
        // "System", and a null date becomes a dash.
        const QJsonObject email = object(R"({"sender_name": "Sales", "sender_email": "", "use_system_email": "1",
                                            "user_name": "Davit", "created_at": null})");
        const QList<QPair<QString, QString>> lines = send_jobs::metaLines(JobKind::email, email);
        QCOMPARE(lines.size(), 4);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // commas inside the braces and the template list.
        QCOMPARE(lines.at(0), (QPair<QString, QString>{"Sender", "Sales"}));
        QCOMPARE(lines.at(1), (QPair<QString, QString>{"Account", "System"}));
        QCOMPARE(lines.at(3), (QPair<QString, QString>{"Created", "—"}));
        // Account and sender share one line, joined by a dot, and the empty creator name shows as
        // a dash.
        const QJsonObject viber = object(R"({"account_label": "Shop", "sender": "ShopBot", "created_by_name": ""})");
        const QList<QPair<QString, QString>> viberLines = send_jobs::metaLines(JobKind::viber, viber);
        QCOMPARE(viberLines.at(0).second, QStringLiteral("Shop · ShopBot"));
        QCOMPARE(viberLines.at(2).second, QStringLiteral("—"));
        // The same record gives two lines when read as SMS, so the channel decides which lines
        // appear, not the fields present.
        QCOMPARE(send_jobs::metaLines(JobKind::sms, viber).size(), 2);

        // The message "x" does not stand in for a missing e-mail subject; the title uses the
        // channel's own field.
        QCOMPARE(send_jobs::title(JobKind::email, object(R"({"message": "x"})")), QStringLiteral("(no subject)"));
        QCOMPARE(send_jobs::title(JobKind::sms, object(R"({"message": null})")), QStringLiteral("(no message)"));
        // With an empty last name the result is "Anna" without a trailing space. Both contacts are
        // filled so that the next checks show which one each channel picks.
        const QJsonObject recipient = object(R"({"recipient_first_name": "Anna", "recipient_last_name": "",
                                                "recipient_mobile": "+374 91", "recipient_email": "a@b.am",
                                                "attempt_count": "2"})");
        QCOMPARE(send_jobs::recipientName(recipient), QStringLiteral("Anna"));
        QCOMPARE(send_jobs::recipientName(QJsonObject{}), QStringLiteral("—"));
        // SMS shows the mobile number and e-mail the address, both followed by the attempts, which
        // are read from text here.
        QCOMPARE(send_jobs::recipientDetails(JobKind::sms, recipient), QStringLiteral("+374 91 · Attempts: 2"));
        QCOMPARE(send_jobs::recipientDetails(JobKind::email, recipient), QStringLiteral("a@b.am · Attempts: 2"));
    }
};

// Supplies main with an application object and runs the private slots. The class is declared in a
// .cpp, so the moc output has to be included after it or the code for Q_OBJECT would be missing at
// link time.
QTEST_MAIN(SendJobsRecordTest)
#include "test_send_jobs_record.moc"
