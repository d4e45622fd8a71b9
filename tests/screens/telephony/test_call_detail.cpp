// The call detail sheet: the AI analysis in its three forms and its rows, topics and action items;
// the recording's file names; what each user is offered; the task form and the body it posts;
// the transcript save and the reprocessing after its question; and a deletion that closes the
// sheet while a refused one keeps it.

#include "app_fixture.h"
#include "calls_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "platform/platform.h"
#include "screens/telephony/call_detail_sheet.h"
#include "screens/telephony/call_priority_box.h"
#include "screens/telephony/call_task_form.h"
#include "screens/telephony/calls_state.h"
#include "screens/telephony/telephony_api.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/snack_bar.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace orvo;

namespace {

// Defined after the last include, so a header that uses L as a name of its own is untouched by the
// macro. It takes string literals only; text held in a variable has to be converted another way.
#define L QStringLiteral

// Text that is not a JSON object gives an empty object and no error, so a slip in a test's raw
// string shows up later as missing rows or items.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The sheet's texts of the labels named `name`.
QStringList textsOf(QWidget* sheet, const char* name)
{
    QStringList texts;
    for (QLabel* label : sheet->findChildren<QLabel*>(QLatin1String(name)))
        texts.append(label->text());
    return texts;
}

// offeredBy reports names in this order, so the lists in offersByRight_data must follow it too. A
// widget left out here is not checked for any user.
const QStringList kOffered{"playRecording", "downloadRecording", "transcriptEditor", "saveTranscript", "transcriptText",
                           "aiActionTask", "linkContact", "reprocessAi", "redownload", "createTask", "deleteCall"};

// Which of kOffered the sheet holds.
QStringList offeredBy(QWidget* sheet)
{
    // Presence in the widget tree is what counts, not visibility: findChild also finds a hidden
    // widget, so a control that a user may not have must not be built at all for its name to be
    // missing here.
    QStringList found;
    for (const QString& name : kOffered)
        if (sheet->findChild<QWidget*>(name))
            found.append(name);
    return found;
}

}  // namespace

// One dev server serves the whole run, and its data is reset before each test. Tests of logic
// drive a CallDetailState or its static functions directly; tests of widgets build a
// CallDetailSheet on its own or open it in a window through openSheet.
class CallDetailTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

    // The call of the log and its detail record, as the call log opens them.
    static std::pair<CallItem, QJsonObject> callOf(qint64 id)
    {
        // The item and the record come from the same answer, so the two arguments given to a sheet
        // or a state cannot disagree about the call.
        const QJsonObject detail = test::runTask(CallsState::loadDetail(id));
        return {CallItem::fromJson(detail), detail};
    }

    // Opens the sheet over the window and counts in changes how often it reports a change. The
    // counter is held by pointer, so it must outlive the sheet. Returns null if no layer appears
    // or the topmost one holds no sheet; callers check this before using the result.
    static CallDetailSheet* openSheet(QWidget* window, qint64 id, int* changes)
    {
        auto [call, detail] = callOf(id);
        spawn(showCallDetail(window, call, detail, [changes] { ++*changes; }));
        // The QTRY macros leave the function with a bare return on failure, which a function
        // returning a pointer cannot do; hence the explicit wait and the null result.
        if (!QTest::qWaitFor([window] { return ModalLayer::topmost(window) != nullptr; }))
            return nullptr;
        return ModalLayer::topmost(window)->findChild<CallDetailSheet*>();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Qt Test runs this before each data row as well. Tests that count requests exactly rely on a
    // fresh record: one expects a single DELETE of call 43, though the test before it sends two.
    void init() { QVERIFY(test::resetCalls(m_server)); }

    // An object and a text holding one give the rows; other text shows as it is; an empty text
    // gives no section at all, a text of blanks a heading over those blanks.
    void analysisForms_data()
    {
        QTest::addColumn<QJsonValue>("analysis");
        QTest::addColumn<bool>("structured");
        QTest::addColumn<bool>("section");
        // A null string means that no plain text label is expected, while a string of blanks is a
        // real expected value. The check therefore asks isNull, not whether the text looks empty.
        QTest::addColumn<QString>("plain");
        const QJsonObject object = parsed(R"({"sentiment": "positive", "summary": "Asked for the price list"})");
        QTest::newRow("object") << QJsonValue(object) << true << true << QString();
        QTest::newRow("JSON text") << QJsonValue(QString::fromUtf8(QJsonDocument(object).toJson())) << true << true << QString();
        QTest::newRow("plain text") << QJsonValue(L("Customer was happy.")) << false << true << L("Customer was happy.");
        // Valid JSON is not enough to be structured: a list has no fields to make rows from, so it
        // is shown as the text it came as.
        QTest::newRow("JSON text of a list") << QJsonValue(L("[1, 2]")) << false << true << L("[1, 2]");
        QTest::newRow("broken JSON") << QJsonValue(L("{\"sentiment\": ")) << false << true << L("{\"sentiment\": ");
        QTest::newRow("blanks") << QJsonValue(L("   ")) << false << true << L("   ");
        QTest::newRow("empty text") << QJsonValue(QString()) << false << false << QString();
        QTest::newRow("absent") << QJsonValue() << false << false << QString();
    }
    void analysisForms()
    {
        QFETCH(QJsonValue, analysis);
        QFETCH(bool, structured);
        QFETCH(bool, section);
        QFETCH(QString, plain);
        // An empty object from analysisOf is the sign for "not structured". The sheet is then held
        // to the same answer below: value labels exist exactly when this object is not empty.
        QCOMPARE(!CallDetailState::analysisOf(analysis).isEmpty(), structured);
        QJsonObject data{{"id", 5}};
        if (!analysis.isUndefined())
            data.insert(L("ai_analysis"), analysis);
        // Built without a window and never shown; finding children and reading their texts works
        // on a hidden widget. The empty last argument means nobody listens for changes.
        CallDetailSheet sheet(CallItem::fromJson(data), data, {});
        QCOMPARE(sheet.findChild<QWidget*>(L("aiAnalysis")) != nullptr, section);
        QCOMPARE(!textsOf(&sheet, "aiValue").isEmpty(), structured);
        QCOMPARE(textsOf(&sheet, "aiPlainText"), plain.isNull() ? QStringList() : QStringList{plain});
    }

    void analysisRows_data()
    {
        QTest::addColumn<QString>("json");
        // Each expected row is written as "label=value", the form in which the test joins the
        // pairs it gets. The labels are the English ones, so the app must be in English when this
        // runs.
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("sentiment alone") << R"({"sentiment": "neutral"})" << QStringList{"Sentiment=Neutral"};
        QTest::newRow("with its score") << R"({"sentiment": "positive", "sentiment_score": 0.8})"
                                        << QStringList{"Sentiment=Positive (0.8)"};
        // Values the app knows get a label, as "neutral" becomes "Neutral" and "high" becomes
        // "High". "mixed" and "critical" are not among them and pass through unchanged, so an
        // unfamiliar value is still shown.
        QTest::newRow("a sentiment the app does not know") << R"({"sentiment": "mixed", "urgency": "critical"})"
                                                           << QStringList{"Sentiment=mixed", "Urgency=critical"};
        // The score is only ever an addition in brackets to the sentiment, as in "Positive (0.8)";
        // with no sentiment to attach it to, there is no row.
        QTest::newRow("a score without a sentiment") << R"({"sentiment_score": 0.8})" << QStringList{};
        // QJsonObject keeps its keys sorted, so the order in this text is lost on parsing:
        // customer_satisfaction would come first. The expected order is the one analysisRows
        // itself sets.
        QTest::newRow("satisfaction, every row")
            << R"({"sentiment": "negative", "intent": "complaint", "urgency": "high", "customer_satisfaction": 7, "summary": "Broken cups"})"
            << QStringList{"Sentiment=Negative", "Intent=complaint", "Urgency=High", "Satisfaction=7/10", "Summary=Broken cups"};
        // A null counts as no value, so the row is left out and no score out of ten appears.
        QTest::newRow("satisfaction null") << R"({"customer_satisfaction": null})" << QStringList{};
    }
    void analysisRows()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const auto& [label, value] : CallDetailState::analysisRows(parsed(json.toUtf8().constData())))
            got.append(label + QLatin1Char('=') + value);
        QCOMPARE(got, rows);
    }

    // Topics only from a list; action items only their objects; an untitled item shows "—" but
    // proposes an empty title, and keeps a priority none of the boxes has.
    void topicsAndActionItems()
    {
        QCOMPARE(CallDetailState::topicsOf(parsed(R"({"topics": "price"})")), QStringList());
        // The number 3 becomes the text "3" and is not dropped. The extra parentheses keep the
        // preprocessor from taking the comma inside the braces as a separator of macro arguments.
        QCOMPARE(CallDetailState::topicsOf(parsed(R"({"topics": ["price", 3]})")), (QStringList{"price", "3"}));
        // Four entries go in and three come out: the bare string is dropped, so index 0 is "Call
        // back", 1 the untitled item and 2 "Plain".
        const QList<CallActionItem> items = CallDetailState::actionItemsOf(parsed(
            R"({"action_items": ["not an item", {"title": "Call back", "priority": "high", "description": "Today"},
                                 {"priority": "urgent", "description": "Late parcel"}, {"title": "Plain"}]})"));
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].title, L("Call back"));
        // The subtitle joins the priority's label and the description with a middle dot, and is
        // empty when the item has neither.
        QCOMPARE(items[0].subtitle, L("High · Today"));
        QCOMPARE(items[1].title, L("—"));
        QCOMPARE(items[1].draft.title, QString());
        QCOMPARE(items[1].draft.priority, L("urgent"));
        QCOMPARE(items[2].subtitle, QString());
        // "Plain" names no priority. Its subtitle stays empty, so the list does not claim one,
        // while the draft for a new task starts from medium.
        QCOMPARE(items[2].draft.priority, L("medium"));
    }

    void recordingNames_data()
    {
        QTest::addColumn<QVariant>("contentType");  // invalid: none
        QTest::addColumn<QString>("name");
        QTest::newRow("x-wav") << QVariant(L("audio/x-wav")) << "call_42.wav";
        QTest::newRow("wave, upper case") << QVariant(L("audio/WAV")) << "call_42.wav";
        QTest::newRow("mpeg") << QVariant(L("audio/mpeg")) << "call_42.mp3";
        QTest::newRow("none") << QVariant() << "call_42.mp3";
    }
    void recordingNames()
    {
        QFETCH(QVariant, contentType);
        QFETCH(QString, name);
        // An invalid variant stands for a missing content type, which is not the same as an empty
        // one. A missing type is named like an mp3.
        const std::optional<QString> type = contentType.isValid() ? std::optional(contentType.toString()) : std::nullopt;
        QCOMPARE(telephony_api::recordingFileName(42, type), name);
    }

    // Playing saves under the name of the content type, the server's name unused, and says
    // nothing; downloading takes the server's name and says "Done".
    void recordingsAgainstTheServer()
    {
        // The cast is valid only while the registry holds the fake dialogs. The fake answers with
        // nextSave and remembers the name and title it was asked with, which is how the test sees
        // what was proposed.
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QTemporaryDir dir;
        // The two calls cover both extensions: the recording of 42 is named as a wav, that of 43
        // as an mp3. Only the first pair spells out its type; the second takes it over.
        for (const auto& [id, name] : {std::pair<qint64, QString>{42, L("call_42.wav")}, {43, L("call_43.mp3")}}) {
            dialogs->nextSave = dir.filePath(name);  // the fake's answer is taken once
            auto [call, detail] = callOf(id);
            CallDetailState state(call, detail, {});
            QSignalSpy said(&state, &CallDetailState::message);
            test::runTask(state.playRecording());
            QCOMPARE(dialogs->lastSuggestedName, name);
            QCOMPARE(dialogs->lastSaveTitle, L("Download recording"));
            // The flag must be down again once the task has ended, or the state would go on
            // reporting a fetch that is over.
            QVERIFY(!state.fetchingRecording());
            QCOMPARE(said.count(), 0);
            // Playing and downloading use the same address; the attachment parameter alone tells
            // them apart, so it must be absent here and is "1" for the download below.
            QVERIFY(!test::queryMapOf(test::requestsTo(m_server, L("/api/v1/calls/%1/recording").arg(id)).last())
                         .contains(L("attachment")));
        }
        auto [call, detail] = callOf(43);
        CallDetailState state(call, detail, {});
        QSignalSpy said(&state, &CallDetailState::message);
        dialogs->nextSave = dir.filePath(L("download"));
        test::runTask(state.downloadRecording());
        // The server's name has hyphens and the word "recording", unlike call_43.mp3 made from the
        // content type, so this comparison shows which of the two sources was used.
        QCOMPARE(dialogs->lastSuggestedName, L("call-43-recording.mp3"));
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.first().first().toString(), L("Done"));
        QCOMPARE(test::queryMapOf(test::requestsTo(m_server, L("/api/v1/calls/43/recording")).last()).value(L("attachment")).toString(),
                 L("1"));
    }

    // A name from the server of which nothing is left once reduced counts as none: the download
    // is named by its content type.
    void downloadNameThatReducesToNothing_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("proposed");
        // Two ways for a name to reduce to nothing: ".." is no file name, and "x/" has nothing
        // after its folder. Using call 42 for one and 43 for the other also shows that the
        // fallback takes its extension from the recording.
        QTest::newRow("dots, a wav") << qint64(42) << ".." << "call_42.wav";
        QTest::newRow("a folder, an mp3") << qint64(43) << "x/" << "call_43.mp3";
    }
    void downloadNameThatReducesToNothing()
    {
        QFETCH(qint64, id);
        QFETCH(QString, served);
        QFETCH(QString, proposed);
        // Set before the call is loaded and downloaded, so that every request of this test already
        // meets the changed name.
        test::controlOk(m_server, L("calls"), {{"file_name", served}});
        auto* dialogs = static_cast<test::FakeFileDialogs*>(platform::Registry::fileDialogs());
        QTemporaryDir dir;
        dialogs->nextSave = dir.filePath(proposed);
        auto [call, detail] = callOf(id);
        CallDetailState state(call, detail, {});
        test::runTask(state.downloadRecording());
        QCOMPARE(dialogs->lastSuggestedName, proposed);
    }

    // What each user is offered on a call with a recording, a transcript and action items.
    void offersByRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("offered");
        // The author gets every name in kOffered but transcriptText: whoever may edit the
        // transcript has the editor in place of the read-only text.
        QTest::newRow("author") << test::kDemoEmail << test::kDemoPassword
                                << QStringList{"playRecording", "downloadRecording", "transcriptEditor", "saveTranscript",
                                               "aiActionTask", "linkContact", "reprocessAi", "redownload", "createTask",
                                               "deleteCall"};
        // Playing and downloading are separate offers: this user may listen but gets no download
        // button, and reads the transcript without an editor.
        QTest::newRow("sees calls, may do nothing") << test::kCallsViewEmail << test::kCallsViewPassword
                                                    << QStringList{"playRecording", "transcriptText"};
        QTest::newRow("link, task, download")
            << test::kCallsAgentEmail << test::kCallsAgentPassword
            << QStringList{"playRecording", "downloadRecording", "transcriptText", "aiActionTask", "linkContact", "createTask"};
    }
    void offersByRight()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, offered);
        // Repeats the reset that init has just done, this time with the row's own user, before the
        // call is loaded and the sheet decides what to build.
        QVERIFY(test::resetCalls(m_server, email, password));
        auto [call, detail] = callOf(42);
        CallDetailSheet sheet(call, detail, {});
        QCOMPARE(offeredBy(&sheet), offered);
        // One action-item button per titled or untitled object item (the seed has two).
        if (offered.contains(L("aiActionTask")))
            QCOMPARE(sheet.findChildren<QToolButton*>(L("aiActionTask")).size(), 2);

        // Without a transcript the section is there only for those who may write one.
        detail.remove(L("transcript_text"));
        // The sheet is never shown, so isVisible would be false for all its children; isHidden
        // tells whether the section itself was hidden. The section must exist for either kind of
        // user, since the pointer is used unchecked.
        CallDetailSheet empty(call, detail, {});
        QCOMPARE(empty.findChild<QWidget*>(L("transcriptPart"))->isHidden(), !offered.contains(L("transcriptEditor")));
    }

    // No recording: "None" and no button.
    void noRecording()
    {
        // Call 45 has neither a recording nor an analysis, so one sheet serves to check both gaps.
        auto [call, detail] = callOf(45);
        CallDetailSheet sheet(call, detail, {});
        QCOMPARE(textsOf(&sheet, "noRecording"), QStringList{L("None")});
        QVERIFY(!sheet.findChild<QWidget*>(L("playRecording")));
        QVERIFY(!sheet.findChild<QWidget*>(L("aiAnalysis")));
    }

    // The task's defaults, and the body as posted: texts trimmed (an empty title too), the
    // priority as it came, the due day padded.
    void taskBody()
    {
        auto [call, detail] = callOf(42);
        CallDetailState state(call, detail, {});
        // Called without arguments, the draft is filled from the call: the title names the other
        // party and the description is the call's summary. The due date stays unset until somebody
        // picks one.
        const CallTaskDraft defaults = state.taskDraft();
        QCOMPARE(defaults.title, L("Call Log: ") + call.otherParty());
        QCOMPARE(defaults.description, detail.value(L("summary")).toString());
        QCOMPARE(defaults.priority, L("medium"));
        QVERIFY(!defaults.dueDate);

        // An empty title given here stays empty and is not replaced by the "Call Log: " default.
        // This is the draft an untitled action item leads to.
        CallTaskDraft draft = state.taskDraft(QString(), L("  Check why the parcel left late "), L("urgent"));
        // Compared as bytes to fix the order of the keys as well: a parsed QJsonObject sorts them
        // and would hide a change. Without a due day the key is missing altogether, not null.
        QCOMPARE(CallDetailState::taskBody(draft).toJson(),
                 QByteArray(R"({"title":"","description":"Check why the parcel left late","priority":"urgent"})"));
        draft.dueDate = QDate(2026, 1, 5);
        test::runTask(state.createTask(draft));
        // body_text holds the request as it was sent, body the parsed object. The raw text is
        // needed here for the key order and for the padding, 5 January becoming "2026-01-05".
        const QJsonObject sent = test::sent(m_server, L("POST"), L("/calls/42/create-task")).last();
        QCOMPARE(sent.value(L("body_text")).toString(),
                 L(R"({"title":"","description":"Check why the parcel left late","priority":"urgent","due_date":"2026-01-05"})"));
    }

    // The form: focused on its name, a foreign priority chooses no box until one is pressed,
    // Create posts and closes it.
    void taskForm()
    {
        auto window = test::makeWindow();
        auto [call, detail] = callOf(42);
        CallDetailState state(call, detail, {});
        // The task stays pending while the form is open and yields a bool when it closes, so it is
        // kept here and awaited only after the form has been used.
        QCoro::Task<bool> shown = showCallTaskForm(window.get(), &state, state.taskDraft(L("Follow up"), QString(), L("urgent")));
        QTRY_VERIFY(test::inDialog<CallTaskForm>(window.get(), "callTaskForm"));
        auto* form = test::inDialog<CallTaskForm>(window.get(), "callTaskForm");
        TRY_FOCUS(form->findChild<QLineEdit*>(L("taskTitleField")));
        const QList<CallPriorityBox*> boxes = form->findChildren<CallPriorityBox*>();
        QCOMPARE(boxes.size(), 3);
        // "urgent" matches none of the three boxes. Leaving them all unchecked shows that the form
        // does not quietly swap the item's priority for one of its own.
        for (CallPriorityBox* box : boxes)
            QVERIFY(!box->isChecked());
        auto* high = form->findChild<CallPriorityBox*>(L("priority_high"));
        QTest::mouseClick(high, Qt::LeftButton);
        QVERIFY(high->isChecked());
        QCOMPARE(form->draft().priority, L("high"));
        QCOMPARE(form->findChild<QLabel*>(L("taskDueText"))->text(), L("—"));
        // Blanks at both ends, then "!" typed at the very end: the key press moves the cursor
        // there, so the last blank ends up inside the title.
        form->findChild<QLineEdit*>(L("taskTitleField"))->setText(L("  Follow up today "));
        QTest::keyClick(form->findChild<QLineEdit*>(L("taskTitleField")), Qt::Key_End);
        QTest::keyClicks(form->findChild<QLineEdit*>(L("taskTitleField")), L("!"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        // True means the task was created. The task object can only be moved, not copied, hence
        // the std::move.
        QVERIFY(test::runTask(std::move(shown)));
        const QJsonObject body = test::sent(m_server, L("POST"), L("/calls/42/create-task")).last().value(L("body")).toObject();
        // Only the ends are trimmed: the text "  Follow up today !" loses its two leading blanks,
        // while the one before "!" is now inside and stays.
        QCOMPARE(body.value(L("title")).toString(), L("Follow up today !"));
        QCOMPARE(body.value(L("priority")).toString(), L("high"));
        QVERIFY(!body.contains(L("due_date")));
    }

    // A refused task keeps the form open with what was typed.
    void refusedTaskKeepsTheForm()
    {
        auto window = test::makeWindow();
        auto [call, detail] = callOf(42);
        CallDetailState state(call, detail, {});
        // The answer is planted before the form opens, so the first press of Create meets the
        // refusal.
        test::plantAnswer(m_server, L("/api/v1/calls/42/create-task"), {{"success", false}, {"error", "Tasks are full"}}, 422);
        QCoro::Task<bool> shown = showCallTaskForm(window.get(), &state, state.taskDraft());
        QTRY_VERIFY(test::inDialog<CallTaskForm>(window.get(), "callTaskForm"));
        auto* form = test::inDialog<CallTaskForm>(window.get(), "callTaskForm");
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), L("Tasks are full"));
        QVERIFY(test::inDialog<CallTaskForm>(window.get(), "callTaskForm"));
        QCOMPARE(form->findChild<QLineEdit*>(L("taskTitleField"))->text(), state.taskDraft().title);
        // The refused form would stay open for good, so the test closes it itself. That lets the
        // pending task finish, with false because nothing was created, while the state and the
        // window still exist.
        ModalLayer::topmost(window.get())->closeWithoutValue();
        QVERIFY(!test::runTask(std::move(shown)));
    }

    // The recording's buttons keep a word in the narrowest window in every language: the whole
    // label where it fits, else the verb alone; the whole label stays their tool tip.
    void recordingButtonsLabelledWhenNarrow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("download");
        QTest::newRow("en") << "en" << "Play recording" << "Download recording";
        QTest::newRow("ru") << "ru" << "Воспроизвести" << "Скачать";
        QTest::newRow("hy") << "hy" << "Նվագարկել" << "Ներբեռնել";
    }
    void recordingButtonsLabelledWhenNarrow()
    {
        QFETCH(QString, language);
        QFETCH(QString, play);
        QFETCH(QString, download);
        // The language belongs to the whole process, not to this window. It is set back to English
        // at the end because other tests compare English texts.
        test::runTask(i18n::L10n::instance().setLanguage(language));
        applyAppTheme(L("light"), false);  // the program's fonts: the room the labels take
        // 360 pixels is the narrow width under test. English fits with its whole label, while
        // Russian and Armenian are expected with the verb alone.
        auto window = test::makeWindow({360, 780});
        int changes = 0;
        CallDetailSheet* sheet = openSheet(window.get(), 42, &changes);
        QVERIFY(sheet);
        auto* playButton = sheet->findChild<BusyButton*>(L("playRecording"));
        auto* downloadButton = sheet->findChild<QPushButton*>(L("downloadRecording"));
        QVERIFY(playButton && downloadButton);
        // Waited for, since the label is chosen by the room the button has and that is known only
        // after the layout has run. The download button is read directly afterwards, as both share
        // that layout.
        QTRY_COMPARE(playButton->label(), play);
        QCOMPARE(downloadButton->text(), download);
        // The tool tip is compared with the full translation, not with the expected label, so a
        // shortened button still tells what it plays.
        QCOMPARE(playButton->toolTip(), i18n::tr(L("calls.playRecording")));
        QCOMPARE(downloadButton->toolTip(), i18n::tr(L("calls.downloadRecording")));
        test::runTask(i18n::L10n::instance().setLanguage(L("en")));
    }

    // The transcript is sent as typed, then "Done" and the call log's refresh; a refusal says why
    // and refreshes nothing.
    void transcriptSave()
    {
        auto window = test::makeWindow();
        int changes = 0;
        CallDetailSheet* sheet = openSheet(window.get(), 42, &changes);
        QVERIFY(sheet);
        auto* editor = sheet->findChild<QPlainTextEdit*>(L("transcriptEditor"));
        // The blanks at the ends and the line break must reach the server as they are, unlike the
        // texts of a task, which are trimmed.
        editor->setPlainText(L(" Operator: hello \n"));
        QTest::mouseClick(sheet->findChild<BusyButton*>(L("saveTranscript")), Qt::LeftButton);
        QTRY_COMPARE(changes, 1);
        QCOMPARE(SnackBarHost::of(window.get())->text(), L("Done"));
        QCOMPARE(test::sent(m_server, L("PUT"), L("/calls/42/transcript")).last().value(L("body_text")).toString(),
                 L(R"({"transcript_text":" Operator: hello \n"})"));
        test::plantAnswer(m_server, L("/api/v1/calls/42/transcript"), {{"success", false}, {"error", "Too long"}}, 400);
        QTest::mouseClick(sheet->findChild<BusyButton*>(L("saveTranscript")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), L("Too long"));
        // Waiting for the save to end gives the count below its meaning: before that, it could be
        // 1 merely because a refresh had not arrived yet.
        QTRY_VERIFY(!sheet->state()->savingTranscript());
        QCOMPARE(changes, 1);
        QCOMPARE(editor->toPlainText(), L(" Operator: hello \n"));
    }

    // Reprocessing asks first; only a yes sends the steps, in their order.
    void reprocessAsksFirst()
    {
        auto window = test::makeWindow();
        int changes = 0;
        CallDetailSheet* sheet = openSheet(window.get(), 42, &changes);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton*>(L("redownload")), Qt::LeftButton);
        QTRY_VERIFY(test::dialogButton(window.get(), L("Cancel")));
        QTest::mouseClick(test::dialogButton(window.get(), L("Cancel")), Qt::LeftButton);
        // While the question is open its layer is the topmost one. The sheet being topmost again
        // shows that the question is gone and that cancelling did not close the sheet with it.
        QTRY_COMPARE(ModalLayer::topmost(window.get())->findChild<CallDetailSheet*>(), sheet);
        QVERIFY(test::sent(m_server, L("POST"), L("/calls/42/reprocess")).isEmpty());
        QTest::mouseClick(sheet->findChild<QPushButton*>(L("redownload")), Qt::LeftButton);
        QTRY_VERIFY(test::dialogButton(window.get(), L("Confirm")));
        QTest::mouseClick(test::dialogButton(window.get(), L("Confirm")), Qt::LeftButton);
        QTRY_COMPARE(changes, 1);
        // The order is part of the request: the recording is fetched before it is transcribed, and
        // the transcript is there before it is analyzed.
        QCOMPARE(test::sent(m_server, L("POST"), L("/calls/42/reprocess")).last().value(L("body_text")).toString(),
                 L(R"({"steps":["download","transcribe","analyze"]})"));
        QCOMPARE(SnackBarHost::of(window.get())->text(), L("Done"));
    }

    // Linking sends only the contact's id; the name that came with the pick is used for the
    // message. The state is driven without a sheet, so the message is read from its signal instead
    // of the snack bar.
    void linkContact()
    {
        auto [call, detail] = callOf(43);
        int changes = 0;
        CallDetailState state(call, detail, [&changes] { ++changes; });
        QSignalSpy said(&state, &CallDetailState::message);
        test::runTask(state.linkContact(PickedContact{1003, L("Ani Sargsyan")}));
        QCOMPARE(said.last().first().toString(), L("Linked: Ani Sargsyan"));
        QCOMPARE(changes, 1);
        QCOMPARE(test::sent(m_server, L("POST"), L("/calls/43/link-contact")).last().value(L("body_text")).toString(),
                 L(R"({"contact_id":1003})"));
    }

    // Deleting asks nothing: the sheet closes and the log refreshes; a refused deletion says why
    // and keeps the sheet.
    void deleteClosesRefusalKeeps()
    {
        auto window = test::makeWindow();
        int changes = 0;
        CallDetailSheet* sheet = openSheet(window.get(), 43, &changes);
        QVERIFY(sheet);
        // A planted answer serves one request: the first press is refused with it, and the second
        // reaches the server's normal handling and deletes the call.
        test::plantAnswer(m_server, L("/api/v1/calls/43"), {{"success", false}, {"error", "Call is locked"}}, 409);
        QTest::mouseClick(sheet->findChild<QPushButton*>(L("deleteCall")), Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), L("Call is locked"));
        QCOMPARE(ModalLayer::topmost(window.get())->findChild<CallDetailSheet*>(), sheet);
        QCOMPARE(changes, 0);
        QTest::mouseClick(sheet->findChild<QPushButton*>(L("deleteCall")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        // Not waited for, so the change must have been reported by the time the layer is gone. The
        // sheet pointer must not be used from here on, as its layer has closed.
        QCOMPARE(changes, 1);
        // Two requests, the refused and the accepted one: a refusal must leave the button able to
        // send again.
        QCOMPARE(test::sent(m_server, L("DELETE"), L("/calls/43")).size(), 2);
    }

    // Delete pressed again while the first one is still being sent sends no second DELETE.
    void deletePressedTwiceSendsOnce()
    {
        auto window = test::makeWindow();
        int changes = 0;
        CallDetailSheet* sheet = openSheet(window.get(), 43, &changes);
        QVERIFY(sheet);
        // The half second of delay keeps the first DELETE unanswered while the second click
        // arrives. Without it the sheet might already be closed, and the test would prove nothing
        // about a double press.
        test::controlOk(m_server, "delay-next", {{"ms", 500}, {"path", "/calls/43"}});
        auto* remove = sheet->findChild<QPushButton*>(L("deleteCall"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(window.get()));
        QCOMPARE(changes, 1);
        // A second DELETE could also pass unseen in the count of changes, so the requests
        // themselves are counted.
        QCOMPARE(test::sent(m_server, L("DELETE"), L("/calls/43")).size(), 1);
    }
};

// Gives the tests an application object, which widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(CallDetailTest)
#include "test_call_detail.moc"
