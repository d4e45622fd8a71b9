/*
 * Reads one call and its detail record into what the sheet shows, and runs the actions on the
 * call. The record is set in the constructor and no action writes to it, so a saved transcript or
 * a link does not show in what is read from it later. Saving the transcript, reprocessing, linking
 * and deleting share run(), which reports the outcome and refreshes the call log; the recording
 * and the new task go their own ways. The sheet may close during any wait, so members are touched
 * after a co_await only once a ticket taken before it says the owner is alive.
 */
#include "screens/telephony/call_detail_state.h"

#include "api/api_exception.h"
#include "api/save_server_file.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "widgets/views/code_pills.h"
#include "screens/telephony/telephony_api.h"
#include "utils/safe_file_name.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

namespace {

bool present(const QJsonValue& value)
{
    return !isAbsent(value);
}

// How a recording is saved: the dialog's title, the name behind whatever the file's own says,
// and no dialog once the sheet is gone.
SaveServerFileOptions recordingOptions(qint64 id, const LoadTicket& ticket)
{
    SaveServerFileOptions options;
    options.title = i18n::tr(L("calls.downloadRecording"));
    // The content type is not known before the server answers, so this name is made without one;
    // nameFor gives the better name later.
    options.fallbackName = telephony_api::recordingFileName(id, std::nullopt);
    options.ticket = ticket;
    return options;
}

}  // namespace

CallDetailState::CallDetailState(CallItem call, QJsonObject data, std::function<void()> onChanged, QObject* parent)
    : QObject(parent), m_call(std::move(call)), m_data(std::move(data)), m_onChanged(std::move(onChanged))
{
    // The draft starts as the recorded text and then parts from it: setTranscriptDraft() changes
    // the draft alone, and transcript() keeps returning the text as opened.
    m_transcriptDraft = transcript();
}

QJsonObject CallDetailState::analysisOf(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return {};
    // Text that decodes to something other than an object, such as "[1, 2]", also ends as an empty
    // object; analysisText() still holds it for showing as it is.
    const std::optional<QJsonValue> decoded = decodeJsonText(value.toString());
    return decoded && decoded->isObject() ? decoded->toObject() : QJsonObject();
}

QString CallDetailState::analysisText() const
{
    return asString(m_data.value(L("ai_analysis")));
}

QList<std::pair<QString, QString>> CallDetailState::analysisRows(const QJsonObject& analysis)
{
    QList<std::pair<QString, QString>> rows;
    // Rows appear in the order of these calls, and an empty value drops its row here, so callers
    // need not test plain texts themselves.
    const auto add = [&rows](const char* key, const QString& value) {
        if (!value.isEmpty())
            rows.append({i18n::tr(QString::fromLatin1(key)), value});
    };
    // The score only extends a sentiment label: "Positive" with a score of 0.8 becomes "Positive
    // (0.8)", while a score without a label gives no row.
    QString sentiment = codeLabel(CodeKind::CallSentiment, asString(analysis.value(L("sentiment"))));
    const QJsonValue score = analysis.value(L("sentiment_score"));
    if (!sentiment.isEmpty() && present(score))
        sentiment += L(" (") + asString(score) + QLatin1Char(')');
    add("calls.aiSentiment", sentiment);
    add("calls.aiIntent", asString(analysis.value(L("intent"))));
    add("calls.aiUrgency", codeLabel(CodeKind::CallUrgency, asString(analysis.value(L("urgency")))));
    // Tested before the suffix is added, since "/10" alone would be a non-empty text and get past
    // the filter in add().
    const QJsonValue satisfaction = analysis.value(L("customer_satisfaction"));
    if (present(satisfaction))
        add("calls.aiSatisfaction", asString(satisfaction) + L("/10"));
    add("calls.summary", asString(analysis.value(L("summary"))));
    return rows;
}

QStringList CallDetailState::topicsOf(const QJsonObject& analysis)
{
    QStringList topics;
    // toArray() gives an empty array for a value of another type, so the loop then does not run.
    // Order and duplicates are kept.
    for (const QJsonValue& topic : analysis.value(L("topics")).toArray()) {
        const QString text = asString(topic);
        if (!text.isEmpty())
            topics.append(text);
    }
    return topics;
}

QList<CallActionItem> CallDetailState::actionItemsOf(const QJsonObject& analysis)
{
    QList<CallActionItem> items;
    for (const QJsonValue& value : analysis.value(L("action_items")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        CallActionItem shown;
        shown.draft.title = asString(item.value(L("title")));
        shown.draft.description = asString(item.value(L("description")));
        // The fallback is for the proposed task only; the subtitle below reads the item's own
        // priority, so the card does not claim a "medium" nobody gave.
        shown.draft.priority = asString(item.value(L("priority")), L("medium"));
        // The dash stays on the card: the draft keeps its empty title, so the task form does not
        // start with "—" as text.
        shown.title = shown.draft.title.isEmpty() ? L("—") : shown.draft.title;
        QStringList parts;
        for (const QString& part : {codeLabel(CodeKind::TaskPriority, asString(item.value(L("priority")))), shown.draft.description})
            if (!part.isEmpty())
                parts.append(part);
        shown.subtitle = parts.join(L(" · "));
        items.append(shown);
    }
    return items;
}

bool CallDetailState::hasRecording() const
{
    // Any one of the three is enough, so a call whose own flag is false still counts when its
    // record names a file or a URL.
    return m_call.hasRecording || !asString(m_data.value(L("recording_local_path"))).isEmpty()
        || !asString(m_data.value(L("call_recording_url"))).isEmpty();
}

QString CallDetailState::transcript() const
{
    return asString(m_data.value(L("transcript_text")));
}

QCoro::Task<> CallDetailState::playRecording()
{
    // One fetch at a time: the flag is set before the first wait, so a second call returns here
    // until the first has finished.
    if (m_fetchingRecording)
        co_return;
    const LoadTicket ticket = m_guard.current();
    m_fetchingRecording = true;
    Q_EMIT changed();
    // Copied so that the naming lambda holds a plain number and not `this`, which may be gone when
    // the response arrives.
    const qint64 id = m_call.id;
    SaveServerFileOptions options = recordingOptions(id, ticket);
    // The server's own name is not used here: the name says what the file plays as.
    options.nameFor = [id](const RawDownload& file) { return telephony_api::recordingFileName(id, file.contentType); };
    QCoro::Task<SavedServerFile> saving = saveServerFile(telephony_api::callPath(id, L("/recording")), std::move(options));
    const SavedServerFile saved = co_await std::move(saving);
    // Must come before the flag and the signals, which belong to an object that may have been
    // destroyed during the wait.
    if (!ticket.ownerAlive())
        co_return;
    m_fetchingRecording = false;
    Q_EMIT changed();
    if (saved.failure)
        Q_EMIT message(*saved.failure);
}

QCoro::Task<> CallDetailState::downloadRecording()
{
    // Unlike playRecording(), this sets no busy flag and emits no changed(); the two do not block
    // each other.
    const LoadTicket ticket = m_guard.current();
    const qint64 id = m_call.id;
    SaveServerFileOptions options = recordingOptions(id, ticket);
    options.query = QueryMap{{L("attachment"), L("1")}};
    // The server's name while something of it is left, else the one the content type gives.
    options.nameFor = [id](const RawDownload& file) {
        return safeFileName(file.filename.value_or(QString()), telephony_api::recordingFileName(id, file.contentType));
    };
    QCoro::Task<SavedServerFile> saving = saveServerFile(telephony_api::callPath(id, L("/recording")), std::move(options));
    const SavedServerFile saved = co_await std::move(saving);
    if (!ticket.ownerAlive())
        co_return;
    // A result with neither a failure nor a path says nothing.
    if (saved.failure)
        Q_EMIT message(*saved.failure);
    else if (saved.path)
        Q_EMIT message(i18n::tr(L("act.done")));
}

QCoro::Task<> CallDetailState::saveTranscript()
{
    if (m_savingTranscript)
        co_return;
    const LoadTicket ticket = m_guard.current();
    m_savingTranscript = true;
    Q_EMIT changed();
    QCoro::Task<QJsonObject> call = telephony_api::saveTranscript(m_call.id, m_transcriptDraft);
    QCoro::Task<bool> saving = run(std::move(call), i18n::tr(L("act.done")), true);
    // The result is not needed: run() turns a failed request into false instead of throwing, so
    // the flag is cleared after a failure too.
    co_await std::move(saving);
    if (!ticket.ownerAlive())
        co_return;
    m_savingTranscript = false;
    Q_EMIT changed();
}

QCoro::Task<> CallDetailState::reprocess(QStringList steps)
{
    QCoro::Task<QJsonObject> call = telephony_api::reprocess(m_call.id, std::move(steps));
    QCoro::Task<bool> running = run(std::move(call), i18n::tr(L("act.done")), true);
    // Nothing of this object is used after the wait, so no ticket is needed here; run() makes its
    // own check.
    co_await std::move(running);
}

QCoro::Task<> CallDetailState::linkContact(PickedContact contact)
{
    QCoro::Task<QJsonObject> call = telephony_api::linkContact(m_call.id, contact.contactId);
    QCoro::Task<bool> running = run(std::move(call), i18n::tr(L("act.linked")) + L(": ") + contact.name, true);
    co_await std::move(running);
}

QCoro::Task<bool> CallDetailState::deleteCall()
{
    QCoro::Task<QJsonObject> call = telephony_api::deleteCall(m_call.id);
    // The empty text means no message on success, though a refusal is still shown; the call log is
    // refreshed before the caller gets true.
    QCoro::Task<bool> running = run(std::move(call), QString(), true);
    co_return co_await std::move(running);
}

// The call, then `done` in the snack bar and, for a change the call log shows, its refresh. The
// refresh runs even when the sheet was closed meanwhile: the change was made all the same.
QCoro::Task<bool> CallDetailState::run(QCoro::Task<QJsonObject> call, QString done, bool notify)
{
    const LoadTicket ticket = m_guard.current();
    // Copied before the wait, because m_onChanged goes with the sheet while the refresh must still
    // run. The callback itself must therefore not depend on the sheet being open.
    const std::function<void()> onChanged = notify ? m_onChanged : std::function<void()>();
    try {
        co_await std::move(call);
    } catch (const ApiException& e) {
        if (ticket.ownerAlive())
            Q_EMIT message(e.error());
        co_return false;
    } catch (const std::exception&) {
        // Failures other than an ApiException end as false without a message.
        co_return false;
    }
    if (ticket.ownerAlive() && !done.isEmpty())
        Q_EMIT message(done);
    if (onChanged)
        onChanged();
    co_return true;
}

CallTaskDraft CallDetailState::taskDraft(std::optional<QString> title, std::optional<QString> description,
                                         std::optional<QString> priority) const
{
    CallTaskDraft draft;
    // Only a missing argument takes the default; a given but empty text stays empty, as with an
    // action item that has no title.
    draft.title = title.value_or(i18n::tr(L("nav.comms.calls")) + L(": ") + m_call.otherParty());
    draft.description = description.value_or(asString(m_data.value(L("summary"))));
    draft.priority = priority.value_or(L("medium"));
    return draft;
}

OrderedJsonObject CallDetailState::taskBody(const CallTaskDraft& draft)
{
    OrderedJsonObject body;
    body.insert(L("title"), draft.title.trimmed())
        .insert(L("description"), draft.description.trimmed())
        .insert(L("priority"), draft.priority);
    // Without a chosen day the key is left out altogether, not sent as null or empty.
    if (draft.dueDate)
        body.insert(L("due_date"), draft.dueDate->toString(L("yyyy-MM-dd")));
    return body;
}

QCoro::Task<QJsonObject> CallDetailState::createTask(CallTaskDraft draft) const
{
    // Does not go through run(): the exception reaches whoever awaits the task, and neither
    // message() nor the call log's refresh is triggered.
    return telephony_api::createTask(m_call.id, taskBody(draft));
}

}  // namespace orvo
