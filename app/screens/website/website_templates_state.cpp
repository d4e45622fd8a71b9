/*
 * Loads the template catalogue and one template's detail, and runs the import, as coroutines that
 * report through signals. A run takes a ticket from a LoadGuard and checks it after awaiting; when
 * the ticket no longer holds, the run ends without changing state or emitting. Failures are caught
 * and kept as text until the flags are settled and changed() has gone out, and only then told
 * through message(), so a listener already finds the final state.
 */
#include "screens/website/website_templates_state.h"

#include "api/call_failure.h"
#include "models/json_type_error.h"
#include "screens/website/website_templates_api.h"
#include "screens/website/website_templates_records.h"

#include <QJsonValue>

#include <exception>

#define L QStringLiteral

namespace orvo {

TemplatesBrowserState::TemplatesBrowserState(QObject* parent)
    : QObject(parent), m_selected(website_templates::kAllCategories)
{
}

QList<QJsonObject> TemplatesBrowserState::visible() const
{
    return website_templates::visibleTemplates(m_templates, m_selected);
}

void TemplatesBrowserState::select(const QString& key)
{
    if (key == m_selected)
        return;
    m_selected = key;
    Q_EMIT selectionChanged();
}

QCoro::Task<> TemplatesBrowserState::load()
{
    const LoadTicket ticket = m_guard.begin();
    // Both requests are on their way before either is awaited.
    QCoro::Task<QJsonObject> categoriesCall = website_templates::fetchCategories();
    QCoro::Task<QJsonObject> templatesCall = website_templates::fetchTemplates();
    QJsonObject categoriesAnswer;
    QJsonObject templatesAnswer;
    std::optional<QString> failure;
    try {
        categoriesAnswer = co_await std::move(categoriesCall);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // The templates are awaited even when the categories have failed. Of two failures only the
    // first is told.
    try {
        templatesAnswer = co_await std::move(templatesCall);
    } catch (...) {
        if (!failure)
            failure = failureText(std::current_exception());
    }
    // Between the first await and this check no member is touched: the answers and the failure
    // wait in locals.
    if (!ticket)
        co_return;
    if (!failure) {
        try {
            m_categories = website_templates::dataObjects(categoriesAnswer);
            // If this read throws, the new categories are already in place while m_templates keeps
            // its former list.
            m_templates = website_templates::dataObjects(templatesAnswer);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
    }
    m_loading = false;
    Q_EMIT changed();
    if (failure)
        Q_EMIT message(*failure);
}

TemplatePreviewState::TemplatePreviewState(QString categoryKey, QString templateKey, QObject* parent)
    : QObject(parent), m_categoryKey(std::move(categoryKey)), m_templateKey(std::move(templateKey))
{
}

void TemplatePreviewState::selectPage(const QString& slug)
{
    if (m_selectedSlug == slug)
        return;
    m_selectedSlug = slug;
    Q_EMIT selectionChanged();
}

QCoro::Task<> TemplatePreviewState::load()
{
    const LoadTicket ticket = m_guard.begin();
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = website_templates::fetchDetail(m_categoryKey, m_templateKey);
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        const QJsonValue data = answer.value(L("data"));
        if (!data.isObject())
            throw JsonTypeError("The server's answer holds no template");
        const QJsonObject detail = data.toObject();
        // dataObjects() takes its list from an envelope's "data", so the pages are wrapped in one
        // and read by the same rules as the catalogue.
        QJsonObject pagesEnvelope;
        pagesEnvelope.insert(L("data"), detail.value(L("pages")));
        QList<QJsonObject> pages = website_templates::dataObjects(pagesEnvelope);
        // The page list was read into a local first: had that thrown, the former detail, pages and
        // slug would all have stayed.
        m_detail = detail;
        m_pages = std::move(pages);
        m_selectedSlug = website_templates::firstSlug(m_pages);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // Needed besides the check inside the try block, because a call that throws skips that one and
    // arrives here.
    if (!ticket)
        co_return;
    m_loading = false;
    Q_EMIT changed();
    if (failure)
        Q_EMIT message(*failure);
}

QCoro::Task<bool> TemplatePreviewState::runImport(bool clearExisting)
{
    // A second call while an import runs answers false at once, with no message and no second
    // request.
    if (m_importing)
        co_return false;
    // The import has a guard of its own, so that a load() started meanwhile does not make this
    // ticket stale.
    const LoadTicket ticket = m_importGuard.begin();
    m_importing = true;
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = website_templates::importTemplate(m_categoryKey, m_templateKey, clearExisting);
        co_await std::move(call);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!ticket)
        co_return false;
    if (!failure)
        co_return true;  // the screen closes now; the import stays marked as running until then
    m_importing = false;
    Q_EMIT changed();
    Q_EMIT message(*failure);
    co_return false;
}

}  // namespace orvo
