/*
 * Carries out what the user does with a batch of changes proposed in the chat: selecting items,
 * editing one, applying the batch or rejecting it. The items carry an index of their own, and the
 * selection, the progress of a run and the server's results are matched by that index, not by
 * position in the list. Applying takes the batch out of the pending set before the request goes
 * out, shows progress in an ExecRun, and ends with a message in the conversation. Both requests
 * hold a ticket of the conversation and drop their outcome if it is no longer valid when the
 * answer arrives.
 */
#include "screens/assistant/ai_chat_changes.h"

#include "api/api_exception.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/assistant_api.h"
#include "screens/assistant/exec_run.h"
#include "utils/ordered_json.h"

#include <algorithm>
#include <stdexcept>

namespace orvo {

namespace assistant {

QString execResultLine(const QJsonArray& results)
{
    int succeeded = 0;
    int failed = 0;
    int skipped = 0;
    for (const QJsonValue& result : results) {
        const QString status = asString(result.toObject().value(QStringLiteral("status")));
        // Each comparison adds 0 or 1. A status that is none of the three is counted nowhere, so
        // the numbers in the line can add up to less than the number of results.
        succeeded += status == QLatin1String("success");
        failed += status == QLatin1String("failed");
        skipped += status == QLatin1String("skipped");
    }
    // The success count opens the list even at 0: one failed result alone gives "0 succeeded" and
    // then "1 failed", joined by a comma.
    QStringList counts{i18n::trCount(QStringLiteral("ai.execSuccessN"), succeeded)};
    if (failed > 0)
        counts.append(i18n::trCount(QStringLiteral("ai.execFailedN"), failed));
    if (skipped > 0)
        counts.append(i18n::trCount(QStringLiteral("ai.execSkippedN"), skipped));
    return i18n::tr(QStringLiteral("ai.execDoneHeader")).replace(QStringLiteral("{counts}"), counts.join(QStringLiteral(", ")));
}

}  // namespace assistant

void AiChatOverlayState::setItemSelected(int index, bool selected)
{
    // True when the item already is as asked, selected or not; then nothing is emitted and the
    // views are not redrawn for nothing.
    if (selected == m_selected.contains(index))
        return;
    if (selected)
        m_selected.insert(index);
    else
        m_selected.remove(index);
    Q_EMIT selectionChanged();
}

void AiChatOverlayState::setAllSelected(bool selected)
{
    // Stays empty when everything is being deselected or no batch is pending, so both cases end in
    // clearing the selection.
    QSet<int> next;
    if (selected && m_pending) {
        for (const QJsonValue& item : m_pending->value(QStringLiteral("items")).toArray())
            next.insert(itemIndex(item.toObject().value(QStringLiteral("index"))));
    }
    if (next == m_selected)
        return;
    m_selected = next;
    Q_EMIT selectionChanged();
}

// `position` is the place in the items array, not the item's own index. Nothing is emitted here,
// so a view that has to show the new item must be refreshed by the caller.
void AiChatOverlayState::setPendingItem(int position, const QJsonObject& item)
{
    if (!m_pending)
        return;
    const QJsonValue batchId = m_pending->value(QStringLiteral("batch_id"));
    // Works on a copy of the batch and returns it, so it serves for the pending batch and for the
    // copies held by messages. A position outside the list leaves the items as they were.
    const auto replaced = [&](QJsonObject batch) {
        QJsonArray items = batch.value(QStringLiteral("items")).toArray();
        if (position >= 0 && position < items.size())
            items.replace(position, item);
        batch.insert(QStringLiteral("items"), items);
        return batch;
    };
    m_pending = replaced(*m_pending);
    // The message that brought the batch holds its own copy. It gets the same item, or a table
    // built again from the message would show the old values.
    for (AiChatMessage& message : m_messages) {
        if (message.pendingChanges && message.pendingChanges->value(QStringLiteral("batch_id")) == batchId)
            message.pendingChanges = replaced(*message.pendingChanges);
    }
}

namespace {

// The results of an execute answer, each with the item's description where the server left it
// out; throws when the answer is malformed.
QJsonArray readResults(const QJsonObject& answer, const QJsonArray& items)
{
    const QJsonValue list = answer.value(QStringLiteral("results"));
    // A missing or null list counts as no results and gives an empty array; any other type that is
    // not a list is refused by throwing.
    if (!list.isArray() && !list.isUndefined() && !list.isNull())
        throw std::runtime_error("results is not a list");
    QJsonArray read;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            throw std::runtime_error("a result is not a map");
        QJsonObject result = element.toObject();
        const QJsonValue description = result.value(QStringLiteral("description"));
        if (description.isUndefined() || description.isNull()) {
            const int index = AiChatOverlayState::itemIndex(result.value(QStringLiteral("index")));
            // Looked up by the item's index field: a result with index 3 takes the description of
            // the item whose index is 3, wherever that stands in the list. Without such an item
            // the description is set to null.
            const auto item = std::find_if(items.begin(), items.end(), [index](const QJsonValue& v) {
                return AiChatOverlayState::itemIndex(v.toObject().value(QStringLiteral("index"))) == index;
            });
            result.insert(QStringLiteral("description"),
                          item == items.end() ? QJsonValue(QJsonValue::Null) : item->toObject().value(QStringLiteral("description")));
        }
        read.append(result);
    }
    return read;
}

}  // namespace

// The total is the number of results, skipped and unknown ones included: success, failed and
// skipped give done 1, failed 1, total 3.
QString assistant::execSummary(const QJsonArray& results)
{
    int succeeded = 0;
    int failed = 0;
    for (const QJsonValue& result : results) {
        const QString status = asString(result.toObject().value(QStringLiteral("status")));
        succeeded += status == QLatin1String("success");
        failed += status == QLatin1String("failed");
    }
    return i18n::trCounts(QStringLiteral("ai.execSummary"),
                          {{QStringLiteral("done"), succeeded}, {QStringLiteral("total"), results.size()}, {QStringLiteral("failed"), failed}});
}

// Sends the selected items of the pending batch for execution and reports the outcome in both the
// run and the chat. Everything needed from the batch is copied first, because m_pending is emptied
// before the request.
QCoro::Task<> AiChatOverlayState::applyChanges()
{
    if (!m_pending)
        co_return;
    const QJsonObject batch = *m_pending;
    const QJsonArray items = batch.value(QStringLiteral("items")).toArray();
    QList<int> chosen(m_selected.begin(), m_selected.end());
    // A QSet has no defined order, so the indices are sorted for the request: 4, 0, 2 is sent as
    // 0, 2, 4.
    std::sort(chosen.begin(), chosen.end());
    // Checked before the batch leaves the pending set, so after the notice the user can still
    // select items and apply it.
    if (chosen.isEmpty()) {
        Q_EMIT notice(i18n::tr(QStringLiteral("ai.selectAtLeastOne")));
        co_return;
    }
    // The batch leaves the pending set and its tables go at once: neither a confirm word nor a
    // second press can apply or reject it again while this runs.
    m_pending.reset();
    clearChangeTables();
    setBusy(true);
    // Remembers which busy period belongs to this call; the end of the method compares it before
    // switching busy off.
    const quint64 heldBusy = m_busySerial;

    QHash<int, ExecItemStatus> statuses;
    for (const QJsonValue& item : items) {
        const int index = itemIndex(item.toObject().value(QStringLiteral("index")));
        statuses.insert(index, chosen.contains(index)
                                   ? ExecItemStatus{QStringLiteral("running"), i18n::tr(QStringLiteral("ai.execRunning"))}
                                   : ExecItemStatus{QStringLiteral("skipped"), i18n::tr(QStringLiteral("ai.execSkipped"))});
    }
    if (m_run)
        m_run->deleteLater();
    m_run = new ExecRun(items, statuses, this);
    // The next apply deletes the run this one created, and that can happen during the wait below.
    // The guarded pointer then turns null, which is why it is tested before each later use.
    QPointer<ExecRun> run = m_run;
    setExecDialogOpen(true);
    Q_EMIT execStarted(run);

    QJsonArray indices;
    for (int index : chosen)
        indices.append(index);
    // Holds the parameters of items that have any, selected or not, keyed by the index as text: an
    // item with index 2 is stored under "2". Empty or missing parameters are left out.
    QJsonObject overrides;
    for (const QJsonValue& item : items) {
        const QJsonObject fields = item.toObject();
        const QJsonValue params = fields.value(QStringLiteral("params"));
        if (params.isObject() && !params.toObject().isEmpty())
            overrides.insert(QString::number(itemIndex(fields.value(QStringLiteral("index")))), params);
    }
    OrderedJsonObject body;
    body.insert(QStringLiteral("batch_id"), batch.value(QStringLiteral("batch_id")));
    body.insert(QStringLiteral("selected_indices"), indices);
    body.insert(QStringLiteral("session_uuid"), m_sessionUuid ? QJsonValue(*m_sessionUuid) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("params_overrides"), overrides);

    // The outcome belongs to this conversation: a closed window still gets it, a new or another
    // conversation does not.
    const LoadTicket ticket = m_conversation.current();
    std::optional<QJsonArray> results;
    QString failure = i18n::tr(QStringLiteral("ai.applyError"));
    try {
        // Reading the results stays inside the try, so a malformed answer ends as a failure just
        // like a failed request.
        auto call = assistant::executeBatch(std::move(body));
        const QJsonObject answer = co_await std::move(call);
        results = readResults(answer, items);
    } catch (const ApiException& e) {
        if (!e.error().isEmpty())
            failure = e.error();
    } catch (...) {
        // Told as the general failure to apply.
    }
    // Once the ticket is void, nothing below may touch the messages, the history or the busy flag,
    // which now belong to another conversation.
    if (!ticket)
        co_return;
    if (results) {
        if (run) {
            for (const QJsonValue& value : *results) {
                const QJsonObject result = value.toObject();
                run->setStatus(itemIndex(result.value(QStringLiteral("index"))),
                               {asString(result.value(QStringLiteral("status"))), asString(result.value(QStringLiteral("message")))});
            }
            run->setSummary(assistant::execSummary(*results));
        }
        AiChatMessage shown;
        shown.execResults = *results;
        appendMessage(std::move(shown));
        appendHistory(QStringLiteral("model"), assistant::execResultLine(*results));
        scrollToBottom();
    } else {
        // The run shows the server's own error text when there was one, while the chat gets the
        // general sentence.
        if (run)
            run->setSummary(failure);
        appendBot(i18n::tr(QStringLiteral("ai.applyError")));
    }
    // Ends only the busy period started here; if another has begun since, its serial differs and
    // it goes on.
    if (m_busy && m_busySerial == heldBusy)
        setBusy(false);
}

// Drops the batch locally first and then tells the server, so the table does not wait for the
// network.
QCoro::Task<> AiChatOverlayState::rejectChanges()
{
    if (!m_pending)
        co_return;
    OrderedJsonObject body;
    // The body has to be built before dropPending, which takes away the batch that the id is read
    // from.
    body.insert(QStringLiteral("batch_id"), m_pending->value(QStringLiteral("batch_id")));
    body.insert(QStringLiteral("session_uuid"), m_sessionUuid ? QJsonValue(*m_sessionUuid) : QJsonValue(QJsonValue::Null));
    dropPending();
    const LoadTicket ticket = m_conversation.current();
    try {
        auto call = assistant::rejectBatch(std::move(body));
        co_await std::move(call);
    } catch (...) {
        // The batch is rejected here whatever the server answers.
    }
    if (!ticket)
        co_return;
    appendBot(i18n::tr(QStringLiteral("ai.rejected")));
}

}  // namespace orvo
