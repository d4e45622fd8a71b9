// The live-call overlay: how call events merge into the followed calls (unknown ends, repeats, bad
// ids), the card of the newest with the count of the others, the ticker that runs only while a call
// is live, the 20 s removal that spares a typed comment, the elapsed time; the comment's save
// (the contact it answers, the alert without one, an empty comment, a save that answers after its
// card or the whole overlay went), closing with and without an unsaved comment; the stream and
// the comment field by right; and a call reported through the stand-in's PBX webhook, shown over
// the call log and over a pushed page.

#include "app_fixture.h"
#include "calls_fixture.h"
#include "fake_clock.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "nav/page_table.h"
#include "screens/assistant/ai_chat_overlay.h"
#include "screens/assistant/ai_launcher.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/sales/customer_detail_state.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/active_call_card.h"
#include "screens/telephony/active_call_overlay.h"
#include "screens/telephony/active_call_overlay_state.h"
#include "screens/telephony/calls_screen.h"
#include "services/realtime.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

#define L QStringLiteral

const QString kTicker = QStringLiteral("call-ticker");
const QString kDismiss = QStringLiteral("call-dismiss");
const QString kSaved = QStringLiteral("call-saved");
const QString kMainSecret = QStringLiteral("whk_main_5f2c9a1e7b3d4c60");
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 30, 0));

SseEvent callEvent(const QString& name, const QJsonObject& data)
{
    return SseEvent{name, data};
}

QJsonObject live(qint64 id, const QJsonObject& more = {})
{
    QJsonObject data{{"id", id}, {"call_status", "ringing"}, {"direction", "inbound"}, {"phone_from", "+37499000111"},
                     {"contact_id", 0}, {"started_at", kNow.addSecs(-7).toUTC().toString(Qt::ISODate)}};
    for (auto it = more.begin(); it != more.end(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

QList<qint64> idsOf(const ActiveCallOverlayState& state)
{
    QList<qint64> ids;
    for (const auto& entry : state.entries())
        ids.append(entry->id());
    return ids;
}

QString textOf(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : L("<none>");
}

}  // namespace

class ActiveCallOverlayTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    test::FakeClock m_clock;
    std::unique_ptr<AppShell> m_shell;

    std::unique_ptr<ActiveCallOverlayState> makeState()
    {
        auto state = std::make_unique<ActiveCallOverlayState>(m_clock);
        state->setNow([] { return kNow; });
        return state;
    }

    // The signed-in user's shell at `size`, its overlay timed from kNow.
    AppShell* showShell(QSize size = {1100, 760})
    {
        applyAppTheme(L("light"), false);
        m_shell = std::make_unique<AppShell>(AppState::instance(), nullptr, &m_clock);
        m_shell->activeCallOverlay()->state().setNow([] { return kNow; });
        m_shell->resize(size);
        m_shell->show();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_shell.get())); }();
        return m_shell.get();
    }
    ActiveCallOverlay* overlay() const { return m_shell->activeCallOverlay(); }
    ActiveCallOverlayState& overlayState() const { return overlay()->state(); }

    bool signInAs(const QString& email, const QString& password)
    {
        resetRoutesForTesting();
        return test::resetCalls(m_server, email, password);
    }

    // Whether the stand-in holds an open call stream.
    bool callStreamOpen()
    {
        const QJsonArray streams = m_server.control(L("sse-streams")).value(L("data")).toArray();
        for (const QJsonValue& s : streams)
            if (s.toObject().value(L("stream")).toString() == u"calls")
                return true;
        return false;
    }

    QJsonObject webhook(const QJsonObject& body, const QString& secret = kMainSecret)
    {
        return m_server.postJson(L("/api/pbx-webhook/") + secret, body);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init()
    {
        m_clock.started.clear();
        QVERIFY(signInAs(test::kCallsAgentEmail, test::kCallsAgentPassword));
    }
    void cleanup() { m_shell.reset(); }

    // What one event does to the followed calls, starting from call 5 followed live (or none).
    void events_data()
    {
        QTest::addColumn<bool>("following");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("unknown id ended: nothing") << false << "call_updated" << QJsonObject{{"id", 9}, {"call_status", "completed"}} << QList<qint64>{};
        QTest::newRow("unknown id updated live: added") << false << "call_updated" << QJsonObject{{"id", 9}, {"call_status", "answered"}} << QList<qint64>{9};
        QTest::newRow("unknown id updated, no status: added") << false << "call_updated" << QJsonObject{{"id", 9}} << QList<qint64>{9};
        QTest::newRow("new, already ended: added") << false << "call_new" << QJsonObject{{"id", 9}, {"call_status", "missed"}} << QList<qint64>{9};
        QTest::newRow("id 0") << true << "call_new" << QJsonObject{{"id", 0}} << QList<qint64>{5};
        QTest::newRow("id missing") << true << "call_new" << QJsonObject{{"call_status", "ringing"}} << QList<qint64>{5};
        QTest::newRow("id not a number") << true << "call_new" << QJsonObject{{"id", "seven"}} << QList<qint64>{5};
        QTest::newRow("id a number's text") << true << "call_new" << QJsonObject{{"id", "9"}} << QList<qint64>{5, 9};
        QTest::newRow("not a call event") << true << "typing" << QJsonObject{{"id", 9}} << QList<qint64>{5};
        QTest::newRow("repeated new: merged") << true << "call_new" << QJsonObject{{"id", 5}, {"call_status", "answered"}} << QList<qint64>{5};
        QTest::newRow("known id ended: merged") << true << "call_updated" << QJsonObject{{"id", 5}, {"call_status", "completed"}} << QList<qint64>{5};
    }
    void events()
    {
        QFETCH(bool, following);
        QFETCH(QString, name);
        QFETCH(QJsonObject, data);
        QFETCH(QList<qint64>, ids);
        auto state = makeState();
        if (following)
            state->handleEvent(callEvent(L("call_new"), live(5)));
        state->handleEvent(callEvent(name, data));
        QCOMPARE(idsOf(*state), ids);
    }

    // A second "call_new" updates the card: keys it lacks keep their values, the place stays.
    void repeatedNewMerges()
    {
        auto state = makeState();
        state->handleEvent(callEvent(L("call_new"), live(5, {{"contact_name", "Ani"}, {"contact_id", 12}})));
        state->handleEvent(callEvent(L("call_new"), live(6)));
        state->handleEvent(callEvent(L("call_new"), QJsonObject{{"id", 5}, {"call_status", "answered"}, {"extra", 1}}));
        QCOMPARE(idsOf(*state), (QList<qint64>{5, 6}));
        const CallEntry& first = *state->entries().front();
        QCOMPARE(first.data.value(L("call_status")).toString(), L("answered"));
        QCOMPARE(first.contactName(), L("Ani"));
        QCOMPARE(first.number(), L("+37499000111"));
        QCOMPARE(first.data.value(L("extra")).toInt(), 1);
        QCOMPARE(state->shown()->id(), 6);
    }

    // The ticker runs while some call is live, and only then; an ended call without a duration
    // alone starts none.
    void tickerOnlyWhileLive()
    {
        auto state = makeState();
        QSignalSpy ticks(state.get(), &ActiveCallOverlayState::ticked);
        state->handleEvent(callEvent(L("call_new"), live(5, {{"call_status", "completed"}, {"call_duration_seconds", 0}})));
        QVERIFY(!state->ticking());
        QVERIFY(!m_clock.pending(kTicker));
        state->handleEvent(callEvent(L("call_new"), live(6)));
        QVERIFY(state->ticking());
        m_clock.advance(3000);
        QCOMPARE(ticks.count(), 3);
        state->handleEvent(callEvent(L("call_updated"), QJsonObject{{"id", 6}, {"call_status", "busy"}}));
        QVERIFY(!state->ticking());
        QVERIFY(!m_clock.pending(kTicker));
        m_clock.advance(3000);
        QCOMPARE(ticks.count(), 3);
    }

    // Seen ended, a call leaves 20 s later, even when a later event calls it live again; a typed
    // comment or a save under way keeps it until its save or its close.
    void dismissal()
    {
        auto state = makeState();
        state->handleEvent(callEvent(L("call_new"), live(5)));
        state->handleEvent(callEvent(L("call_updated"), QJsonObject{{"id", 5}, {"call_status", "completed"}}));
        m_clock.advance(10000);
        state->handleEvent(callEvent(L("call_updated"), QJsonObject{{"id", 5}, {"call_status", "answered"}}));
        state->handleEvent(callEvent(L("call_updated"), QJsonObject{{"id", 5}, {"call_status", "completed"}}));
        QCOMPARE(m_clock.starts(kDismiss), QList<int>{20000});
        m_clock.advance(9999);
        QCOMPARE(idsOf(*state), QList<qint64>{5});
        m_clock.advance(1);
        QVERIFY(state->entries().empty());
        QVERIFY(!state->ticking());

        // Blanks are no comment; a real one is spared.
        state->handleEvent(callEvent(L("call_new"), live(7, {{"call_status", "missed"}})));
        state->handleEvent(callEvent(L("call_new"), live(8, {{"call_status", "missed"}})));
        state->setComment(state->find(state->entries().front()->serial)->serial, L("  \n "));
        const qint64 kept = state->entries().back()->serial;
        state->setComment(kept, L("Call back tomorrow"));
        m_clock.advance(20000);
        QCOMPARE(idsOf(*state), QList<qint64>{8});
        QVERIFY(state->find(kept)->dismissDue);
        state->remove(kept);
        QVERIFY(state->entries().empty());
        state->remove(kept);  // gone already: nothing
    }

    void elapsed_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("text");
        const auto ago = [](qint64 s) { return kNow.addSecs(-s).toUTC().toString(Qt::ISODateWithMs); };
        QTest::newRow("7 s") << QJsonObject{{"started_at", ago(7)}} << "00:07";
        QTest::newRow("205 s") << QJsonObject{{"started_at", ago(205)}} << "03:25";
        QTest::newRow("minutes not capped") << QJsonObject{{"started_at", ago(3725)}} << "62:05";
        QTest::newRow("in the future") << QJsonObject{{"started_at", ago(-40)}} << "00:00";
        QTest::newRow("local time without zone") << QJsonObject{{"started_at", kNow.addSecs(-61).toString(Qt::ISODate)}} << "01:01";
        QTest::newRow("no start") << QJsonObject{{"call_duration_seconds", 30}, {"call_status", "completed"}} << "";
        QTest::newRow("start not a date") << QJsonObject{{"started_at", "soon"}} << "";
        QTest::newRow("ended: its duration") << QJsonObject{{"started_at", ago(500)}, {"call_status", "completed"}, {"call_duration_seconds", 42}} << "00:42";
        QTest::newRow("ended, duration 0: from the start") << QJsonObject{{"started_at", ago(500)}, {"call_status", "completed"}, {"call_duration_seconds", 0}} << "08:20";
        QTest::newRow("live: from the start, not its duration") << QJsonObject{{"started_at", ago(9)}, {"call_status", "answered"}, {"call_duration_seconds", 42}} << "00:09";
        QTest::newRow("ended, negative duration") << QJsonObject{{"started_at", ago(-5)}, {"call_status", "busy"}, {"call_duration_seconds", -3}} << "00:00";
    }
    void elapsed()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, text);
        CallEntry entry;
        entry.data = data;
        QCOMPARE(ActiveCallOverlayState::elapsed(entry, kNow), text);
    }

    // The card shows the newest call and counts the others; closed, the one before comes back.
    void newestShownWithTheOthersCounted()
    {
        showShell();
        ActiveCallOverlayState& state = overlayState();
        QVERIFY(!overlay()->isVisible());
        state.handleEvent(callEvent(L("call_new"), live(5, {{"contact_id", 12}, {"contact_name", "  Ani Karapetyan "}})));
        ActiveCallCard* card = overlay()->card();
        QVERIFY(overlay()->isVisible());
        QCOMPARE(textOf(card, "callName"), L("Ani Karapetyan"));
        QVERIFY(card->findChild<QWidget*>(L("callNewLead"))->isHidden());
        QVERIFY(card->findChild<QLabel*>(L("callMore"))->isHidden());
        QCOMPARE(textOf(card, "callTitle"), L("Incoming call"));
        QCOMPARE(textOf(card, "callDuration"), L("00:07"));
        state.handleEvent(callEvent(L("call_new"), live(6, {{"direction", "outbound"}, {"phone_to", "+37410222333"}, {"contact_name", "Gor"}})));
        state.handleEvent(callEvent(L("call_new"), live(7, {{"call_status", "no_answer"}})));
        QCOMPARE(textOf(card, "callMore"), L("+2 more calls"));
        QCOMPARE(textOf(card, "callTitle"), L("Missed call"));
        QCOMPARE(textOf(card, "callStatus"), L("Missed"));
        QCOMPARE(textOf(card, "callName"), L("Unknown"));
        QVERIFY(!card->findChild<QWidget*>(L("callNewLead"))->isHidden());
        QTest::mouseClick(card->closeButton(), Qt::LeftButton);
        QCOMPARE(textOf(card, "callTitle"), L("Outgoing call"));
        QCOMPARE(textOf(card, "callNumber"), L("+37410222333"));
        QCOMPARE(textOf(card, "callName"), L("Unknown"));  // a name without a contact
        QCOMPARE(textOf(card, "callMore"), L("+1 more call"));
        // 24 from the right of the shell, above the assistant's launcher, taking the mouse only there.
        const QRect at = overlay()->cardRect();
        QCOMPARE(overlay()->width() - at.right() - 1, ActiveCallOverlay::kEdge);
        QCOMPARE(overlay()->height() - at.bottom() - 1, overlay()->bottomEdge());
        QVERIFY(!at.intersects(m_shell->aiChatOverlay()->launcher()->geometry()));
        QCOMPARE(at.width(), ActiveCallCard::kWidth);
        QVERIFY(!overlay()->mask().contains(QPoint(10, 10)));
        QVERIFY(overlay()->mask().contains(at.center()));
        QTest::mouseClick(card->closeButton(), Qt::LeftButton);
        QTest::mouseClick(card->closeButton(), Qt::LeftButton);
        QVERIFY(state.entries().empty());
        QVERIFY(!overlay()->isVisible());
    }

    // Another language redraws the card in it, the typed comment kept.
    void followsTheLanguage()
    {
        showShell();
        overlayState().handleEvent(callEvent(L("call_new"), live(5, {{"call_status", "busy"}})));
        ActiveCallCard* card = overlay()->card();
        card->commentField()->setPlainText(L("Note"));
        test::runTask(i18n::L10n::instance().setLanguage(L("hy")));
        QCOMPARE(textOf(card, "callTitle"), i18n::tr(L("call.callEnded")));
        QCOMPARE(textOf(card, "callStatus"), i18n::tr(L("call.busy")));
        QVERIFY(textOf(card, "callTitle") != L("Call ended"));
        QCOMPARE(card->findChild<Pill*>(L("callNewLead"))->label(), i18n::tr(L("call.newLead")));
        QCOMPARE(card->commentField()->toPlainText(), L("Note"));
    }

    // What is typed stays while the card redraws (ticks, updates of the call), and each call keeps
    // its own comment when another one comes over it.
    void typedCommentSurvivesRedraws()
    {
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(5)));
        QPlainTextEdit* field = overlay()->card()->commentField();
        field->setFocus();
        QTest::keyClicks(field, L("Wants"));
        m_clock.advance(2000);
        state.handleEvent(callEvent(L("call_updated"), QJsonObject{{"id", 5}, {"call_status", "answered"}}));
        QCOMPARE(field->toPlainText(), L("Wants"));
        TRY_FOCUS(field);
        state.handleEvent(callEvent(L("call_new"), live(6)));
        QCOMPARE(field->toPlainText(), QString());
        QTest::keyClicks(field, L("Other"));
        QTest::mouseClick(overlay()->card()->closeButton(), Qt::LeftButton);  // asks: unsaved
        ModalLayer* layer = nullptr;
        QTRY_VERIFY((layer = ModalLayer::topmost(m_shell.get())));
        QTest::mouseClick(layer->findChild<QPushButton*>(L("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(idsOf(state), QList<qint64>{5});
        QCOMPARE(field->toPlainText(), L("Wants"));
    }

    // Close asks only about a comment that is not blank and not saved; Cancel keeps the card.
    void closeAsksOnlyForAnUnsavedComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("asks");
        QTest::newRow("none") << "" << false;
        QTest::newRow("blanks") << "  \n  " << false;
        QTest::newRow("text") << "Call back" << true;
    }
    void closeAsksOnlyForAnUnsavedComment()
    {
        QFETCH(QString, comment);
        QFETCH(bool, asks);
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(5)));
        overlay()->card()->commentField()->setPlainText(comment);
        QTest::mouseClick(overlay()->card()->closeButton(), Qt::LeftButton);
        if (!asks) {
            QVERIFY(state.entries().empty());
            QVERIFY(!ModalLayer::topmost(m_shell.get()));
            return;
        }
        ModalLayer* layer = nullptr;
        QTRY_VERIFY((layer = ModalLayer::topmost(m_shell.get())));
        QCOMPARE(textOf(layer, "confirmTitle"), L("Close without saving?"));
        QCOMPARE(layer->findChild<QPushButton*>(L("confirmButton"))->text(), L("Close"));
        QTest::mouseClick(layer->findChild<QPushButton*>(L("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!ModalLayer::topmost(m_shell.get()));
        QCOMPARE(idsOf(state), QList<qint64>{5});
        QCOMPARE(overlay()->card()->commentField()->toPlainText(), comment);
        QTest::mouseClick(overlay()->card()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY((layer = ModalLayer::topmost(m_shell.get())));
        QTest::mouseClick(layer->findChild<QPushButton*>(L("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(state.entries().empty());
    }

    // A save: the trimmed comment goes out (an empty one too); the answer's contact is opened by
    // "Open contact" under the card during the 900 ms before it leaves; without one the alert.
    void saveThenOpenContact_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<qint64>("answered");
        QTest::newRow("contact 57") << "  Wants a quote \n" << "Wants a quote" << qint64(57);
        QTest::newRow("empty comment, contact 0") << "" << "" << qint64(0);
    }
    void saveThenOpenContact()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(qint64, answered);
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(42)));
        test::plantAnswer(m_server, L("/api/v1/calls/42/comment"),
                          {{"success", true}, {"data", QJsonObject{{"contact_id", answered}}}});
        ActiveCallCard* card = overlay()->card();
        card->commentField()->setPlainText(typed);
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        QVERIFY(state.shown()->saving);
        QVERIFY(card->saveButton()->isBusy());
        QTRY_VERIFY(state.shown()->saved);
        const QList<QJsonObject> posted = test::sent(m_server, L("POST"), L("/calls/42/comment"));
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().value(L("body")).toObject(), (QJsonObject{{"comment", sent}}));
        QCOMPARE(card->saveButton()->label(), L("Saved ✓"));
        QVERIFY(!card->saveButton()->isEnabled());
        QVERIFY(!card->commentField()->isEnabled());
        QCOMPARE(SnackBarHost::of(m_shell.get())->text(), L("Saved ✓"));
        QCOMPARE(m_clock.starts(kSaved), QList<int>{900});

        QTest::mouseClick(card->openButton(), Qt::LeftButton);
        if (answered) {
            PageStack* stack = m_shell->pageStack();
            QTRY_COMPARE(stack->depth(), 1);
            auto* page = qobject_cast<CustomerDetailScreen*>(stack->top()->content());
            QVERIFY(page);
            QCOMPARE(page->state()->contactId(), answered);
            // The card stays above the pushed page.
            const QObjectList layers = m_shell->children();
            QVERIFY(layers.indexOf(overlay()) > layers.indexOf(stack->parent()));
            QVERIFY(overlay()->isVisible());
        } else {
            ModalLayer* layer = nullptr;
            QTRY_VERIFY((layer = ModalLayer::topmost(m_shell.get())));
            QCOMPARE(textOf(layer, "confirmTitle"), L("Contact not created yet"));
            layer->closeWithoutValue();
        }
        m_clock.advance(899);
        QCOMPARE(state.entries().size(), size_t(1));
        m_clock.advance(1);
        QVERIFY(state.entries().empty());
        // Closing it during those 900 ms instead would remove it once; the timer then finds nothing.
    }

    // Closed during the 900 ms after its save, a card goes once; its timer then takes no other.
    void closedAfterSave()
    {
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(43)));
        state.handleEvent(callEvent(L("call_new"), live(42)));
        overlay()->card()->commentField()->setPlainText(L("Done"));
        QTest::mouseClick(overlay()->card()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(state.shown()->saved);
        m_clock.advance(300);
        QTest::mouseClick(overlay()->card()->closeButton(), Qt::LeftButton);  // saved: nothing to ask
        QVERIFY(!ModalLayer::topmost(m_shell.get()));
        QCOMPARE(idsOf(state), QList<qint64>{43});
        m_clock.advance(600);
        QCOMPARE(idsOf(state), QList<qint64>{43});
        QCOMPARE(overlay()->card()->commentField()->toPlainText(), QString());
    }

    // A failed save: the message in the snack bar, the comment kept, Save offered again.
    void failedSaveKeepsTheComment()
    {
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(42)));
        test::plantAnswer(m_server, L("/api/v1/calls/42/comment"), {{"success", false}, {"error", "PBX busy"}}, 503);
        ActiveCallCard* card = overlay()->card();
        card->commentField()->setPlainText(L("Note"));
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!state.shown()->saving);
        QVERIFY(!state.shown()->saved);
        QCOMPARE(SnackBarHost::of(m_shell.get())->text(), L("PBX busy"));
        QCOMPARE(card->commentField()->toPlainText(), L("Note"));
        QVERIFY(card->saveButton()->isEnabled());
        QVERIFY(!m_clock.pending(kSaved));
    }

    // Typed on while the save was on its way: the card stays unsaved with Save offered, the text
    // kept, and the next save sends the newer text; a save whose text did not change is "saved".
    void typingDuringTheSaveKeepsItUnsaved()
    {
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(42)));
        ActiveCallCard* card = overlay()->card();
        QPlainTextEdit* field = card->commentField();
        field->setPlainText(L("Wants"));
        test::controlOk(m_server, L("delay-next"), {{"ms", 300}, {"path", "/calls/42/comment"}});
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        QVERIFY(state.shown()->saving);
        QVERIFY(field->isEnabled());
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, L(" a call back"));
        QTRY_VERIFY(!state.shown()->saving);
        QVERIFY(!state.shown()->saved);
        QVERIFY(state.shown()->hasUnsavedComment());
        QVERIFY(!m_clock.pending(kSaved));
        QVERIFY(card->saveButton()->isEnabled());
        QCOMPARE(field->toPlainText(), L("Wants a call back"));
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(state.shown()->saved);
        const QList<QJsonObject> posts = test::sent(m_server, L("POST"), L("/calls/42/comment"));
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.last().value(L("body")).toObject().value(L("comment")).toString(), L("Wants a call back"));
    }

    // A card kept past its 20 s for its comment stays there when its save is refused, also while
    // a newer call hides it: the comment and Save wait for the user. Cleared, the card leaves.
    void overdueCardKeepsARefusedComment_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("comment cleared") << "clear";
        QTest::newRow("save refused") << "refused";
        QTest::newRow("save refused while hidden") << "hidden";
    }
    void overdueCardKeepsARefusedComment()
    {
        QFETCH(QString, how);
        showShell();
        ActiveCallOverlayState& state = overlayState();
        state.handleEvent(callEvent(L("call_new"), live(42, {{"call_status", "completed"}})));
        ActiveCallCard* card = overlay()->card();
        QPlainTextEdit* field = card->commentField();
        field->setFocus();
        QTest::keyClicks(field, L("Note"));
        m_clock.advance(ActiveCallOverlayState::kDismissMs);
        QCOMPARE(idsOf(state), QList<qint64>{42});
        QVERIFY(state.shown()->dismissDue);
        const qint64 serial = state.shown()->serial;
        if (how != u"clear") {
            m_server.control(L("fail-next"), {{"status", 503}, {"path", "/calls/42/comment"},
                                              {"body", QJsonObject{{"success", false}, {"error", "PBX busy"}}}});
            if (how == u"hidden")
                test::controlOk(m_server, L("delay-next"), {{"ms", 300}, {"path", "/calls/42/comment"}});
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
            QVERIFY(state.shown()->saving);
            if (how == u"hidden")
                state.handleEvent(callEvent(L("call_new"), live(43)));
            QTRY_COMPARE(SnackBarHost::of(m_shell.get())->text(), L("PBX busy"));
            QTRY_VERIFY(!state.find(serial)->saving);
            // Past its 20 s, the card stays with its comment and Save.
            m_clock.advance(ActiveCallOverlayState::kDismissMs);
            if (how == u"hidden") {
                QCOMPARE(idsOf(state), (QList<qint64>{42, 43}));
                state.remove(state.shown()->serial);
            }
            QCOMPARE(state.shown()->serial, serial);
            QCOMPARE(state.shown()->comment, L("Note"));
            QVERIFY(!state.shown()->saved);
            QCOMPARE(field->toPlainText(), L("Note"));
            QVERIFY(card->saveButton()->isEnabled());
            QVERIFY(overlay()->isVisible());
        }
        // Cleared, the card leaves at once.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTRY_VERIFY(state.entries().empty());
        QVERIFY(!overlay()->isVisible());
    }

    // A save that answers after its card was closed, or after the overlay went (sign-out), changes
    // nothing and touches nothing freed.
    void saveAnsweringLate_data()
    {
        QTest::addColumn<bool>("overlayGoes");
        QTest::newRow("card closed") << false;
        QTest::newRow("overlay gone") << true;
    }
    void saveAnsweringLate()
    {
        QFETCH(bool, overlayGoes);
        auto owner = std::make_unique<QWidget>();
        owner->resize(700, 600);
        auto* view = new ActiveCallOverlay(m_clock, owner.get());
        owner->show();
        ActiveCallOverlayState& state = view->state();
        state.handleEvent(callEvent(L("call_new"), live(42, {{"call_status", "completed"}})));
        const qint64 serial = state.shown()->serial;
        // Without anything in the corner: 24 from the right and the bottom.
        QCOMPARE(view->cardRect().bottomRight() + QPoint(1, 1), QPoint(700 - 24, 600 - 24));
        state.setComment(serial, L("Late"));
        test::controlOk(m_server, L("delay-next"), {{"ms", 300}, {"path", "/calls/42/comment"}});
        QCoro::Task<> saving = state.saveComment(serial);
        if (overlayGoes)
            owner.reset();
        else
            state.remove(serial);
        test::runTask(std::move(saving));
        QTRY_COMPARE(test::sent(m_server, L("POST"), L("/calls/42/comment")).size(), 1);
        QVERIFY(!m_clock.pending(kSaved));
        QVERIFY(!m_clock.pending(kDismiss));
        if (!overlayGoes)
            QVERIFY(state.entries().empty());
    }

    // The stream by right: either viewing right opens it; neither, never. The comment field and
    // Save by the comment rights only; "Open contact" for everybody.
    void rights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stream");
        QTest::addColumn<bool>("comment");
        QTest::newRow("all calls, comments") << test::kCallsAgentEmail << test::kCallsAgentPassword << true << true;
        QTest::newRow("all calls, no comments") << test::kCallsViewEmail << test::kCallsViewPassword << true << false;
        QTest::newRow("own calls") << test::kCallsOwnEmail << test::kCallsOwnPassword << true << false;
        QTest::newRow("no call rights") << "viewer@orvo.example" << "viewer1234" << false << false;
    }
    void rights()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, stream);
        QFETCH(bool, comment);
        QVERIFY(signInAs(email, password));
        showShell();
        QCOMPARE(overlayState().stream() != nullptr, stream);
        if (stream)
            QTRY_VERIFY(callStreamOpen());
        else
            QVERIFY(!callStreamOpen());
        overlayState().handleEvent(callEvent(L("call_new"), live(5)));
        ActiveCallCard* card = overlay()->card();
        QCOMPARE(!card->commentField()->isHidden(), comment);
        QCOMPARE(!card->saveButton()->isHidden(), comment);
        QVERIFY(!card->openButton()->isHidden());
    }

    // A call that ended while the stream was down: when the stream is back the call is read again
    // (once), and its card shows the end and goes like any ended one; a card closed meanwhile stays
    // closed.
    void endWhileTheStreamWasDown()
    {
        auto state = makeState();
        state->maybeConnect();
        QTRY_VERIFY(state->stream()->connected());
        webhook({{"call_id", "pbx-7"}, {"status", "ringing"}, {"from", "+37499555444"}});
        webhook({{"call_id", "pbx-8"}, {"status", "ringing"}, {"from", "+37499555445"}});
        QTRY_COMPARE(state->entries().size(), size_t(2));
        const qint64 kept = state->entries().front()->id();
        const qint64 closed = state->entries().back()->id();
        QVERIFY(!state->shown()->ended());
        m_server.control(L("sse-drop"), {{"stream", "calls"}});
        QTRY_VERIFY(!state->stream()->connected());
        webhook({{"call_id", "pbx-7"}, {"status", "completed"}, {"duration", 75}});
        state->remove(state->shown()->serial);
        m_server.control(L("clear-requests"));
        qint64 delay = 0;
        QVERIFY(m_clock.pending(L("reconnect"), &delay));
        m_clock.advance(delay);
        QTRY_VERIFY(state->stream()->connected());
        QTRY_VERIFY(state->entries().front()->ended());
        QCOMPARE(state->entries().size(), size_t(1));
        QCOMPARE(state->shown()->id(), kept);
        QCOMPARE(ActiveCallOverlayState::elapsed(*state->shown(), kNow), L("01:15"));
        QVERIFY(!state->ticking());
        QVERIFY(m_clock.pending(kDismiss));
        QCOMPARE(test::sent(m_server, L("GET"), L("/calls/%1").arg(kept)).size(), 1);
        QCOMPARE(test::sent(m_server, L("GET"), L("/calls/%1").arg(closed)).size(), 0);
    }

    // A call the PBX reports through the webhook: on the card over the call log and over a pushed
    // page, live while it rings and is answered, ended with its duration, gone 20 s later.
    void webhookCallShowsOverEveryPage()
    {
        showShell();
        m_shell->state().open(L("calls"));
        QTRY_VERIFY(m_shell->findChild<CallsScreen*>());
        QTRY_VERIFY(callStreamOpen());
        const QJsonObject rang = webhook({{"call_id", "pbx-1"}, {"status", "ringing"}, {"from", "+37499555444"}});
        QVERIFY2(rang.value(L("success")).toBool(), qPrintable(QJsonDocument(rang).toJson()));
        QTRY_VERIFY(overlay()->isVisible());
        ActiveCallCard* card = overlay()->card();
        QCOMPARE(textOf(card, "callNumber"), L("+37499555444"));
        QCOMPARE(textOf(card, "callTitle"), L("Incoming call"));
        QCOMPARE(textOf(card, "callName"), L("Unknown"));

        spawn(openCustomerDetail(m_shell.get(), 1178));
        QTRY_COMPARE(m_shell->pageStack()->depth(), 1);
        webhook({{"call_id", "pbx-1"}, {"status", "answered"}});
        webhook({{"call_id", "pbx-1"}, {"status", "completed"}, {"duration", 75}});
        QTRY_COMPARE(textOf(card, "callTitle"), L("Call ended"));
        QCOMPARE(textOf(card, "callDuration"), L("01:15"));
        QVERIFY(overlay()->isVisible());
        QVERIFY(!overlayState().ticking());
        QCOMPARE(overlayState().entries().size(), size_t(1));
        QCOMPARE(webhook({{"call_id", "x"}, {"status", "ringing"}}, L("wrong")).value(L("code")).toString(), L("NOT_FOUND"));
        m_clock.advance(20000);
        QVERIFY(!overlay()->isVisible());
    }
};

QTEST_MAIN(ActiveCallOverlayTest)
#include "test_active_call_overlay.moc"
