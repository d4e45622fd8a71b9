#pragma once

// What the media library's picture pages share: a fresh stand-in library, the library page or the
// categories page at a size, loaded, with a step run on it before the picture.

#include "screens.h"

#include "dev_server.h"

#include "screens/website/media_categories_screen.h"
#include "screens/website/media_categories_state.h"
#include "screens/website/media_screen.h"
#include "screens/website/media_state.h"
#include "widgets/list/entity_list_state.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace media_pages {

inline constexpr QSize kNarrow(360, 820);

// Opens a dialog whose answer the picture does not need.
inline QCoro::Task<> shown(QCoro::Task<bool> dialog)
{
    co_await std::move(dialog);
}

inline bool signInFresh()
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("media-reset"));
    return true;
}

inline bool shootMedia(const QString& dir, const QString& file, QSize size, std::optional<QString> type,
                       const std::function<void(orvo::MediaScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new orvo::MediaScreen(std::move(type));
    auto host = screens::hostScreen(page, size);
    orvo::MediaState* state = page->state();
    return screens::shootPage(
        host.get(), dir, file, size,
        [state] { return state->list()->rows().isEmpty() || state->categories().isEmpty(); },
        [page, prepare] {
            if (prepare)
                prepare(page);
        });
}

inline bool shootCategories(const QString& dir, const QString& file, QSize size,
                            const std::function<void(orvo::MediaCategoriesScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new orvo::MediaCategoriesScreen;
    auto host = screens::hostScreen(page, size);
    orvo::MediaCategoriesState* state = page->state();
    return screens::shootPage(
        host.get(), dir, file, size, [state] { return state->loading(); },
        [page, prepare] {
            if (prepare)
                prepare(page);
        });
}

}  // namespace media_pages
