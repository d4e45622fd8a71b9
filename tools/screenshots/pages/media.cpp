// The media library over the stand-in's files: all files as tiles with the counters (wide and
// narrow), the images page as a list, the detail dialog and the full-screen viewer of a picture,
// the upload dialog after a batch with one refused file, the AI image dialog with a style chosen,
// and the categories page wide (four columns) and narrow with its form.

#include "screens.h"

#include "dev_server.h"

#include "screens/website/media_ai_dialog.h"
#include "screens/website/media_categories_screen.h"
#include "screens/website/media_categories_state.h"
#include "screens/website/media_category_form.h"
#include "screens/website/media_detail_dialog.h"
#include "screens/website/media_image_viewer.h"
#include "screens/website/media_screen.h"
#include "screens/website/media_state.h"
#include "screens/website/media_upload_dialog.h"
#include "screens/website/media_upload_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 820);

bool signInFresh()
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("media-reset"));
    return true;
}

bool shootMedia(const QString& dir, const QString& file, QSize size, std::optional<QString> type,
                const std::function<void(MediaScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new MediaScreen(std::move(type));
    auto host = screens::hostScreen(page, size);
    MediaState* state = page->state();
    return screens::shootPage(
        host.get(), dir, file, size,
        [state] { return state->list()->rows().isEmpty() || state->categories().isEmpty(); },
        [page, prepare] {
            if (prepare)
                prepare(page);
        });
}

bool shootCategories(const QString& dir, const QString& file, QSize size,
                     const std::function<void(MediaCategoriesScreen*)>& prepare = {})
{
    if (!signInFresh())
        return false;
    auto* page = new MediaCategoriesScreen;
    auto host = screens::hostScreen(page, size);
    MediaCategoriesState* state = page->state();
    return screens::shootPage(
        host.get(), dir, file, size, [state] { return state->loading(); },
        [page, prepare] {
            if (prepare)
                prepare(page);
        });
}

// Three files to upload, one of which the stand-in refuses; kept for the run.
QStringList uploadFiles()
{
    static QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"spring-banner.png", "refused.txt", "price-list.pdf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("file " + QByteArray(name));
        paths.append(path);
    }
    return paths;
}

}  // namespace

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

ORVO_SCREEN_PAGE("media-detail-dialog", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, std::nullopt, [](MediaScreen* page) {
        spawn(page->preview(page->state()->list()->rows().value(0)));
        screens::settle(600);
    });
});

ORVO_SCREEN_PAGE("media-detail-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, kNarrow, QStringLiteral("document"), [](MediaScreen* page) {
        spawn(page->preview(page->state()->list()->rows().value(0)));
        screens::settle(600);
    });
});

ORVO_SCREEN_PAGE("media-viewer", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, QStringLiteral("image"), [](MediaScreen* page) {
        spawn(openFullscreenImage(page, page->state()->list()->rows().value(0).value(QStringLiteral("file_url")).toString()));
        screens::settle(600);
    });
});

ORVO_SCREEN_PAGE("media-upload-dialog", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, std::nullopt, [](MediaScreen* page) {
        spawn(showUploadDialog(page, uploadFiles(), page->state()->categories(), 2));
        screens::settle(300);
        if (ModalLayer* layer = ModalLayer::topmost(page->window())) {
            if (auto* dialog = layer->findChild<MediaUploadDialog*>())
                spawn(dialog->startUpload());
        }
        screens::settle(1500);
    });
});

ORVO_SCREEN_PAGE("media-upload-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, kNarrow, std::nullopt, [](MediaScreen* page) {
        spawn(showUploadDialog(page, uploadFiles(), page->state()->categories(), std::nullopt));
        screens::settle(400);
    });
});

ORVO_SCREEN_PAGE("media-ai-dialog", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, QStringLiteral("image"), [](MediaScreen* page) {
        spawn(showAiImageDialog(page));
        screens::settle(300);
        if (ModalLayer* layer = ModalLayer::topmost(page->window())) {
            if (auto* dialog = layer->findChild<MediaAiImageDialog*>())
                dialog->state()->chooseStyle(QStringLiteral("elegant"));
        }
        screens::settle(300);
    });
});

ORVO_SCREEN_PAGE("media-ai-dialog-narrow", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, kNarrow, QStringLiteral("image"), [](MediaScreen* page) {
        spawn(showAiImageDialog(page));
        screens::settle(400);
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
