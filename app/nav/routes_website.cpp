/*
 * Registers the website pages, the media library with its filtered views, and the media
 * categories.
 */
#include "nav/page_table.h"
#include "nav/routes.h"
#include "screens/website/media_categories_screen.h"
#include "screens/website/media_screen.h"
#include "screens/website/website_pages_screen.h"

namespace orvo::routes {

void registerWebsite()
{
    registerPage(QStringLiteral("website-pages"), screenOf<WebsitePagesScreen>());
    // An empty optional stands for no media type; the identity media-all keeps this view apart
    // from the typed ones.
    registerPage(QStringLiteral("media"), screenOf<MediaScreen>(std::optional<QString>()), QStringLiteral("media-all"));
    const QList<std::pair<const char*, const char*>> types = {
        {"media-images", "image"}, {"media-videos", "video"}, {"media-documents", "document"}, {"media-others", "other"}};
    for (const auto& [key, type] : types) {
        const QString mediaType = QString::fromLatin1(type);
        // Keys are plural and types singular: media-images opens the screen with "image" under the
        // identity media-image.
        registerPage(QString::fromLatin1(key), screenOf<MediaScreen>(std::optional<QString>(mediaType)),
                     QStringLiteral("media-") + mediaType);
    }
    registerPage(QStringLiteral("media-categories"), screenOf<MediaCategoriesScreen>());
}

}  // namespace orvo::routes
