/*
 * Holds the list of pages and the domain record for the screen, and carries out the single reads
 * and the deletion. load() emits changed() when it starts and again once its outcome is stored, so
 * a listener reads the getters anew each time. The single reads hand back their outcome and leave
 * the held data alone, while deletePage() runs load() after a success. API failures come out as
 * text or as a missing domain, not as exceptions.
 */
#include "screens/website/website_pages_state.h"

#include "api/api_client.h"
#include "api/list_answer.h"
#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/website/website_api.h"
#include "screens/website/website_text.h"

#include <algorithm>

#define L QStringLiteral

namespace orvo {

WebsitePagesState::WebsitePagesState(QObject* parent) : QObject(parent) {}

QCoro::Task<> WebsitePagesState::load()
{
    // When a newer load() has begun, the check after the awaits drops these answers and leaves
    // m_loading alone, which the newer run clears.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // Both go out before either is awaited.
    QCoro::Task<QJsonObject> listCall = ApiClient::instance().get(website::pagesPath());
    QCoro::Task<QJsonObject> domainCall = ApiClient::instance().get(website::domainPath());
    std::optional<QString> failure;
    QList<QJsonObject> pages;
    QJsonObject domainAnswer;
    try {
        const QJsonObject answer = co_await std::move(listCall);
        pages = answerRows(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Awaited even when the list has failed; a failure here only empties the domain answer.
    try {
        domainAnswer = co_await std::move(domainCall);
    } catch (const ApiException&) {
        domainAnswer = {};
    }
    if (!ticket)
        co_return;
    // Data that is present but no object, such as a string, fails the whole load; absent data just
    // means no domain record.
    const QJsonValue domain = domainAnswer.value(L("data"));
    if (!failure && !isAbsent(domain) && !domain.isObject())
        failure = i18n::tr(L("common.error"));
    // After a failure the earlier pages and domain stay in place beside the error.
    if (failure) {
        m_error = failure;
    } else {
        m_pages = pages;
        m_domain = domain.isObject() ? std::optional(domain.toObject()) : std::nullopt;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<WebsiteRead> WebsitePagesState::readPage(qint64 id)
{
    WebsiteRead read;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(website::pagePath(id));
        const QJsonObject answer = co_await std::move(call);
        read.record = website::dataObject(answer);
    } catch (const ApiException& e) {
        read.error = e.error();
    }
    co_return read;
}

QCoro::Task<WebsiteRead> WebsitePagesState::readDomain()
{
    WebsiteRead read;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(website::domainPath());
        const QJsonObject answer = co_await std::move(call);
        const QJsonValue data = answer.value(L("data"));
        if (data.isObject())
            read.record = data.toObject();
        else if (!isAbsent(data))
            read.error = i18n::tr(L("common.error"));
    } catch (const ApiException& e) {
        read.error = e.error();
    }
    co_return read;
}

QCoro::Task<std::optional<QString>> WebsitePagesState::deletePage(qint64 id)
{
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(website::pagePath(id));
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    if (ticket) {
        // If this load fails, error() tells so; the deletion still counts as done.
        QCoro::Task<> reload = load();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

QString WebsitePagesState::domainLine(const std::optional<QJsonObject>& record)
{
    if (!record)
        return i18n::trW(L("wp.loading"));
    const QString domain = asString(record->value(L("domain_name")));
    const QString context = asString(record->value(L("context_name")));
    const QString place = !domain.isEmpty() ? domain : !context.isEmpty() ? L("/") + context : L("—");
    const bool active = asBool(record->value(L("is_active")));
    return place + L(" · ") + i18n::trW(active ? L("wp.published") : L("wp.draft"));
}

QString WebsitePagesState::cardDate(const QJsonObject& page)
{
    const QString updated = website::dayText(page.value(L("updated_at")));
    return updated.isEmpty() ? website::dayText(page.value(L("created_at"))) : updated;
}

int WebsitePagesState::columnsFor(int width)
{
    // Whole-number division, then the limits: 899 gives 2, 250 gives 0 and is raised to 1, 1800
    // gives 6 and is cut to 5.
    return std::clamp(width / 300, 1, 5);
}

}  // namespace orvo
