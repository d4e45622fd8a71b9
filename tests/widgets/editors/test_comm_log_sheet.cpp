// The communication-log sheet against the stand-in: the JSON and the multipart save read back as
// the server received them, the notify fields of a scheduled action, a picked time that outlives a
// type switch, the refusals, and the sheet's pickers (a cancelled date keeps the old time; files
// are appended several at once).

#include "app_fixture.h"
#include "task_runner.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/comm_log_sheet.h"
#include "widgets/editors/comm_log_state.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"

#include <QComboBox>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

// Saves communication-log entries through the real client to a local server, then asks that server
// what arrived and compares fields, their order and the files. Most tests work on the state object
// alone: set it up, run save() to its end with runTask, read the log once through sent(). The last
// two build the sheet in a window to check its layout and its pickers. One server serves the whole
// class, so each test starts by signing in afresh and dropping the recorded entries.
const QString kPath = QStringLiteral("/api/v1/customer-interactions/communications");

}  // namespace

class CommLogSheetTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    // Lives as long as the test object, so attachments written here are still readable when a save
    // sends them.
    QTemporaryDir m_dir;

    // Fetches the recorded saves and asks the server to clear them in the same call. Read the
    // result once and keep it: a second call does not return the same entries.
    QJsonArray sent()
    {
        return m_server.control(QStringLiteral("communications-sent"), {{"clear", true}}).value("data").toArray();
    }

    // Writes a small file and returns its full path, or an empty string when it can't be opened.
    // The bytes reach the disk when f is closed on return. Using a name twice overwrites the file
    // and gives the same path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    // Runs once, before the first init(). If the server does not start, its own error text is
    // shown and no test runs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void init()
    {
        QVERIFY(test::resetAndSignIn(m_server));
        // Called for its side effect: entries left by the previous test would otherwise come first
        // in the log.
        sent();
    }

    void platformToChannel_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("channel");
        QTest::newRow("facebook") << "facebook" << "messenger";
        QTest::newRow("linkedin") << "linkedin" << "linkedin";
        // A platform without a channel of its own falls back to "other", as the empty one does.
        QTest::newRow("viber") << "viber" << "other";
        QTest::newRow("empty") << "" << "other";
    }

    void platformToChannel()
    {
        QFETCH(QString, platform);
        QFETCH(QString, channel);
        // The orvo:: prefix is needed: inside this slot the plain name would find the slot itself,
        // which takes no argument.
        QCOMPARE(orvo::platformToChannel(platform), channel);
    }

    void commChannelIcon_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("icon");
        QTest::newRow("messenger") << "messenger" << "forum";
        QTest::newRow("twitter") << "twitter" << "tag";
        // An unknown channel gets the question-mark icon and not an empty name.
        QTest::newRow("meeting is not a log channel") << "meeting" << "help_outline";
    }

    void commChannelIcon()
    {
        QFETCH(QString, channel);
        QFETCH(QString, icon);
        QCOMPARE(orvo::commChannelIcon(channel), icon);
    }

    void plainSaveIsJson()
    {
        CommLogState state(1000);
        QSignalSpy saved(&state, &CommLogState::saved);
        // The blanks at both ends must be gone in what the server receives.
        state.setDetails(QStringLiteral("  Asked for the price list.  "));
        test::runTask(state.save());
        QCOMPARE(saved.size(), 1);
        const QJsonArray log = sent();
        QCOMPARE(log.size(), 1);
        const QJsonObject entry = log.first().toObject();
        QCOMPARE(entry.value("form").toString(), QStringLiteral("json"));
        // The contact, type and channel were never set here beyond the constructor, so this also
        // fixes the defaults "outbound" and "email". The empty title is sent and not left out, and
        // the JSON form carries contact_id as a number.
        QCOMPARE(entry.value("fields").toObject(),
                 (QJsonObject{{"contact_id", 1000}, {"action_type", "outbound"}, {"channel", "email"}, {"message_title", ""},
                              {"message_content", "Asked for the price list."}}));
        // Comparing QJsonObjects ignores the order of keys, so the order on the wire needs this
        // separate check.
        QCOMPARE(entry.value("order").toArray(),
                 (QJsonArray{"contact_id", "action_type", "channel", "message_title", "message_content"}));
    }

    void notifyFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("notifyAll");
        QTest::addColumn<QList<qint64>>("ticked");
        QTest::addColumn<QJsonValue>("notifyAllSent");
        QTest::addColumn<QJsonValue>("idsSent");
        // QJsonObject::value() returns Undefined for a missing key, so one comparison covers both
        // "has this value" and "was not sent".
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("switch off, nobody ticked") << "scheduled_action" << false << QList<qint64>() << QJsonValue("0") << absent;
        // The ids travel as the text "[7,3]", not as a JSON array, and in the order of ticking,
        // not sorted.
        QTest::newRow("switch off, ticking order kept") << "scheduled_action" << false << QList<qint64>{7, 3} << QJsonValue("0")
                                                        << QJsonValue("[7,3]");
        QTest::newRow("switch back on drops the ticks") << "scheduled_action" << true << QList<qint64>{7} << QJsonValue("1") << absent;
        QTest::newRow("not a scheduled action: none") << "internal_comments" << false << QList<qint64>{7} << absent << absent;
    }

    // Ticks workers while the action is scheduled and notify-all is off, and only then applies the
    // row's switch and type. That order matters: the row that switches notify-all back on must
    // have ticks to drop, and the last row must have notify settings that the change of type keeps
    // out of the request.
    void notifyFields()
    {
        QFETCH(QString, type);
        QFETCH(bool, notifyAll);
        QFETCH(QList<qint64>, ticked);
        QFETCH(QJsonValue, notifyAllSent);
        QFETCH(QJsonValue, idsSent);
        CommLogState state(1000);
        state.setActionType(QStringLiteral("scheduled_action"));
        state.setNotifyAll(false);
        for (qint64 id : ticked)
            state.setWorker(id, true);
        state.setNotifyAll(notifyAll);
        state.setActionType(type);
        // The 41 seconds are there to be dropped: the server must see "2026-03-05 09:30".
        state.setScheduledAt(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 41)));
        state.setDetails(QStringLiteral("Call about the renewal"));
        test::runTask(state.save());
        const QJsonObject fields = sent().first().toObject().value("fields").toObject();
        // Holds for the "internal_comments" row too: a change of type removes the notify fields
        // but not the time.
        QCOMPARE(fields.value("scheduled_at"), QJsonValue("2026-03-05 09:30"));
        QCOMPARE(fields.value("notify_all_workers"), notifyAllSent);
        QCOMPARE(fields.value("notify_worker_ids"), idsSent);
    }

    // The time is picked under "scheduled_action" and the type then changed to "inbound". The time
    // must still be sent, and as the last field.
    void pickedTimeIsSentAfterATypeSwitch()
    {
        CommLogState state(1000);
        state.setActionType(QStringLiteral("scheduled_action"));
        state.setScheduledAt(QDateTime(QDate(2026, 11, 2), QTime(16, 5)));
        state.setActionType(QStringLiteral("inbound"));
        state.setDetails(QStringLiteral("Called us back"));
        test::runTask(state.save());
        const QJsonObject entry = sent().first().toObject();
        QCOMPARE(entry.value("fields").toObject().value("scheduled_at").toString(), QStringLiteral("2026-11-02 16:05"));
        QCOMPARE(entry.value("order").toArray().last().toString(), QStringLiteral("scheduled_at"));
    }

    void attachmentsGoAsMultipart()
    {
        CommLogState state(1000);
        state.setChannel(QStringLiteral("whatsapp"));
        state.setSubject(QStringLiteral("Contract"));
        state.setDetails(QStringLiteral("Signed copy attached"));
        state.addFiles({file(QStringLiteral("contract.pdf"), "%PDF-1.4 x"), file(QStringLiteral("photo.png"), "png!")});
        test::runTask(state.save());
        const QJsonObject entry = sent().first().toObject();
        QCOMPARE(entry.value("form").toString(), QStringLiteral("multipart"));
        // Same fields as in the JSON form, but a multipart part is text, so contact_id is the
        // string "1000" here.
        QCOMPARE(entry.value("fields").toObject(),
                 (QJsonObject{{"contact_id", "1000"}, {"action_type", "outbound"}, {"channel", "whatsapp"},
                              {"message_title", "Contract"}, {"message_content", "Signed copy attached"}}));
        // Each file repeats the name "attachments", after the text fields and in the order the
        // files were added.
        QCOMPARE(entry.value("order").toArray(), (QJsonArray{"contact_id", "action_type", "channel", "message_title",
                                                              "message_content", "attachments", "attachments"}));
        const QJsonArray files = entry.value("files").toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).toObject().value("filename").toString(), QStringLiteral("contract.pdf"));
        QCOMPARE(files.at(1).toObject().value("filename").toString(), QStringLiteral("photo.png"));
        for (const QJsonValue& f : files) {
            QCOMPARE(f.toObject().value("name").toString(), QStringLiteral("attachments"));
            // The type does not follow the file name: the .pdf and the .png are both sent as plain
            // bytes.
            QCOMPARE(f.toObject().value("content_type").toString(), QStringLiteral("application/octet-stream"));
        }
        // "%PDF-1.4 x" is 10 bytes long, so the content arrived whole.
        QCOMPARE(files.at(0).toObject().value("size").toInt(), 10);
    }

    // The planted answer says success: false with status 500 and gives no reason, so the message
    // has to come from the client. It is checked first on the bare request, then on the state that
    // passes it on to the user.
    void multipartRefusalWithoutMessage()
    {
        test::plantAnswer(m_server, QStringLiteral("/customer-interactions/communications"), {{"success", false}}, 500);
        const FormFields fields{{QStringLiteral("contact_id"), QStringLiteral("1")}};
        const QList<FormFile> files{{QStringLiteral("attachments"), file(QStringLiteral("a.txt"), "a"), QStringLiteral("application/octet-stream")}};
        try {
            test::runTask(ApiClient::instance().postForm(QStringLiteral("/customer-interactions/communications"), fields, files));
            // Without this line a call that returned normally would skip the catch block, and the
            // test would go on as if the refusal had been seen.
            QFAIL("the refusal was taken for a success");
        } catch (const ApiException& e) {
            QCOMPARE(e.error(), QStringLiteral("Հարցումը չհաջողվեց"));
            QCOMPARE(e.status(), std::optional<int>(500));
            QCOMPARE(e.kind(), ApiFailure::refused);
        }
        // The sheet keeps what was typed and says why.
        test::plantAnswer(m_server, QStringLiteral("/customer-interactions/communications"), {{"success", false}}, 500);
        CommLogState state(1000);
        QSignalSpy failed(&state, &CommLogState::failed);
        state.setDetails(QStringLiteral("Kept"));
        state.addFiles({file(QStringLiteral("b.txt"), "b")});
        test::runTask(state.save());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Հարցումը չհաջողվեց"));
        // The flag must fall after a failure as well, and the text and the file must stay, so that
        // the user can save again without retyping.
        QVERIFY(!state.saving());
        QCOMPARE(state.details(), QStringLiteral("Kept"));
        QCOMPARE(state.files().size(), 1);
    }

    void nothingIsSentWithoutDetailsOrTime()
    {
        CommLogState empty(1000);
        empty.setSubject(QStringLiteral("Only a subject"));
        // Blanks alone count as no details, and the subject does not make up for them.
        empty.setDetails(QStringLiteral("   "));
        test::runTask(empty.save());
        CommLogState untimed(1000);
        QSignalSpy notice(&untimed, &CommLogState::notice);
        untimed.setActionType(QStringLiteral("scheduled_action"));
        untimed.setDetails(QStringLiteral("Remind me"));
        test::runTask(untimed.save());
        QCOMPARE(notice.size(), 1);
        // The notice is the label of the missing field, taken from the translations so that the
        // check holds in any language.
        QCOMPARE(notice.first().first().toString(), i18n::tr(QStringLiteral("comm.scheduledAt")));
        // A request that goes after them is the first the server sees.
        test::runTask(ApiClient::instance().get(QStringLiteral("/app/ping")));
        // Both saves have run to their end by now, so a request from either would stand before the
        // ping and make the log longer than one.
        const QList<QJsonObject> log = test::requestLog(m_server);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value("path").toString(), QStringLiteral("/api/v1/app/ping"));
    }

    // In the narrowest window the two drop-downs side by side cut their entries with "…", never
    // mid-letter, and show them whole in the tooltip.
    // The entries are the program's own words: at 360 pixels in Armenian, where the two boxes no
    // longer fit side by side, they go one under the other and every entry shows whole.
    void narrowDropDownsShowWholeEntries()
    {
        // Set before the sheet is built, so its boxes are created and measured with the Armenian
        // words.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        auto window = test::makeWindow({360, 800});
        auto* sheet = new CommLogSheet(1000, window.get());
        // 16 pixels of margin on either side leave the sheet 328 of the window's 360.
        sheet->resize(360 - 2 * 16, 700);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QList<ElidedComboBox*> boxes;
        for (const char* name : {"direction", "channel"}) {
            // Looked up as a plain QComboBox and then cast, so the test also fails when the box
            // exists but is not the eliding kind.
            auto* box = qobject_cast<ElidedComboBox*>(sheet->findChild<QComboBox*>(QLatin1String(name)));
            QVERIFY2(box, name);
            QVERIFY(!ui::elidesText(box));
            for (int i = 0; i < box->count(); ++i) {
                // Each entry is made current in turn, because isCut() and shownText() are compared
                // with the text the box shows at that moment.
                box->setCurrentIndex(i);
                QVERIFY2(!box->isCut(), qPrintable(box->currentText()));
                QCOMPARE(box->shownText(), box->currentText());
            }
            QVERIFY(box->width() <= sheet->width());
            boxes << box;
        }
        // Both corners are mapped to the sheet, since y() alone is relative to each box's own
        // parent and could not be compared.
        const QPoint direction = boxes.at(0)->mapTo(sheet, QPoint(0, 0));
        const QPoint channel = boxes.at(1)->mapTo(sheet, QPoint(0, 0));
        QVERIFY2(channel.y() > direction.y(), "the boxes stand one under the other");
    }

    void cancelledDateKeepsTheTimeAndFilesAppend()
    {
        // Resets the app a second time, after init(), to get hold of the fake file dialogs; that
        // is why it has to sign in again.
        test::Fakes fakes = test::resetApp(m_server);
        QVERIFY(test::signInAt(m_server));
        auto window = test::makeWindow({900, 800});
        auto* sheet = new CommLogSheet(1000, window.get());
        sheet->show();
        // Counted from today, so the time lies ahead whenever the test runs.
        const QDateTime before(QDate::currentDate().addDays(2), QTime(10, 15));
        sheet->state()->setScheduledAt(before);
        // Started without waiting: the task ends when the picker closes, and the picker is closed
        // further down in this same function. Waiting here with runTask would never get that far.
        spawn(sheet->pickScheduledAt());
        ModalLayer* picker = nullptr;
        QTRY_VERIFY((picker = ModalLayer::topmost(window.get())) != nullptr);
        picker->closeWithoutValue();
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // Closing without a value must leave the earlier time, neither clearing it nor putting the
        // present time in its place.
        QCOMPARE(sheet->state()->scheduledAt(), std::optional<QDateTime>(before));

        // Both entries are the same path, as file() overwrites by name. The expected count of 2
        // shows that duplicates are kept.
        fakes.fileDialogs->nextOpen = {file(QStringLiteral("x.txt"), "x"), file(QStringLiteral("x.txt"), "x")};
        test::runTask(sheet->pickFiles());
        // An empty list is how the fake dialog answers when the user cancels.
        fakes.fileDialogs->nextOpen = {};
        test::runTask(sheet->pickFiles());  // cancelled: nothing changes
        QCOMPARE(sheet->state()->files().size(), 2);
        // The chips on the sheet must match the state's two files. The check retries because the
        // view may catch up later, once events have run.
        QTRY_COMPARE(sheet->findChildren<QWidget*>(QStringLiteral("fileChip")).size(), 2);
    }
};

QTEST_MAIN(CommLogSheetTest)
#include "test_comm_log_sheet.moc"
