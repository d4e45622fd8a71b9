/*
 * Holds the editable texts of one automation action and saves them. setAction() loads texts, the
 * setters change them, and save() sends them and reports through signals. Three versions are kept
 * apart: the texts being edited, m_saved for what counts as saved, and m_seed for what the last
 * adopted action contained. A ticket ties each save to the action it was started for.
 */
#include "screens/automation/action_card_state.h"

#include "i18n/automation_table.h"
#include "models/json_readers.h"
#include "screens/automation/automation_api.h"

#include <QRegularExpression>


namespace orvo {

// Collects the placeholder names in order of first appearance, each once. "{{ name }}
// {{custom_fields.city}} {{name}}" gives name and city.
QStringList autMsgVars(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*([\\w.]+)\\s*\\}\\}"));
    static const QString customPrefix = QStringLiteral("custom_fields.");
    QStringList names;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        QString name = match.captured(1);
        if (name.startsWith(customPrefix))
            name = name.mid(customPrefix.size());
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

bool autHasAppointmentVar(const QStringList& names)
{
    return names.contains(QStringLiteral("appointment_date")) || names.contains(QStringLiteral("appointment_time")) ||
           names.contains(QStringLiteral("appointment_datetime"));
}

AutActionCardState::AutActionCardState(QObject* parent) : QObject(parent) {}

AutActionCardState::Texts AutActionCardState::storedTexts(const QJsonObject& action)
{
    return {asString(action.value(QStringLiteral("subject"))), asString(action.value(QStringLiteral("body"))),
            asString(action.value(QStringLiteral("message")))};
}

// Adopts the stored texts for a different action, or when they differ from the seed and nothing is
// unsaved. If "A" was loaded and the user typed "B", a reload with "C" keeps "B". After "B" is
// saved, a late reload with "A" still equals the seed and does not bring the old text back.
void AutActionCardState::setAction(qint64 automationId, int index, const QJsonObject& action)
{
    const Texts stored = storedTexts(action);
    const QString type = asString(action.value(QStringLiteral("type")));
    const bool otherAction = !m_hasAction || automationId != m_automationId || index != m_index || type != m_type;
    const bool edited = m_hasAction && current() != m_saved;
    if (otherAction || (stored != m_seed && !edited)) {
        m_seed = stored;
        m_saved = stored;
        m_subject = stored.subject;
        m_body = stored.body;
        m_message = stored.message;
    }
    if (otherAction)
        m_answers.invalidate();
    m_hasAction = true;
    m_automationId = automationId;
    m_index = index;
    m_type = type;
    m_action = action;
    Q_EMIT changed();
}

void AutActionCardState::setCanEdit(bool canEdit)
{
    if (canEdit == m_canEdit)
        return;
    m_canEdit = canEdit;
    Q_EMIT changed();
}

// Ignores input without the right to edit. Equal text emits nothing, which ends the echo when a
// view writes back what it was given.
void AutActionCardState::setText(QString& field, const QString& text)
{
    if (!m_canEdit || field == text)
        return;
    field = text;
    Q_EMIT changed();
}

void AutActionCardState::setSubject(const QString& text) { setText(m_subject, text); }
void AutActionCardState::setBody(const QString& text) { setText(m_body, text); }
void AutActionCardState::setMessageText(const QString& text) { setText(m_message, text); }

bool AutActionCardState::isChanged() const
{
    // Only the fields that belong to the action's kind count.
    if (isEmail())
        return m_subject != m_saved.subject || m_body != m_saved.body;
    return m_message != m_saved.message;
}

QStringList AutActionCardState::savedVars() const
{
    // Joining subject and body lets one scan remove names that occur in both.
    return autMsgVars(isEmail() ? m_saved.subject + QLatin1Char(' ') + m_saved.body : m_saved.message);
}

QCoro::Task<> AutActionCardState::save()
{
    if (!canSave())
        co_return;
    // Taken before the call, so that setAction() can outdate it while the answer is awaited.
    const LoadTicket ticket = m_answers.current();
    m_saving = true;
    Q_EMIT changed();
    const qint64 id = m_automationId;
    automation_api::ActionMessageBody body;
    body.index = m_index;
    body.type = m_type;
    body.subject = m_subject;
    body.body = m_body;
    body.message = m_message;
    // A copy of the texts as sent, since the members can change during the wait.
    const Texts sent = current();
    QCoro::Task<automation_api::SaveOutcome> call = automation_api::attempt(automation_api::saveActionMessage(id, body));
    const automation_api::SaveOutcome outcome = co_await std::move(call);
    // The object may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!ticket.ownerAlive())
        co_return;
    // Cleared before the next check, or the action now shown would stay marked as saving.
    m_saving = false;
    if (!ticket.isLatest()) {
        // Another action took this card's place meanwhile: the answer is about texts not shown.
        Q_EMIT changed();
        co_return;
    }
    // m_saved is left alone on failure, so the typed texts still count as changed.
    if (outcome.failure) {
        Q_EMIT changed();
        Q_EMIT message(*outcome.failure);
        co_return;
    }
    // What was sent is saved, even when the user typed on while the call was under way.
    m_saved = sent;
    Q_EMIT changed();
    Q_EMIT message(i18n::auto2::tr2(QStringLiteral("a2.actSaved")));
    // A missing "data" becomes an empty object, so the lookup simply finds no array and ruleStale
    // is emitted in place of the new actions.
    const QJsonValue actions = outcome.answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("actions"));
    if (actions.isArray())
        Q_EMIT actionsSaved(actions.toArray());
    else
        Q_EMIT ruleStale();
}

}  // namespace orvo
