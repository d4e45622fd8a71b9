// The media library over the stand-in's files: all files as tiles with the counters (wide and
// narrow), the images page as a list, the full-screen viewer of a picture, and the categories page
// wide (four columns) and narrow with its form.

#include "media_pages.h"

#include "screens/website/media_category_form.h"
#include "screens/website/media_image_viewer.h"
#include "utils/spawn.h"

#include <QJsonObject>

using namespace orvo;
using namespace media_pages;

ORVO_SCREEN_PAGE("media", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, std::nullopt);
});

ORVO_SCREEN_PAGE("media-narrow", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, kNarrow, std::nullopt);
});

ORVO_SCREEN_PAGE("media-images-list", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, QStringLiteral("image"),
                      [](MediaScreen* page) { page->state()->setGrid(false); });
});

ORVO_SCREEN_PAGE("media-images-list-narrow", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, kNarrow, QStringLiteral("image"),
                      [](MediaScreen* page) { page->state()->setGrid(false); });
});

ORVO_SCREEN_PAGE("media-viewer", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, QStringLiteral("image"), [](MediaScreen* page) {
        spawn(openFullscreenImage(page, page->state()->list()->rows().value(0).value(QStringLiteral("file_url")).toString()));
        screens::settle(600);
    });
});

ORVO_SCREEN_PAGE("media-categories", [](const QString& dir, const QString& file) {
    return shootCategories(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("media-categories-narrow", [](const QString& dir, const QString& file) {
    return shootCategories(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("media-categories-form-narrow", [](const QString& dir, const QString& file) {
    return shootCategories(dir, file, kNarrow, [](MediaCategoriesScreen* page) {
        spawn(page->openForm(page->state()->categories().value(0)));
        screens::settle(400);
    });
});
