/*
 * Holds what the user enters for a bulk message and carries it from compose through sending to
 * result, and back only after a failed send. Loads of senders, templates, recipient counts and
 * campaigns run as separate coroutines; each writes its fields and emits changed, and the views
 * read everything again from here. After every network wait a ticket or a QPointer is tested
 * before a member is touched, because the channel may have changed or the object may be gone. An
 * e-mail send that returns a job id is then followed by a timer until the job ends or the polls
 * run out.
 */
#include "widgets/editors/bulk_message_state.h"

#include "api/api_client.h"
#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "models/json_readers.h"
#include "models/record_support.h"
#include "utils/spawn.h"

#include <QJsonArray>
#include <QPointer>

namespace orvo {

using i18n::contacts2::tr2;

namespace {

// The accepted names are also parts of the request paths, as in "/contacts/send-bulk-sms", so no
// other value may reach m_channel.
bool isChannel(const QString& value)
{
    return value == QLatin1String("sms") || value == QLatin1String("email") || value == QLatin1String("viber");
}

QString templatesPath(const QString& channel) { return QLatin1Char('/') + channel + QStringLiteral("-templates"); }

bool hasEnded(const QString& jobStatus)
{
    // "timeout" is this class's own end, set when polling gives up; the shared list holds only the
    // final statuses of the job itself.
    return jobStatus == QLatin1String("timeout") || bulk::finalJobStatuses().contains(jobStatus);
}

}  // namespace

BulkMessageState::BulkMessageState(QJsonObject filters, QList<Contact> selectedContacts, realtime::Clock* clock,
                                   QObject* parent)
    : QObject(parent),
      m_filters(std::move(filters)),
      m_selected(std::move(selectedContacts)),
      m_clock(clock ? clock : &realtime::systemClock())
{
}

BulkMessageState::~BulkMessageState() = default;

void BulkMessageState::start()
{
    // A second call does nothing, so the first loads run once. The three do not wait for one
    // another, and one failing leaves the others alone.
    if (m_started)
        return;
    m_started = true;
    spawn(loadForChannel());
    spawn(loadPreview());
    spawn(loadCampaigns());
}

// Either sign of a selection keeps loadPreview() from asking the server. The rows must come along
// with the ids: without them the local count is 0 and canSend() stays false.
bool BulkMessageState::usesSelection() const { return !m_selected.isEmpty() || bulk::namesContacts(m_filters); }

const bulk::TextValue& BulkMessageState::field(BulkField which) const
{
    // The cast only reuses the lookup: fieldRef() changes nothing itself, and the result goes out
    // as const.
    return const_cast<BulkMessageState*>(this)->fieldRef(which);
}

bulk::TextValue& BulkMessageState::fieldRef(BulkField which)
{
    switch (which) {
    case BulkField::body:
        return m_body;
    case BulkField::subject:
        return m_subject;
    case BulkField::html:
        return m_html;
    case BulkField::campaignName:
        return m_campaignName;
    case BulkField::freqCap:
        // Left to the return after the switch, so that every path gives a reference.
        break;
    }
    return m_freqCap;
}

// While a request is out the timer is not yet armed again, so both halves of the cycle are tested.
bool BulkMessageState::polling() const { return m_pollInFlight || (m_pollTimer && m_pollTimer->isActive()); }

// ---- derived ----

std::optional<QString> BulkMessageState::warning() const
{
    // Comes first and does not wait for loading: 501 recipients against a limit of 500 give this
    // text, and canSend() refuses the same case.
    if (m_counts.unique > m_maxRecipients) {
        return tr2(QStringLiteral("c2.tooManyRecipients"))
            .replace(QLatin1String("{n}"), QString::number(m_counts.unique))
            .replace(QLatin1String("{max}"), QString::number(m_maxRecipients));
    }
    // Needs a finished count with contacts in it; an audience of zero contacts gives no warning
    // here, and send() has a message for it.
    if (!m_previewLoading && m_counts.total > 0 && m_counts.withAddress == 0)
        return tr2(isEmail() ? QStringLiteral("c2.noEmailRecipients") : QStringLiteral("c2.noMobileRecipients"));
    return std::nullopt;
}

QList<bulk::ChoiceEntry> BulkMessageState::senderChoices() const
{
    // SMS falls through to an empty list, as it has no sender account to choose.
    if (isEmail())
        return bulk::senderChoices(m_emailSenders, true);
    if (m_channel == QLatin1String("viber"))
        return bulk::senderChoices(m_viberSenders, false);
    return {};
}

std::optional<QString> BulkMessageState::senderValue() const
{
    std::optional<QString> chosen;
    if (isEmail() && m_emailAccountId)
        chosen = QString::number(*m_emailAccountId);
    else if (m_channel == QLatin1String("viber"))
        chosen = m_viberAccountId;
    if (!chosen)
        return std::nullopt;
    // The chosen id counts only if the loaded list offers it, so a drop-down is not told to select
    // an entry it lacks. Headings are skipped, and e-mail ids are compared as decimal text, the
    // form the entries carry.
    for (const bulk::ChoiceEntry& entry : senderChoices()) {
        if (!entry.heading && entry.value == *chosen)
            return chosen;
    }
    return std::nullopt;
}

QList<bulk::ChoiceEntry> BulkMessageState::campaignChoices() const
{
    // The empty value stands for no campaign and comes first; an existing campaign has its name as
    // value, since the name is what sendBody() sends.
    QList<bulk::ChoiceEntry> entries{{QString(), tr2(QStringLiteral("c2.campaignNone")), false}};
    for (const QJsonObject& campaign : m_campaigns) {
        const QString name = asString(campaign.value(QLatin1String("campaign_name")));
        entries.append({name, name, false});
    }
    entries.append({kNewCampaign, tr2(QStringLiteral("c2.campaignNew")), false});
    return entries;
}

QStringList BulkMessageState::placeholders() const
{
    QStringList names = {QStringLiteral("{first_name}"), QStringLiteral("{last_name}"), QStringLiteral("{full_name}"),
                         QStringLiteral("{company}")};
    if (isEmail())
        names.append(QStringLiteral("{email}"));
    return names;
}

int BulkMessageState::bodyLimit() const
{
    if (m_channel == QLatin1String("sms"))
        return kSmsLimit;
    if (m_channel == QLatin1String("viber"))
        return kViberLimit;
    // Zero means unlimited, the way clipToLimit() reads it.
    return 0;
}

QString BulkMessageState::smsNote() const
{
    if (m_channel != QLatin1String("sms"))
        return {};
    // The length is in UTF-16 units, as for the segments: 161 plain characters are noted with 2
    // segments, and a single emoji as 2 characters in 1 segment, marked UCS-2.
    QString note = i18n::trCount(QStringLiteral("bulk.chars"), m_body.text.size()) + QStringLiteral(" · ") +
                   i18n::trCount(QStringLiteral("bulk.segments"), bulk::segments(m_body.text));
    if (bulk::isUnicode(m_body.text))
        note += QStringLiteral(" (UCS-2)");
    return note;
}

bool BulkMessageState::canSend() const
{
    // Covers only phase and audience. A missing sender, subject or body leaves Send enabled, and
    // send() then says what is lacking.
    return m_phase == BulkPhase::compose && !m_previewLoading && m_counts.unique >= 1 &&
           m_counts.unique <= m_maxRecipients;
}

QString BulkMessageState::sendLabel() const
{
    QString label = i18n::tr(QStringLiteral("common.send"));
    if (m_counts.unique >= 1)
        label += QStringLiteral(" (") + QString::number(m_counts.unique) + QLatin1Char(')');
    return label;
}

bulk::SendOutcome BulkMessageState::outcome() const
{
    std::optional<bulk::JobProgress> job;
    // A job exists only for e-mail, and only once an answer has named one; otherwise the figures
    // come from the send answer itself. The channel cannot change after the send, so this test
    // stays true for the answer held.
    if (isEmail() && m_jobId)
        job = bulk::JobProgress{*m_jobId, m_jobStatus, m_jobSent, m_jobFailed, m_jobTotal};
    return bulk::sendOutcome(m_sendResult, job);
}

// ---- handlers ----

void BulkMessageState::chooseChannel(const QString& channel)
{
    // Locked outside the form, because sending and result still read the channel of the message
    // that was sent. Choosing the same channel again does not reload anything.
    if (m_phase != BulkPhase::compose || !isChannel(channel) || channel == m_channel)
        return;
    m_channel = channel;
    // Account ids belong to one channel's list. They are cleared before loadForChannel(), which
    // may set one again when there is a single account.
    m_emailAccountId.reset();
    m_viberAccountId.reset();
    Q_EMIT changed();
    spawn(loadForChannel());
    spawn(loadPreview());
}

void BulkMessageState::setFieldText(BulkField which, const QString& text, int selectionStart, int selectionEnd)
{
    fieldRef(which) = {text, selectionStart, selectionEnd};
    Q_EMIT changed();
}

void BulkMessageState::setFieldSelection(BulkField which, int selectionStart, int selectionEnd)
{
    // Emits nothing: the caret changes no shown value, and wrapHtml() and insertPlaceholder() read
    // it when they need it.
    bulk::TextValue& value = fieldRef(which);
    value.selectionStart = selectionStart;
    value.selectionEnd = selectionEnd;
}

void BulkMessageState::chooseSender(const QString& value)
{
    // A group heading can arrive as a value too; its prefix tells it from an account id.
    if (value.isEmpty() || value.startsWith(bulk::kSenderGroupPrefix))
        return;
    if (isEmail()) {
        m_emailAccountId = parseIntText(value);
    } else if (m_channel == QLatin1String("viber")) {
        // Kept as text, unlike the e-mail id, and sent as text by sendBody().
        m_viberAccountId = value;
    } else {
        return;
    }
    Q_EMIT changed();
}

void BulkMessageState::setUseTemplate(bool on)
{
    if (on == m_useTemplate)
        return;
    m_useTemplate = on;
    Q_EMIT changed();
}

void BulkMessageState::chooseTemplate(const QString& value)
{
    if (value.isEmpty() || value.startsWith(bulk::kTemplateGroupPrefix))
        return;
    // The entry values are ids as text, so the ids are compared in that form. An id no longer in
    // the list, as after a channel change, changes nothing.
    for (const QJsonObject& tpl : m_templates) {
        if (asString(tpl.value(QLatin1String("id"))) == value) {
            m_templateChoice = value;
            applyTemplate(tpl);
            Q_EMIT changed();
            return;
        }
    }
}

void BulkMessageState::applyTemplate(const QJsonObject& tpl)
{
    // A whole new text: the caret is not kept.
    const bulk::TemplateFill fill = bulk::templateFill(tpl, m_channel, m_htmlMode);
    // Braces with the text alone leave the selection at -1, so a placeholder inserted next goes to
    // the end of the new text. An empty but present text does overwrite; only nullopt leaves the
    // field alone.
    if (fill.subject)
        m_subject = {*fill.subject};
    if (fill.body)
        m_body = {*fill.body};
    if (fill.html)
        m_html = {*fill.html};
}

void BulkMessageState::setHtmlMode(bool on)
{
    // A field that already holds text is never overwritten: the two may differ afterwards.
    if (on && m_html.text.trimmed().isEmpty() && !m_body.text.trimmed().isEmpty())
        m_html = {bulk::textToHtml(m_body.text)};
    // Switching to HTML turns "Hi" into "<p>Hi</p>". Switching back finds "Hi" still in the plain
    // field and keeps it, even if the HTML was edited in between.
    if (!on && m_body.text.trimmed().isEmpty() && !m_html.text.trimmed().isEmpty())
        m_body = {bulk::stripHtml(m_html.text)};
    m_htmlMode = on;
    Q_EMIT changed();
}

void BulkMessageState::wrapHtml(const QString& open, const QString& close)
{
    // A formatting button always ends in HTML mode.
    if (!m_htmlMode) {
        if (m_html.text.trimmed().isEmpty() && !m_body.text.trimmed().isEmpty())
            m_html = {bulk::textToHtml(m_body.text)};
        m_htmlMode = true;
    }
    // A text converted just above has no selection, so the tags land at its end: "Hi" with "<b>"
    // and "</b>" becomes "<p>Hi</p><b></b>" with the caret at 12, between them.
    m_html = bulk::wrapSelection(m_html, open, close);
    Q_EMIT changed();
}

void BulkMessageState::insertPlaceholder(const QString& placeholder)
{
    // The HTML field is the target only for e-mail: m_htmlMode is not reset by a channel change
    // and must not steer SMS or Viber.
    bulk::TextValue& target = isEmail() && m_htmlMode ? m_html : m_body;
    target = bulk::replaceSelection(target, placeholder);
    Q_EMIT changed();
}

void BulkMessageState::chooseCampaign(const QString& value)
{
    m_campaignChoice = value;
    // Picking a campaign copies its name; a new one starts blank for typing. sendBody() reads only
    // this name, the choice itself is not sent.
    m_campaignName = {value == kNewCampaign ? QString() : value};
    Q_EMIT changed();
}

void BulkMessageState::setExcludeReceived(bool on)
{
    m_excludeReceived = on;
    Q_EMIT changed();
}

void BulkMessageState::setExcludeScope(const QString& scope)
{
    // An empty choice goes back to the default scope, so the key is not sent blank.
    m_excludeScope = scope.isEmpty() ? QStringLiteral("same_channel") : scope;
    Q_EMIT changed();
}

// ---- loads ----

QCoro::Task<> BulkMessageState::loadForChannel()
{
    const LoadTicket ticket = m_channelLoads.begin();
    // Copied because m_channel may change during the waits below; path and target list must belong
    // to the channel this load began with.
    const QString channel = m_channel;
    // Emptied before the first wait, so that templates of the previous channel cannot be picked
    // for the new one while the answer is pending.
    m_templates.clear();
    m_templateChoice.clear();
    Q_EMIT changed();

    const bool email = channel == QLatin1String("email");
    // SMS skips this block, having no sender accounts, and goes straight to the templates.
    if (email || channel == QLatin1String("viber")) {
        try {
            const QString path = email ? QStringLiteral("/contacts/sendable-email-accounts")
                                       : QStringLiteral("/contacts/sendable-viber-accounts");
            QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
            const QJsonObject answer = co_await std::move(call);
            // Nothing is written once the ticket no longer holds, so a late answer cannot replace
            // what a newer load set.
            if (!ticket)
                co_return;
            const QList<QJsonObject> accounts = bulk::rowsOf(answer);
            // A single account is the only choice: it is taken without a click.
            if (email) {
                m_emailSenders = accounts;
                if (accounts.size() == 1)
                    m_emailAccountId = asInt(accounts.first().value(QLatin1String("id")));
            } else {
                m_viberSenders = accounts;
                if (accounts.size() == 1)
                    m_viberAccountId = asString(accounts.first().value(QLatin1String("id")));
            }
            Q_EMIT changed();
        } catch (const std::exception&) {
            // The list stays as it was; the templates are still asked for.
        }
        // Tested again because a failed request jumps to the handler past the test above, and
        // would otherwise go on to ask for templates nobody wants.
        if (!ticket)
            co_return;
    }

    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(templatesPath(channel));
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        // An answer whose "data" is not a list throws here, and the list stays empty from the
        // clearing above.
        m_templates = bulk::activeTemplates(answer);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // No templates then; the hint says so.
    }
}

QCoro::Task<> BulkMessageState::loadPreview()
{
    const LoadTicket ticket = m_previewLoads.begin();
    const bool email = isEmail();
    // Blocks canSend() and send() until the audience is known. Every path that ends a current load
    // has to clear it; an outdated one returns without doing so, as the flag then belongs to the
    // newer load.
    m_previewLoading = true;
    m_previewError.reset();
    Q_EMIT changed();

    // With a selection the rows are at hand, so the count is done at once and no request goes out.
    if (usesSelection()) {
        m_counts = bulk::countRecipients(m_selected, email);
        m_previewLoading = false;
        Q_EMIT changed();
        co_return;
    }

    try {
        // Gives for example "/contacts/bulk-sms-preview".
        const QString path = QStringLiteral("/contacts/bulk-") + m_channel + QStringLiteral("-preview");
        std::optional<QueryMap> query = previewQuery();
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path, std::move(query));
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        // Read before anything is assigned: if "data" has the wrong type, this throws and the
        // counts stay untouched.
        const QJsonObject data = records::optionalObject(answer.value(QLatin1String("data")), "data");
        m_counts = bulk::countsFromPreview(data, email);
        m_maxRecipients = bulk::maxRecipientsFromPreview(data);
        m_previewLoading = false;
        Q_EMIT changed();
    } catch (const ApiException& e) {
        if (!ticket)
            co_return;
        m_previewLoading = false;
        // The request's own error text is shown here; anything else that goes wrong, such as an
        // unreadable answer, gets the general text below.
        m_previewError = e.error();
        Q_EMIT changed();
    } catch (const std::exception&) {
        if (!ticket)
            co_return;
        m_previewLoading = false;
        m_previewError = tr2(QStringLiteral("c2.previewError"));
        Q_EMIT changed();
    }
}

QCoro::Task<> BulkMessageState::loadCampaigns()
{
    // Asked for once, from start(), so no newer load can compete and only deletion during the wait
    // has to be noticed.
    QPointer<BulkMessageState> self(this);
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(QStringLiteral("/contacts/campaigns"));
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;
        m_campaigns = bulk::rowsOf(answer);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // Without the list only "no campaign" and a new one are offered.
    }
}

// ---- sending ----

QString BulkMessageState::testedBody() const
{
    // In HTML mode the tags are removed first, so markup without any words counts as an empty
    // message in send(). For e-mail this is also the plain text part.
    return isEmail() && m_htmlMode ? bulk::stripHtml(m_html.text) : m_body.text.trimmed();
}

QString BulkMessageState::sendPath() const { return QStringLiteral("/contacts/send-bulk-") + m_channel; }

OrderedJsonObject BulkMessageState::sendBody() const
{
    // Keys go out in the order of insertion, so the campaign fields are appended last.
    OrderedJsonObject body;
    const QString message = m_body.text.trimmed();
    if (isEmail()) {
        // Without an account the key is sent as null instead of being left out; send() does not
        // get this far without one.
        body.insert(QStringLiteral("email_account_id"),
                    m_emailAccountId ? QJsonValue(*m_emailAccountId) : QJsonValue(QJsonValue::Null));
        body.insert(QStringLiteral("subject"), m_subject.text.trimmed());
        // Both parts are always sent: in plain mode the HTML one is made from the typed text, in
        // HTML mode the text one is made from the markup.
        body.insert(QStringLiteral("body_html"), m_htmlMode ? m_html.text.trimmed() : bulk::textToHtml(m_body.text));
        body.insert(QStringLiteral("body_text"), testedBody());
    } else {
        if (m_channel == QLatin1String("viber")) {
            // The account id as text, also when it looks like a number.
            body.insert(QStringLiteral("viber_account_id"),
                        m_viberAccountId ? QJsonValue(*m_viberAccountId) : QJsonValue(QJsonValue::Null));
        }
        body.insert(QStringLiteral("message"), message);
    }
    body.insert(QStringLiteral("filters"), m_filters);
    bulk::CampaignFields campaign;
    campaign.name = m_campaignName.text.trimmed();
    campaign.excludeReceived = m_excludeReceived;
    campaign.excludeScope = m_excludeScope;
    campaign.freqCapDays = m_freqCap.text.trimmed();
    bulk::appendCampaignFields(body, campaign);
    return body;
}

QCoro::Task<> BulkMessageState::send()
{
    // The button state alone is not relied on: the phase or the loading flag may have changed
    // since it was drawn.
    if (m_phase != BulkPhase::compose || m_previewLoading)
        co_return;
    if (m_counts.unique == 0) {
        Q_EMIT message(tr2(QStringLiteral("c2.noRecipientsChange")));
        co_return;
    }
    // Silent, because warning() already gives the user both numbers.
    if (m_counts.unique > m_maxRecipients)
        co_return;
    const bool email = isEmail();
    if (email) {
        if (!m_emailAccountId) {
            Q_EMIT message(tr2(QStringLiteral("c2.senderRequired")));
            co_return;
        }
        if (m_subject.text.trimmed().isEmpty()) {
            Q_EMIT message(tr2(QStringLiteral("c2.subjectRequired")));
            co_return;
        }
    }
    if (m_channel == QLatin1String("viber") && !m_viberAccountId) {
        Q_EMIT message(tr2(QStringLiteral("c2.senderRequired")));
        co_return;
    }
    if (testedBody().isEmpty()) {
        Q_EMIT message(tr2(QStringLiteral("c2.bodyRequired")));
        co_return;
    }

    // The form gives way to the sending view: Send cannot be pressed twice.
    m_phase = BulkPhase::sending;
    Q_EMIT changed();

    QPointer<BulkMessageState> self(this);
    try {
        const QString path = sendPath();
        OrderedJsonObject body = sendBody();
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(path, std::move(body));
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;
        const QJsonValue data = answer.value(QLatin1String("data"));
        // The result may sit under "data" or be the answer itself. A "data" that is present but no
        // object throws and ends in the unreadable case below.
        const QJsonObject result = isAbsent(data) ? answer : records::requireObject(data, "data");
        // Collected in a local first: a malformed list throws before any member has changed, and
        // the handler then sets the outcome on its own.
        QList<QJsonObject> failures;
        for (const QJsonValue& failure : records::optionalList(result.value(QLatin1String("failures")), "failures")) {
            if (failure.isObject())
                failures.append(failure.toObject());
        }
        m_phase = BulkPhase::result;
        m_sendResult = result;
        m_sendError.reset();
        m_sendMayHaveGone = false;
        m_failures = failures;
        const QJsonValue job = result.value(QLatin1String("job_id"));
        // The id is followed only for e-mail; the flag was taken before the wait.
        if (email && !isAbsent(job)) {
            m_jobId = asInt(job);
            m_jobTotal = asInt(result.value(QLatin1String("total_recipients")));
            // Stands in until the first poll answers, so that outcome() reports a job in progress
            // at once.
            m_jobStatus = QStringLiteral("pending");
            // Started before the signal below, so a listener that asks polling() already gets
            // true.
            startEmailPolling();
        }
        Q_EMIT changed();
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        // Failures use the result phase as well; m_sendError tells them apart and is what lets
        // editAgain() lead back.
        m_phase = BulkPhase::result;
        m_sendResult = {};
        // Only a refusal says that nothing went out. Without an answer (the connection broke,
        // no answer in time, one that is no answer of the server's) the messages may be on
        // their way.
        m_sendMayHaveGone = e.kind() != ApiFailure::refused;
        // The client's own warning for an unanswered create speaks of saving and the list; a
        // send has its own words for that, and its history to look in.
        if (e.changeUncertain())
            m_sendError = tr2(QStringLiteral("c2.sendMayHaveGone"));
        else
            m_sendError = m_sendMayHaveGone ? e.error() + QLatin1Char('\n') + tr2(QStringLiteral("c2.sendMayHaveGone")) : e.error();
        Q_EMIT changed();
    } catch (const std::exception& e) {
        // The server took the request but its answer cannot be read: the messages may be on
        // their way, so this must not look like a plain failure to retry.
        qWarning("orvo: bulk send answer unreadable: %s", e.what());
        if (!self)
            co_return;
        m_phase = BulkPhase::result;
        m_sendResult = {};
        m_sendMayHaveGone = true;
        m_sendError = tr2(QStringLiteral("c2.sendAnswerUnreadable"));
        Q_EMIT changed();
    }
}

QCoro::Task<> BulkMessageState::editAgain()
{
    // Only a failure leads back: after a send that went out, the form would invite a second one.
    if (m_phase != BulkPhase::result || !m_sendError || m_askingToEdit)
        co_return;
    if (m_sendMayHaveGone) {
        // Sent again, the messages may reach everyone twice: the user looks at the history first.
        if (!m_prompts.confirm)
            co_return;
        QPointer<BulkMessageState> self(this);
        // Keeps a second click from opening another question while this one waits.
        m_askingToEdit = true;
        QCoro::Task<bool> asking = m_prompts.confirm(i18n::tr(QStringLiteral("common.confirm")),
                                                     tr2(QStringLiteral("c2.editAfterUncertain")),
                                                     i18n::tr(QStringLiteral("common.edit")), ConfirmType::warning);
        const bool yes = co_await std::move(asking);
        if (!self)
            co_return;
        m_askingToEdit = false;
        // Phase and error are tested again, as both may have changed while the question was open.
        if (!yes || m_phase != BulkPhase::result || !m_sendError)
            co_return;
    }
    // The message fields and the audience are left alone, so the form comes back filled in; only
    // the traces of the failed send are cleared.
    m_phase = BulkPhase::compose;
    m_sendError.reset();
    m_sendMayHaveGone = false;
    m_sendResult = {};
    m_failures.clear();
    Q_EMIT changed();
}

// ---- e-mail job follow-up ----

void BulkMessageState::startEmailPolling()
{
    // Made on first use and reused; stopping it and zeroing the count below start a fresh series.
    if (!m_pollTimer) {
        m_pollTimer = m_clock->createTimer(QStringLiteral("bulk-job-poll"));
        m_pollTimer->onTimeout = [this] { pollFired(); };
    }
    m_pollTimer->stop();
    m_pollCount = 0;
    m_pollTimer->start(kPollIntervalMs);
}

void BulkMessageState::pollFired()
{
    ++m_pollCount;
    // The firing after the last allowed poll sends no request: it sets "timeout" and does not arm
    // the timer again, which ends the cycle. Failed polls count towards the limit too.
    if (m_pollCount > kMaxPolls) {
        m_jobStatus = QStringLiteral("timeout");
        Q_EMIT changed();
        return;
    }
    spawn(pollJob());
}

// The next poll is armed only once this one has answered: never two job requests at a time, and
// answers cannot arrive out of order.
QCoro::Task<> BulkMessageState::pollJob()
{
    QPointer<BulkMessageState> self(this);
    // Cleared after the wait on success and on failure alike, or polling() would stay true for
    // good.
    m_pollInFlight = true;
    bool ended = false;
    try {
        const QString path = QStringLiteral("/email-jobs/") + QString::number(m_jobId.value_or(0));
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;
        m_pollInFlight = false;
        // An answer that comes after the job was given up or had finished must not overwrite that
        // status.
        if (hasEnded(m_jobStatus))
            co_return;
        const QJsonObject data = records::optionalObject(answer.value(QLatin1String("data")), "data");
        m_jobStatus = asString(data.value(QLatin1String("status")));
        m_jobSent = asInt(data.value(QLatin1String("sent_count")));
        m_jobFailed = asInt(data.value(QLatin1String("failed_count")));
        // The total known so far is the fallback, so an answer without one does not reset the
        // figure.
        m_jobTotal = asInt(data.value(QLatin1String("total_recipients")), m_jobTotal);
        ended = bulk::finalJobStatuses().contains(m_jobStatus);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The next firing asks again.
        if (!self)
            co_return;
        m_pollInFlight = false;
    }
    // Tests self first, so that m_pollTimer is not read from a deleted object.
    if (!self || !m_pollTimer)
        co_return;
    // A finished job gets no further poll; its failed recipients are fetched instead. After an
    // error ended is still false, so the timer below is armed for another try.
    if (ended) {
        QCoro::Task<> loadJobFailuresTask = loadJobFailures();
        co_await std::move(loadJobFailuresTask);
        co_return;
    }
    m_pollTimer->start(kPollIntervalMs);
}

QCoro::Task<> BulkMessageState::loadJobFailures()
{
    // With no failures counted there is nothing to list, and the request is saved.
    if (m_jobFailed <= 0 || !m_jobId)
        co_return;
    QPointer<BulkMessageState> self(this);
    try {
        const QString path = QStringLiteral("/email-jobs/") + QString::number(*m_jobId) + QStringLiteral("/recipients");
        // Asks for at most 100 failed recipients, so with 250 failures the list is shorter than
        // the count shown.
        std::optional<QueryMap> query =
            QueryMap{{QStringLiteral("status"), QStringLiteral("failed")}, {QStringLiteral("limit"), QStringLiteral("100")}};
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path, std::move(query));
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;
        QList<QJsonObject> failures;
        for (const QJsonObject& recipient : bulk::rowsOf(answer))
            failures.append(bulk::failureFromJobRecipient(recipient));
        // Replaces the list as a whole, including failures that came with the send answer, and
        // only after every row was converted.
        m_failures = failures;
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The list stays as it was.
    }
}

}  // namespace orvo
