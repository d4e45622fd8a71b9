// Telephony over the stand-in's calls. The call log: wide (the table), narrow (the tiles), its
// filter panel, a failed first page; the call detail sheet with an analysis object and with a
// plain-text analysis, wide and narrow; the task form opened from the sheet; and the live-call card
// over the shell: a live incoming call over the call log (wide and narrow), a live outgoing call to
// an unknown number over a pushed customer page, and an ended call with another one waiting.

#include "screens.h"

#include "orvo_app.h"
#include "screens/sales/customer_detail_screen.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/pushed_pages.h"
#include "screens/telephony/active_call_card.h"
#include "screens/telephony/active_call_overlay.h"
#include "screens/telephony/active_call_overlay_state.h"
#include "services/realtime.h"
#include "state/app_state.h"

#include "screens/telephony/call_detail_sheet.h"
#include "screens/telephony/calls_screen.h"
#include "screens/telephony/calls_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/filter_bar.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

using namespace orvo;

namespace {

constexpr QSize kCallsNarrow(360, 760);  // the narrowest window

// The call log at `size` once its first page and figures are in; `prepare` then works on it (a
// dialog, a scroll) before the picture.
bool shootCalls(const QString& dir, const QString& file, QSize size, const std::function<void(CallsScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<CallsScreen>();
    CallsScreen* shown = page.get();
    return screens::shootPage(
        shown, dir, file, size, [shown] { return shown->state()->list()->loading() || !shown->state()->stats(); },
        [shown, prepare] {
            if (prepare)
                prepare(shown);
        });
}

// Opens call `id` in its sheet over the log, as a tap on its row does (the row read from the
// call's record when it is not among the rows loaded).
void openCall(CallsScreen* page, qint64 id)
{
    std::optional<CallItem> call;
    for (const CallItem& loaded : page->state()->calls())
        if (loaded.id == id)
            call = loaded;
    if (!call) {
        try {
            call = CallItem::fromJson(orvo::test::runTask(CallsState::loadDetail(id)));
        } catch (const std::exception&) {
            return;
        }
    }
    spawn(page->showDetail(*call));
}

// The sheet's task form, from its "Create task" button.
void openTaskForm(CallsScreen* page)
{
    openCall(page, 42);
    screens::settle(600);
    if (ModalLayer* layer = ModalLayer::topmost(page))
        if (auto* button = layer->findChild<QPushButton*>(QStringLiteral("createTask")))
            button->click();
}

bool shootCallsWide(const QString& dir, const QString& file)
{
    return shootCalls(dir, file, screens::kWindowSize);
}

bool shootCallsNarrow(const QString& dir, const QString& file)
{
    // Scrolled down to the tiles, with the keyboard on the first tile.
    return shootCalls(dir, file, kCallsNarrow, [](CallsScreen* page) {
        if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("callsScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 3);
        if (auto* tile = page->findChild<QWidget*>(QStringLiteral("callTile")))
            tile->setFocus(Qt::TabFocusReason);
    });
}

bool shootCallsFilters(const QString& dir, const QString& file, QSize size)
{
    return shootCalls(dir, file, size, [](CallsScreen* page) {
        if (auto* filters = page->findChild<FilterBar*>())
            filters->openPanel();
    });
}

// The sheet of call `id`; with `atEnd` scrolled down to its action items and buttons.
bool shootCallDetail(const QString& dir, const QString& file, QSize size, qint64 id, bool atEnd = false)
{
    return shootCalls(dir, file, size, [id, atEnd](CallsScreen* page) {
        openCall(page, id);
        if (!atEnd)
            return;
        screens::settle(600);
        if (ModalLayer* layer = ModalLayer::topmost(page))
            if (auto* scroll = layer->findChild<QScrollArea*>(QStringLiteral("callDetailScroll")))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
}

bool shootCallTaskForm(const QString& dir, const QString& file, QSize size)
{
    return shootCalls(dir, file, size, openTaskForm);
}

// The first page failing: the message and Retry where the rows would be.
bool shootCallsError(const QString& dir, const QString& file)
{
    if (!screens::signIn())
        return false;
    screens::failNext(QStringLiteral("/calls"), 1, QStringLiteral("Service unavailable"));
    const bool ok = shootCalls(dir, file, screens::kWindowSize);
    screens::dropPlantedFailures(QStringLiteral("/calls"));
    return ok;
}

// The program's window at `size` on the call log (with `pushCustomer`, the customer page pushed
// over it), the overlay fed `events` as the call stream brings them; `typed` goes into the shown
// card's comment field.
bool shootCallOverlay(const QString& dir, const QString& file, QSize size, const QList<SseEvent>& events,
                      const QString& typed = {}, qint64 pushCustomer = 0)
{
    if (!screens::signIn())
        return false;
    auto root = std::make_unique<OrvoApp>(AppState::instance());
    auto* shell = root->findChild<AppShell*>();
    shell->state().open(QStringLiteral("calls"));
    root->resize(size);
    root->show();
    screens::settle(600);
    if (pushCustomer)
        spawn(openCustomerDetail(shell, pushCustomer));
    screens::settle(600);
    ActiveCallOverlayState& state = shell->activeCallOverlay()->state();
    for (const SseEvent& event : events)
        state.handleEvent(event);
    if (!typed.isEmpty())
        shell->activeCallOverlay()->card()->commentField()->setPlainText(typed);
    screens::settle(300);
    const bool ok = screens::save(root.get(), dir, file, size);
    shell->pageStack()->closeAll();
    return ok;
}

QString secondsAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}

SseEvent liveIncoming()
{
    return {QStringLiteral("call_new"),
            QJsonObject{{"id", 9001}, {"call_status", "answered"}, {"direction", "inbound"},
                        {"phone_from", "+37491234567"}, {"phone_to", "+37410500500"}, {"contact_id", 1178},
                        {"contact_name", "Armen Hakobyan"}, {"started_at", secondsAgo(83)}}};
}

SseEvent liveOutgoing()
{
    return {QStringLiteral("call_new"),
            QJsonObject{{"id", 9002}, {"call_status", "ringing"}, {"direction", "outbound"},
                        {"phone_from", "+37410500500"}, {"phone_to", "+37455012345"}, {"contact_id", 0},
                        {"started_at", secondsAgo(12)}}};
}

SseEvent endedMissed()
{
    return {QStringLiteral("call_new"),
            QJsonObject{{"id", 9003}, {"call_status", "no_answer"}, {"direction", "inbound"},
                        {"phone_from", "+37499887766"}, {"contact_id", 1008}, {"contact_name", "Lilit Sargsyan"},
                        {"contact_is_new", true}, {"started_at", secondsAgo(40)}, {"call_duration_seconds", 0}}};
}

}  // namespace

ORVO_SCREEN_PAGE("calls", shootCallsWide);
ORVO_SCREEN_PAGE("calls-narrow", shootCallsNarrow);
ORVO_SCREEN_PAGE("calls-filters-dialog", [](const QString& dir, const QString& file) {
    return shootCallsFilters(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("calls-filters-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCallsFilters(dir, file, kCallsNarrow);
});
ORVO_SCREEN_PAGE("calls-error", shootCallsError);
// Call 42: an analysis object with topics and action items; call 44: the analysis as plain text.
ORVO_SCREEN_PAGE("calls-detail-dialog", [](const QString& dir, const QString& file) {
    return shootCallDetail(dir, file, screens::kWindowSize, 42);
});
ORVO_SCREEN_PAGE("calls-detail-end-dialog", [](const QString& dir, const QString& file) {
    return shootCallDetail(dir, file, screens::kWindowSize, 42, true);
});
ORVO_SCREEN_PAGE("calls-detail-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCallDetail(dir, file, kCallsNarrow, 42);
});
ORVO_SCREEN_PAGE("calls-detail-end-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCallDetail(dir, file, kCallsNarrow, 42, true);
});
ORVO_SCREEN_PAGE("calls-detail-plain-dialog", [](const QString& dir, const QString& file) {
    return shootCallDetail(dir, file, screens::kWindowSize, 44);
});
ORVO_SCREEN_PAGE("calls-task-dialog", [](const QString& dir, const QString& file) {
    return shootCallTaskForm(dir, file, screens::kWindowSize);
});
ORVO_SCREEN_PAGE("calls-task-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootCallTaskForm(dir, file, kCallsNarrow);
});
ORVO_SCREEN_PAGE("call-overlay-incoming", [](const QString& dir, const QString& file) {
    return shootCallOverlay(dir, file, screens::kWindowSize, {liveIncoming()},
                            QStringLiteral("Wants the delivery moved to Friday; send the new invoice."));
});
ORVO_SCREEN_PAGE("call-overlay-incoming-narrow", [](const QString& dir, const QString& file) {
    return shootCallOverlay(dir, file, kCallsNarrow, {liveIncoming()});
});
ORVO_SCREEN_PAGE("call-overlay-outgoing", [](const QString& dir, const QString& file) {
    return shootCallOverlay(dir, file, screens::kWindowSize, {liveOutgoing()}, {}, 1178);
});
ORVO_SCREEN_PAGE("call-overlay-ended-waiting", [](const QString& dir, const QString& file) {
    return shootCallOverlay(dir, file, screens::kWindowSize, {liveIncoming(), endedMissed()});
});
ORVO_SCREEN_PAGE("call-overlay-ended-waiting-narrow", [](const QString& dir, const QString& file) {
    return shootCallOverlay(dir, file, kCallsNarrow, {liveIncoming(), endedMissed()});
});
