/*
 * Runs the assistant's conversation and its window, and tells the views of each change through
 * signals. A sent text goes from send() through exchange() and callChatApi() to the server, and
 * takeAnswer() turns the reply into messages and perhaps a pending change batch. Two lists grow
 * side by side: m_messages is what is shown, m_history what goes back to the server, and notices
 * enter only the first. Every request is a coroutine that takes a ticket before it waits and
 * checks it afterwards, before it changes the conversation. Closing the window, a new chat and
 * loading a saved one make older tickets stale, so late answers find nothing to change.
 */
#include "screens/assistant/ai_chat_overlay_state.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/assistant/assistant_api.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvo {

namespace {

// Counted in entries, the user's and the model's alike, so 10 covers about five questions with
// their replies.
constexpr int kHistoryWindow = 10;
// In UTF-16 code units, as QString counts them.
constexpr int kTitleLength = 60;
constexpr int kFocusDelayMs = 250;
const QString kUser = QStringLiteral("user");
const QString kModel = QStringLiteral("model");

// One entry of the sent history, with the text wrapped in a one-element list: {"role": "user",
// "parts": [{"text": "hello"}]}.
QJsonObject historyEntry(const QString& role, const QString& text)
{
    return QJsonObject{{QStringLiteral("role"), role},
                       {QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), text}}}}};
}

AiChatMessage botMessage(const QString& text)
{
    AiChatMessage message;
    message.text = text;
    return message;
}

// The text of a failed exchange: the server's or the client's words, else the general error.
QString failureText(const std::exception_ptr& failure)
{
    // `failure` must hold an exception, since rethrowing an empty pointer is undefined; exchange()
    // calls this only after testing it. An ApiException with an empty text falls through to the
    // general error, like any other type.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        if (!e.error().isEmpty())
            return e.error();
    } catch (...) {
    }
    return i18n::tr(QStringLiteral("ai.error"));
}

// A missing "items", or one that is no list, gives an empty array, so callers treat such a batch
// as no batch at all.
QJsonArray batchItems(const QJsonObject& batch)
{
    return batch.value(QStringLiteral("items")).toArray();
}

}  // namespace

AiChatOverlayState::AiChatOverlayState(QObject* parent) : QObject(parent) {}

// ---- window ---------------------------------------------------------------------------------

QSize AiChatOverlayState::floatingSize(QSize area)
{
    const int width = std::min(area.width() - 2 * kEdge, kMaxWidth);
    // The 130 pixel rule wins while the area is lower than 1300, the 90 percent rule above that:
    // 800 gives min(720, 670) = 670, and 1500 gives min(1350, 1370) = 1350.
    const int height = int(std::floor(std::min(0.9 * area.height(), area.height() - 130.0)));
    // A tiny area would make these negative: a height of 100 gives min(90, -30) = -30, which
    // becomes 0.
    return {std::max(0, width), std::max(0, height)};
}

AiWindowPlacement AiChatOverlayState::placement(QSize area) const
{
    if (m_fullscreen || area.width() < kNarrowBelow)
        return {QRect(QPoint(0, 0), area), true};
    const QSize size = floatingSize(area);
    if (!m_dragOffset) {
        // The top follows from the height: in an area 800 high the window is 670 high and starts
        // at 800 - 670 - 96 = 34.
        const QPoint corner(area.width() - size.width() - kEdge, area.height() - size.height() - kBottomGap);
        return {QRect(corner, size), false};
    }
    // The dragged place is held inside the area only here, on each call, so a window dragged in a
    // large overlay stays reachable when the overlay shrinks. The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    const int x = std::clamp(int(std::lround(m_dragOffset->x())), 0, std::max(0, area.width() - size.width()));
    const int y = std::clamp(int(std::lround(m_dragOffset->y())), 0, std::max(0, area.height() - size.height()));
    return {QRect(QPoint(x, y), size), false};
}

void AiChatOverlayState::toggle()
{
    if (m_open)
        close();
    else
        openChat();
}

void AiChatOverlayState::openChat()
{
    if (m_open)
        return;
    m_open = true;
    // A saved conversation still loading goes on loading: nothing is sent into it before it is here.
    if (m_loadingSession)
        setBusy(true);
    // The welcome is shown but not added to the history, so it is never sent. While a saved
    // conversation is loading the list is empty too; the welcome then stands until the load
    // replaces the whole list.
    if (m_messages.isEmpty()) {
        m_messages.append(botMessage(i18n::tr(QStringLiteral("ai.welcome"))));
        Q_EMIT messagesReset();
    }
    Q_EMIT windowChanged();
    // Once the window has had time to appear.
    QTimer::singleShot(kFocusDelayMs, this, [this] {
        if (m_open)
            Q_EMIT focusInputRequested();
    });
}

// Messages, history, conversation id, ready files and the dragged place survive, so reopening
// continues where the user left off. Full screen, the sessions panel and the pending batch do not.
void AiChatOverlayState::close()
{
    if (!m_open)
        return;
    // The exchange in flight is abandoned: its answer will change nothing.
    m_exchange.invalidate();
    m_open = false;
    m_fullscreen = false;
    m_showSessions = false;
    dropPending();
    // The abandoned exchange returns at its stale ticket without clearing the busy state, so it
    // has to be cleared here.
    setBusy(false);
    // Removes the chips still loading as well as the failed ones. An upload that is still running
    // later finds no chip with its id and drops its result.
    const auto kept = std::remove_if(m_files.begin(), m_files.end(),
                                     [](const AiAttachment& f) { return f.status != AttachmentStatus::ready; });
    if (kept != m_files.end()) {
        m_files.erase(kept, m_files.end());
        Q_EMIT filesChanged();
    }
    Q_EMIT windowChanged();
}

void AiChatOverlayState::setFullscreen(bool fullscreen)
{
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    Q_EMIT windowChanged();
}

void AiChatOverlayState::dragBy(QPointF delta, QSize area)
{
    if (m_fullscreen)
        return;
    QPointF from;
    // The first drag starts from the default corner, computed as placement() does, so the window
    // does not jump when it is first moved.
    if (m_dragOffset) {
        from = *m_dragOffset;
    } else {
        const QSize size = floatingSize(area);
        from = QPointF(area.width() - size.width() - kEdge, area.height() - size.height() - kBottomGap);
    }
    // With x at -40 the window is drawn at 0; dragging back by 30 gives -10, still drawn at 0, and
    // it moves only after the remaining 10.
    m_dragOffset = from + delta;
    Q_EMIT windowChanged();
}

void AiChatOverlayState::setExecDialogOpen(bool open)
{
    if (m_execDialogOpen == open)
        return;
    m_execDialogOpen = open;
    Q_EMIT windowChanged();
}

// ---- conversation -----------------------------------------------------------------------------

void AiChatOverlayState::setBusy(bool busy)
{
    // Counted even when already busy, so this must stay before the early return. If an exchange
    // began at serial 4 and other work then calls setBusy(true), the serial is 5; the exchange
    // sees the difference at its end and leaves the busy state to that work.
    if (busy)
        ++m_busySerial;
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void AiChatOverlayState::appendMessage(AiChatMessage message)
{
    m_messages.append(std::move(message));
    Q_EMIT messageAppended();
}

// Called only for what the user wrote and what the model replied. Errors, welcomes and action
// results go to m_messages alone, so the two lists differ in length and an index into one does not
// fit the other.
void AiChatOverlayState::appendHistory(const QString& role, const QString& text)
{
    m_history.append(historyEntry(role, text));
}

void AiChatOverlayState::dropPending()
{
    m_pending.reset();
    clearChangeTables();
}

void AiChatOverlayState::clearChangeTables()
{
    for (int i = 0; i < m_messages.size(); ++i) {
        // Read through at() so that the list is not detached for messages without a table; only a
        // message that really changes is written to and signalled.
        if (m_messages.at(i).pendingChanges) {
            m_messages[i].pendingChanges.reset();
            Q_EMIT messageChanged(i);
        }
    }
}

// Callers must take their new ticket after this call, because it makes every earlier one stale.
// Resetting the loading flag keeps openChat() from turning busy for a load whose answer will be
// dropped.
void AiChatOverlayState::beginConversation()
{
    m_conversation.invalidate();
    m_exchange.invalidate();
    m_loadingSession = false;
}

void AiChatOverlayState::newChat()
{
    beginConversation();
    m_history = QJsonArray();
    m_messages.clear();
    // Without an id the next request sends null as "session_uuid", and the id in the server's
    // answer is then adopted.
    m_sessionUuid.reset();
    // Reset directly rather than through dropPending(): the messages that held change tables are
    // already gone, and messagesReset covers the views.
    m_pending.reset();
    m_selected.clear();
    setBusy(false);
    if (!m_files.isEmpty()) {
        m_files.clear();
        Q_EMIT filesChanged();
    }
    m_showQuick = true;
    m_showSessions = false;
    m_messages.append(botMessage(i18n::tr(QStringLiteral("ai.welcome"))));
    Q_EMIT messagesReset();
    Q_EMIT quickChanged();
    Q_EMIT windowChanged();
    Q_EMIT focusInputRequested();
}

// Shown only: the text does not enter the history, so the model never sees errors and notices as
// its own words.
void AiChatOverlayState::appendBot(const QString& text)
{
    appendMessage(botMessage(text));
    scrollToBottom();
}

void AiChatOverlayState::scrollToBottom()
{
    Q_EMIT scrollToBottomRequested();
}

void AiChatOverlayState::setInput(const QString& text)
{
    // No inputChanged here: the edit came from the view, which already shows it.
    m_input = text;
}

bool AiChatOverlayState::isConfirmWord(const QString& text)
{
    static const QStringList words{
        QStringLiteral("ayo"),     QStringLiteral("այո"),     QStringLiteral("yes"),     QStringLiteral("ha"),
        QStringLiteral("հա"),      QStringLiteral("confirm"), QStringLiteral("ok"),      QStringLiteral("okay"),
        QStringLiteral("հաստատ"), QStringLiteral("հաստատել"), QStringLiteral("agree")};
    // The whole text has to match, in any case: " OK " confirms, while "ok!" or "yes please" is
    // sent as an ordinary message.
    return words.contains(text.trimmed().toLower());
}

QJsonArray AiChatOverlayState::safeHistory() const
{
    QJsonArray window;
    // With 13 entries the loop starts at 3 and takes 3 to 12; a shorter history starts at 0. The
    // text being sent is already the last entry, because send() adds it before the request is
    // built.
    for (qsizetype i = std::max<qsizetype>(0, m_history.size() - kHistoryWindow); i < m_history.size(); ++i)
        window.append(m_history.at(i));
    // Cutting at a fixed count can leave a model reply in front. If entry 3 of those 13 is the
    // model's, it is dropped and 9 entries are sent; a window with no user entry comes out empty.
    while (!window.isEmpty() && window.first().toObject().value(QStringLiteral("role")).toString() != kUser)
        window.removeFirst();
    return window;
}

QJsonArray AiChatOverlayState::readyFiles() const
{
    QJsonArray records;
    for (const AiAttachment& file : m_files) {
        // Files still uploading and failed ones are left out without a word; the message goes
        // without waiting for them.
        if (file.status == AttachmentStatus::ready && file.data)
            records.append(*file.data);
    }
    return records;
}

QCoro::Task<> AiChatOverlayState::sendQuick(QString text)
{
    // Tested before the input is touched, so that a quick question during a running exchange does
    // not overwrite what the user has typed.
    if (m_busy)
        co_return;
    m_input = std::move(text);
    Q_EMIT inputChanged();
    QCoro::Task<> sendTask = send();
    co_await std::move(sendTask);
}

QCoro::Task<> AiChatOverlayState::send()
{
    const QString text = m_input.trimmed();
    if (text.isEmpty() || m_busy)
        co_return;

    // A confirm word counts only while a batch with items is waiting; otherwise it goes to the
    // server like any text. The batch outlives answers that bring no new one, so the user may ask
    // something else first and confirm later.
    if (m_pending && !batchItems(*m_pending).isEmpty() && isConfirmWord(text)) {
        AiChatMessage mine;
        mine.isUser = true;
        mine.text = text;
        appendMessage(std::move(mine));
        appendHistory(kUser, text);
        m_input.clear();
        Q_EMIT inputChanged();
        scrollToBottom();
        QCoro::Task<> applyChangesTask = applyChanges();
        co_await std::move(applyChangesTask);
        co_return;
    }

    QStringList names;
    // The same files that readyFiles() sends. They stay attached after the send, so the next
    // message carries and lists them again.
    for (const AiAttachment& file : m_files) {
        if (file.status == AttachmentStatus::ready)
            names.append(file.name);
    }
    m_showQuick = false;
    Q_EMIT quickChanged();
    AiChatMessage mine;
    mine.isUser = true;
    mine.text = text;
    if (!names.isEmpty())
        mine.fileNames = names;
    appendMessage(std::move(mine));
    appendHistory(kUser, text);
    m_input.clear();
    Q_EMIT inputChanged();
    // Must come before exchange(), which notes the busy serial at its start in order to recognise
    // its own busy state at the end.
    setBusy(true);
    scrollToBottom();
    QCoro::Task<> exchangeTask = exchange(text);
    co_await std::move(exchangeTask);
}

QCoro::Task<> AiChatOverlayState::exchange(QString text)
{
    const LoadTicket ticket = m_exchange.current();
    // The busy state this exchange began with; an apply started meanwhile holds it afterwards.
    const quint64 heldBusy = m_busySerial;
    std::optional<QJsonObject> answer;
    std::exception_ptr failure;
    try {
        auto call = callChatApi(text);
        answer = co_await std::move(call);
    } catch (...) {
        // Kept rather than shown at once, because the ticket has to be checked first: a failed
        // request of an abandoned exchange must not add an error to the conversation now on
        // screen.
        failure = std::current_exception();
    }
    if (!ticket)
        co_return;
    if (!failure && answer) {
        try {
            // A malformed answer is reported like a failed request. takeAnswer() may already have
            // added the reply by then, in which case the error appears below it.
            takeAnswer(*answer);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        appendBot(failureText(failure));
    if (m_busySerial == heldBusy)
        setBusy(false);
    scrollToBottom();
    Q_EMIT focusInputRequested();
}

QCoro::Task<std::optional<QJsonObject>> AiChatOverlayState::callChatApi(QString text)
{
    const LoadTicket ticket = m_exchange.current();
    // Builds either request from the state at the moment of the call, so a file that became ready
    // after the first one goes with the second. No `attach` marks the first request: an empty list
    // and no "round". `text` may be captured by reference because it lives in the coroutine's
    // frame across the waits.
    const auto body = [this, &text](std::optional<QJsonArray> attach) {
        OrderedJsonObject b;
        b.insert(QStringLiteral("message"), text);
        b.insert(QStringLiteral("history"), safeHistory());
        b.insert(QStringLiteral("attach"), attach ? *attach : QJsonArray());
        if (attach)
            b.insert(QStringLiteral("round"), kSendRound);
        b.insert(QStringLiteral("session_uuid"), m_sessionUuid ? QJsonValue(*m_sessionUuid) : QJsonValue(QJsonValue::Null));
        b.insert(QStringLiteral("files"), readyFiles());
        return b;
    };
    // Run after the first answer too, so that the second request already carries the conversation
    // id. An answer without an id keeps the present one.
    const auto takeSession = [this](const QJsonObject& answer) {
        const QJsonValue id = answer.value(QStringLiteral("session_uuid"));
        if (!id.isUndefined() && !id.isNull())
            m_sessionUuid = asString(id);
    };

    OrderedJsonObject first = body(std::nullopt);
    auto firstCall = assistant::postChatMessage(std::move(first));
    const QJsonObject answer = co_await std::move(firstCall);
    if (!ticket)
        co_return std::nullopt;
    takeSession(answer);
    // Any reply that is not null ends the exchange, even an empty one. Without a reply the server
    // is asking for more: its "needs" list goes back as "attach" with round 2, as an empty list if
    // it was no list.
    const QJsonValue reply = answer.value(QStringLiteral("reply"));
    if (!reply.isUndefined() && !reply.isNull())
        co_return answer;

    const QJsonValue needs = answer.value(QStringLiteral("needs"));
    OrderedJsonObject second = body(needs.isArray() ? needs.toArray() : QJsonArray());
    auto secondCall = assistant::postChatMessage(std::move(second));
    const QJsonObject last = co_await std::move(secondCall);
    if (!ticket)
        co_return std::nullopt;
    takeSession(last);
    co_return last;
}

void AiChatOverlayState::takeAnswer(const QJsonObject& answer)
{
    const QString reply = asString(answer.value(QStringLiteral("reply")));
    const QJsonValue pendingValue = answer.value(QStringLiteral("pending_changes"));
    // Checked before anything is changed, so this failure leaves the older batch and its table in
    // place.
    if (!pendingValue.isUndefined() && !pendingValue.isNull() && !pendingValue.isObject())
        throw std::runtime_error("pending_changes is not a map");
    const QJsonObject pending = pendingValue.toObject();
    const bool newBatch = pendingValue.isObject() && !batchItems(pending).isEmpty();

    if (newBatch) {
        // Only the newest batch shows a change table.
        dropPending();
        m_pending = pending;
        m_selected.clear();
        // Every item of a new batch starts selected. The set holds the items' own index values,
        // not their positions in the list.
        for (const QJsonValue& item : batchItems(pending))
            m_selected.insert(itemIndex(item.toObject().value(QStringLiteral("index"))));
        Q_EMIT selectionChanged();
    }
    AiChatMessage message = botMessage(reply);
    if (newBatch)
        message.pendingChanges = pending;
    appendMessage(std::move(message));
    appendHistory(kModel, reply);
    // An answer with a new batch stops here, and any "action_results" in it are not shown.
    if (newBatch)
        return;

    const QJsonValue results = answer.value(QStringLiteral("action_results"));
    if (results.isUndefined() || results.isNull())
        return;
    if (!results.isArray())
        throw std::runtime_error("action_results is not a list");
    const QJsonArray list = results.toArray();
    if (list.isEmpty())
        return;
    // All results are checked before the message is made, so one bad element keeps the whole list
    // from being shown.
    for (const QJsonValue& result : list) {
        if (!result.isObject())
            throw std::runtime_error("an action result is not a map");
    }
    AiChatMessage shown;
    shown.execResults = list;
    appendMessage(std::move(shown));
}

int AiChatOverlayState::itemIndex(const QJsonValue& index)
{
    return int(asInt(index));
}

// ---- attachments ------------------------------------------------------------------------------

AiAttachment* AiChatOverlayState::fileById(int id)
{
    // The pointer holds only until m_files next changes, so use it at once and do not keep it
    // across a co_await.
    const auto it = std::find_if(m_files.begin(), m_files.end(), [id](const AiAttachment& f) { return f.id == id; });
    return it == m_files.end() ? nullptr : &*it;
}

void AiChatOverlayState::removeFile(int id)
{
    const auto it = std::find_if(m_files.begin(), m_files.end(), [id](const AiAttachment& f) { return f.id == id; });
    if (it == m_files.end())
        return;
    // A running upload is not cancelled; its answer simply finds no chip.
    m_files.erase(it);
    Q_EMIT filesChanged();
}

QCoro::Task<> AiChatOverlayState::attach()
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    FlowTicket picker = m_flows.begin(FlowGuard::key(u"attach"));
    if (!picker)
        co_return;
    // Taken before the dialog opens, so files picked after the window was closed or the
    // conversation changed are not uploaded.
    const LoadTicket ticket = m_exchange.current();
    const QStringList filters{
        i18n::tr(QStringLiteral("ai.attachFile")) + QStringLiteral(" (*.txt *.csv *.xls *.xlsx *.pdf *.doc *.docx)")};
    auto picking = dialogs->openFiles(i18n::tr(QStringLiteral("ai.attachFile")), filters, true);
    const QStringList picked = co_await std::move(picking);
    // Released as soon as the dialog is done, so the user can pick more files while these are
    // still uploading.
    picker.end();
    if (!ticket)
        co_return;
    for (const QString& path : picked) {
        if (path.isEmpty())
            continue;
        auto uploading = upload(path, ticket);
        const bool goOn = co_await std::move(uploading);
        // A new conversation, another one or a closed window ends the rest of the batch.
        if (!goOn)
            co_return;
    }
}

QCoro::Task<bool> AiChatOverlayState::upload(QString localPath, LoadTicket exchange)
{
    AiAttachment file;
    file.id = m_nextFileId++;
    file.name = QFileInfo(localPath).fileName();
    // The id, not a pointer or a position, finds the chip again after the wait, since files may be
    // added or removed meanwhile. Ids count up and are not reused, so a late answer cannot reach
    // another file's chip.
    const int id = file.id;
    m_files.append(std::move(file));
    Q_EMIT filesChanged();

    std::optional<QJsonObject> record;
    try {
        auto call = assistant::uploadChatFile(localPath);
        const QJsonObject answer = co_await std::move(call);
        // An answer whose "data" is no object leaves `record` empty and ends as an error, just
        // like a failed request.
        const QJsonValue data = answer.value(QStringLiteral("data"));
        if (data.isObject())
            record = data.toObject();
    } catch (...) {
        // Every failure shows on the chip; the file is not sent.
    }
    // Must come before any member is touched, since the object may be gone after the wait. Whether
    // the exchange is still the latest matters only for going on with the batch, which the return
    // value tells attach().
    if (!exchange.ownerAlive())
        co_return false;
    // The chip may have been removed meanwhile: its answer is dropped.
    if (AiAttachment* shown = fileById(id)) {
        shown->status = record ? AttachmentStatus::ready : AttachmentStatus::error;
        shown->data = record;
        Q_EMIT filesChanged();
    }
    co_return exchange.isLatest();
}

// ---- saved conversations ----------------------------------------------------------------------

QString AiChatOverlayState::sessionTitle(const QJsonObject& session)
{
    // Needs a closing bracket and something between the two: "<b>Hi</b>" becomes "Hi", while "a <
    // b" stays as it is. Tags go before the length is measured, so they do not use up the 60.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString title = asString(session.value(QStringLiteral("first_user_message"))).remove(tag);
    if (title.size() > kTitleLength) {
        // Never half of a character written as two code units.
        const int cut = title.at(kTitleLength - 1).isHighSurrogate() ? kTitleLength - 1 : kTitleLength;
        title.truncate(cut);
    }
    return title.trimmed().isEmpty() ? QString() : title;
}

void AiChatOverlayState::closeSessions()
{
    if (!m_showSessions)
        return;
    m_showSessions = false;
    Q_EMIT windowChanged();
}

QCoro::Task<> AiChatOverlayState::openSessions()
{
    // Starts a new generation of its own: opening the panel again makes the earlier fetch stale,
    // while closing the window or changing the conversation does not. The rows of the last good
    // fetch stay in m_sessions while loading and after a failure.
    const LoadTicket ticket = m_sessionsLoad.begin();
    m_showSessions = true;
    m_sessionsLoading = true;
    m_sessionsFailed = false;
    Q_EMIT windowChanged();
    Q_EMIT sessionsChanged();

    std::optional<QJsonObject> answer;
    try {
        auto call = assistant::fetchSessions();
        answer = co_await std::move(call);
    } catch (...) {
        // Shown as the panel's failure.
    }
    if (!ticket)
        co_return;
    // A list that is no list, or an element that is no map, fails the whole fetch.
    std::optional<QList<QJsonObject>> fetched;
    const QJsonValue list = answer ? answer->value(QStringLiteral("sessions")) : QJsonValue();
    // A missing or null list counts as no saved conversations, not as a failure; toArray() then
    // gives an empty array, which passes the check below.
    if (answer && (list.isArray() || list.isUndefined() || list.isNull())) {
        const QJsonArray elements = list.toArray();
        if (std::all_of(elements.begin(), elements.end(), [](const QJsonValue& v) { return v.isObject(); })) {
            QList<QJsonObject> rows;
            for (const QJsonValue& element : elements)
                rows.append(element.toObject());
            fetched = std::move(rows);
        }
    }
    if (fetched)
        m_sessions = std::move(*fetched);
    else
        m_sessionsFailed = true;
    m_sessionsLoading = false;
    Q_EMIT sessionsChanged();
}

QCoro::Task<> AiChatOverlayState::loadSession(QString id)
{
    closeSessions();
    // Choosing the conversation already shown only closes the panel.
    if (m_sessionUuid && *m_sessionUuid == id)
        co_return;
    // Has to run before the ticket is taken, or the ticket would be stale from the start.
    beginConversation();
    // Closing the window leaves the conversation as it is, and a load already emptied it: the load
    // completes unless a newer conversation replaced it.
    const LoadTicket ticket = m_conversation.current();
    m_loadingSession = true;
    m_messages.clear();
    m_history = QJsonArray();
    if (!m_files.isEmpty()) {
        m_files.clear();
        Q_EMIT filesChanged();
    }
    m_pending.reset();
    m_selected.clear();
    m_showQuick = false;
    setBusy(true);
    Q_EMIT messagesReset();
    Q_EMIT quickChanged();

    std::optional<QJsonObject> answer;
    try {
        auto call = assistant::fetchSessionMessages(id);
        answer = co_await std::move(call);
    } catch (...) {
    }
    if (!ticket)
        co_return;
    m_loadingSession = false;

    // Cuts the note up to its first closing bracket: "Done. [Executed actions: 2]" becomes
    // "Done.", and a message that was nothing but the note ends up empty and is skipped.
    static const QRegularExpression note(QStringLiteral("\\[Executed actions[^\\]]*\\]"));
    QList<AiChatMessage> loaded;
    QJsonArray history;
    bool readable = false;
    if (answer) {
        m_sessionUuid = id;
        const QJsonValue list = answer->value(QStringLiteral("messages"));
        readable = list.isArray() || list.isUndefined() || list.isNull();
        for (const QJsonValue& element : list.toArray()) {
            if (!element.isObject()) {
                // One bad element rejects the whole conversation: what was read so far is
                // discarded, and the failure message is shown with an empty history.
                readable = false;
                break;
            }
            const QJsonObject stored = element.toObject();
            const QString text = asString(stored.value(QStringLiteral("message"))).remove(note).trimmed();
            if (text.isEmpty())
                continue;
            AiChatMessage message;
            // Any role other than "user" counts as the model's, in the list and in the history
            // alike.
            message.isUser = stored.value(QStringLiteral("role")).toString() == kUser;
            message.text = text;
            history.append(historyEntry(message.isUser ? kUser : kModel, text));
            loaded.append(std::move(message));
        }
    }
    if (readable) {
        m_messages = std::move(loaded);
        m_history = std::move(history);
        // An empty conversation shows the welcome, but its history stays empty.
        if (m_messages.isEmpty())
            m_messages.append(botMessage(i18n::tr(QStringLiteral("ai.welcome"))));
    } else {
        m_messages = {botMessage(i18n::tr(QStringLiteral("ai.loadSessionFailed")))};
    }
    Q_EMIT messagesReset();
    setBusy(false);
    scrollToBottom();
    // The load may finish while the window is closed, and then there is no input to focus.
    if (m_open)
        Q_EMIT focusInputRequested();
}

}  // namespace orvo
