/*
 * Keeps the category list in step with the server and turns a category record into form values and
 * back into a request body. A load clears the old error, announces the busy state, then stores
 * either the list or the error text and announces again. A deletion hands its own failure back to
 * the caller and, after a success, runs that same load.
 */
#include "screens/website/media_categories_state.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "screens/website/media_records.h"

#define L QStringLiteral

namespace orvo {

MediaCategoryForm MediaCategoryForm::read(const std::optional<QJsonObject>& category)
{
    MediaCategoryForm form;
    if (!category)
        return form;
    form.name = media::categoryName(*category);
    form.description = asString(category->value(L("description")));
    const QString color = asString(category->value(L("color")));
    // A category stored without a colour opens in the default one, so the form does not start with
    // an empty colour.
    form.color = color.isEmpty() ? kDefaultColor : color;
    return form;
}

std::optional<QJsonObject> MediaCategoryForm::body() const
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    return QJsonObject{{L("name"), name.trimmed()}, {L("description"), description.trimmed()}, {L("color"), color}};
}

const QStringList& mediaCategoryPalette()
{
    static const QStringList palette{L("#6B7280"), L("#3B82F6"), L("#22C55E"), L("#F59E0B"),
                                     L("#EF4444"), L("#8B5CF6"), L("#EC4899"), L("#06B6D4")};
    return palette;
}

MediaCategoriesState::MediaCategoriesState(QObject* parent) : QObject(parent) {}

QString MediaCategoriesState::categoryPath(qint64 id)
{
    return L("/media/categories/") + QString::number(id);
}

QCoro::Task<> MediaCategoriesState::load()
{
    // The ticket is taken before the await. If a newer load starts meanwhile, this one returns
    // without touching list, error or busy flag, which then belong to the newer one.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(L("/media/categories"));
        const QJsonObject envelope = co_await std::move(call);
        if (!ticket)
            co_return;
        m_categories = media::objectsOf(envelope.value(L("data")));
    } catch (const ApiException& e) {
        if (!ticket)
            co_return;
        // The previous list stays in place, so an error and older categories can exist together.
        m_error = e.error();
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> MediaCategoriesState::deleteCategory(qint64 id)
{
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().del(categoryPath(id));
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    // A failure of this reload lands in m_error, not in the result: the deletion itself succeeded.
    if (ticket) {
        QCoro::Task<> reload = load();
        co_await std::move(reload);
    }
    co_return std::nullopt;
}

}  // namespace orvo
