/*
 * Runs one assistant job from the click to its result. generate() creates the page if it has no
 * id, posts the job and arms the poll timer; pollOnce() then asks for the status and either arms
 * the timer again or ends the run through finish(). A deadline timer limits the wait. Code
 * resuming after an await checks a ticket of m_guard, which editorClosed() invalidates, before it
 * touches the object.
 */
#include "screens/website/page_ai_generation.h"

#include "api/api_client.h"
#include "i18n/counts.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "utils/clock.h"
#include "utils/flow_guard.h"
#include "utils/ordered_json.h"
#include "utils/spawn.h"

#include <QUrl>

#include <cmath>

#define L QStringLiteral

namespace orvo {

namespace {

QString pagePath(qint64 id)
{
    return L("/website/pages/") + QString::number(id);
}

// A call's answer, or the text of its failure.
struct Answered {
    QJsonObject answer;
    std::optional<QString> failure;
};

// Turns an ApiException into a value, so callers can check their ticket first and deal with the
// failure afterwards. Other exceptions pass through.
[[nodiscard]] QCoro::Task<Answered> answered(QCoro::Task<QJsonObject> call)
{
    Answered out;
    try {
        out.answer = co_await std::move(call);
    } catch (const ApiException& e) {
        out.failure = e.error();
    }
    co_return out;
}

}  // namespace

PageAiResult PageAiResult::read(const QJsonObject& data)
{
    PageAiResult result{asString(data.value(L("html"))), asString(data.value(L("css"))),
                        asString(data.value(L("js"))), std::nullopt};
    const QJsonValue style = data.value(L("global_style"));
    if (style.isObject()) {
        const QJsonObject o = style.toObject();
        result.globalStyle = PageAiGlobalStyle{asString(o.value(L("fonts_import"))), asString(o.value(L("variables"))),
                                               asString(o.value(L("css_code")))};
    }
    return result;
}

PageAiGeneration::PageAiGeneration(PageAiGenerationOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    realtime::Clock& clock = m_options.clock ? *m_options.clock : realtime::systemClock();
    m_pollTimer = clock.createTimer(kPollTimer);
    m_pollTimer->onTimeout = [this] { spawn(pollOnce()); };
    m_deadlineTimer = clock.createTimer(kDeadlineTimer);
    m_deadlineTimer->onTimeout = [this] {
        m_expired = true;
        // Between two questions the run ends here; a question under way ends it with its answer.
        if (m_pollTimer->isActive()) {
            m_pollTimer->stop();
            finish(std::nullopt);
        }
    };
}

PageAiGeneration::~PageAiGeneration()
{
    // Both timeout handlers capture this, so the timers are stopped before the members go.
    m_pollTimer->stop();
    m_deadlineTimer->stop();
}

qint64 PageAiGeneration::elapsedSeconds(const QJsonValue& value)
{
    if (value.isDouble())
        return asInt(value);
    if (value.isString()) {
        // A text is tried as a whole number first, then as a real one cut toward zero. The
        // isfinite check keeps infinity and NaN from the integer cast, which is undefined for
        // them.
        if (const std::optional<qint64> whole = parseIntText(value.toString()))
            return *whole;
        if (const std::optional<double> real = parseDoubleText(value.toString()); real && std::isfinite(*real))
            return qint64(*real);
    }
    return 0;
}

void PageAiGeneration::start()
{
    if (!m_busy)
        spawn(generate());
}

void PageAiGeneration::editorClosed()
{
    // Order does not matter to a suspended request: the invalidated ticket makes it return when
    // its answer comes, and m_closed keeps finish() and generate() from emitting anything.
    m_closed = true;
    m_polling = false;
    m_pollTimer->stop();
    m_deadlineTimer->stop();
    m_guard.invalidate();
}

void PageAiGeneration::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void PageAiGeneration::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

void PageAiGeneration::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

void PageAiGeneration::finish(const std::optional<QString>& message)
{
    // Polling and timers stop even for a closed editor; the signals below are for an open one.
    m_polling = false;
    m_pollTimer->stop();
    m_deadlineTimer->stop();
    if (m_closed)
        return;
    // Running falls before busy, so the last state signal goes out when both flags are down and a
    // listener reading them can enable the button again.
    setRunning(false);
    setBusy(false);
    if (message)
        Q_EMIT failed(*message);
}

QCoro::Task<> PageAiGeneration::generate()
{
    if (m_busy || m_closed || !m_options.fields)
        co_return;
    const PageAiFields fields = m_options.fields();
    const QString instruction = fields.prompt.trimmed();
    const QString summary = fields.mediaSummary;
    // Either one is enough: chosen media without a prompt still starts a run.
    if (instruction.isEmpty() && summary.isEmpty()) {
        Q_EMIT failed(i18n::trW(L("wp.aiEmpty")));
        co_return;
    }
    // A page without an id is created once: while the editor's Save creates it, Generate waits.
    FlowTicket creation;
    if (!fields.pageId && m_options.flows) {
        creation = m_options.flows->begin(m_options.createKey);
        if (!creation)
            co_return;
    }
    // Disabled from the click on, before any request: a second click cannot make a second page.
    setBusy(true);
    const LoadTicket ticket = m_guard.current();
    const QString aiError = i18n::trW(L("wp.aiError"));

    qint64 pageId = fields.pageId.value_or(0);
    if (!fields.pageId) {
        QString title = fields.title;
        QString slug = fields.slug;
        if (title.trimmed().isEmpty())
            title = kUntitled;
        if (slug.trimmed().isEmpty())
            slug = m_options.slugify ? m_options.slugify(title) : QString();
        // Sent when at least one of the two was filled in, with both values, so the editor shows
        // what the page is created with.
        if (title != fields.title || slug != fields.slug)
            Q_EMIT titleFilled(title, slug);
        OrderedJsonObject body;
        body.insert(L("title"), title.trimmed())
            .insert(L("slug"), slug.trimmed())
            .insert(L("html_code"), fields.html)
            .insert(L("css_code"), fields.css)
            .insert(L("js_code"), fields.js)
            .insert(L("is_published"), false);
        QCoro::Task<Answered> creating = answered(ApiClient::instance().post(L("/website/pages"), body));
        const Answered created = co_await std::move(creating);
        if (!ticket)
            co_return;
        // An answer without an id above 0 counts as a failure and gets the general error text.
        pageId = asInt(created.answer.value(L("id")));
        if (created.failure || pageId <= 0) {
            finish(created.failure ? created.failure : aiError);
            co_return;
        }
        // Not reset by a later failure or run, so the editor can still report the new page when it
        // closes.
        m_createdPage = true;
        Q_EMIT pageCreated(pageId);
        // Ended after pageCreated has given the editor the id, so whoever takes the key next finds
        // the page existing.
        creation.end();
    }

    // There is no await between this signal and the second reading of the fields, so a directly
    // connected listener that copies the code here copies what the job is sent.
    setRunning(true);
    setStatus(i18n::trW(L("wp.assistantWorking")));
    // The code as it stands now: the page's creation may have taken a while.
    const PageAiFields now = m_options.fields();
    OrderedJsonObject code;
    code.insert(L("html"), now.html).insert(L("css"), now.css).insert(L("js"), now.js);
    OrderedJsonObject body;
    // The HTML alone picks the mode: blank HTML with some CSS still means "generate".
    body.insert(L("user_prompt"), instruction)
        .insert(L("media_summary"), summary)
        .insert(L("mode"), now.html.trimmed().isEmpty() ? L("generate") : L("modify"))
        .insert(L("current_code"), code);
    const QString path = pagePath(pageId) + L("/ai-generate");
    QCoro::Task<Answered> starting = answered(ApiClient::instance().post(path, body));
    const Answered started = co_await std::move(starting);
    if (!ticket)
        co_return;
    const QString jobId = asString(started.answer.value(L("job_id")));
    if (started.failure || jobId.isEmpty()) {
        finish(started.failure ? started.failure : aiError);
        co_return;
    }
    m_pageId = pageId;
    m_jobId = jobId;
    // Cleared for each job, since an earlier run may have ended by its deadline.
    m_expired = false;
    m_polling = true;
    m_deadlineTimer->start(kDeadlineMs);
    armPoll();
}

void PageAiGeneration::armPoll()
{
    m_pollTimer->start(kPollMs);
}

QCoro::Task<> PageAiGeneration::pollOnce()
{
    if (!m_polling || m_closed)
        co_return;
    const LoadTicket ticket = m_guard.current();
    // Encoded so that a slash or question mark in the job id stays within one path segment.
    const QString path = pagePath(m_pageId) + L("/ai-generate/") + QString::fromUtf8(QUrl::toPercentEncoding(m_jobId));
    QCoro::Task<Answered> asking = answered(ApiClient::instance().get(path));
    const Answered asked = co_await std::move(asking);
    if (!ticket || !m_polling)
        co_return;
    if (asked.failure) {
        finish(asked.failure);
        co_return;
    }
    const QJsonObject& answer = asked.answer;
    const QString status = asString(answer.value(L("status")));
    if (status == QLatin1String("done")) {
        const QJsonValue data = answer.value(L("data"));
        if (!data.isObject()) {
            finish(i18n::trW(L("wp.aiError")));
            co_return;
        }
        // The deadline ends before the result is handed over: the user may leave the alert awaited
        // below open for as long as they like, and busy stays set meanwhile.
        m_polling = false;
        m_deadlineTimer->stop();
        Q_EMIT resultReady(PageAiResult::read(data.toObject()));
        if (m_resultShown && !m_closed) {
            QCoro::Task<> shown = m_resultShown();
            co_await std::move(shown);
            if (!ticket)
                co_return;
        }
        finish(std::nullopt);
        co_return;
    }
    if (status == QLatin1String("error")) {
        const QJsonValue error = answer.value(L("error"));
        finish(isAbsent(error) ? i18n::trW(L("wp.aiError")) : asString(error));
        co_return;
    }
    // Checked after "done" and "error", so an answer that arrives past the deadline with a result
    // is still used.
    if (m_expired) {
        finish(std::nullopt);
        co_return;
    }
    setStatus(i18n::trW(L("wp.assistantWorking")) + L(" (") + i18n::fmtSeconds(elapsedSeconds(answer.value(L("elapsed_seconds"))))
              + L(")"));
    // Armed after an answer, so two questions never overlap. With 2000 ms between them, a 600000
    // ms run asks about 300 times at most.
    armPoll();
}

}  // namespace orvo
