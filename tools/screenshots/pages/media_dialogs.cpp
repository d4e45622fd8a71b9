// The media library's dialogs over the stand-in's files: the detail of a picture and of a
// document, the upload dialog after a batch with one refused file and before one, and the AI image
// dialog with a style chosen and without.

#include "media_pages.h"

#include "screens/website/media_ai_dialog.h"
#include "screens/website/media_detail_dialog.h"
#include "screens/website/media_upload_dialog.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace orvo;
using namespace media_pages;

namespace {

// Three files to upload, one of which the stand-in refuses; kept for the run. Each of its own
// size, as the double-press check tells one file's upload from another's by its size.
QStringList uploadFiles()
{
    static QTemporaryDir dir;
    QStringList paths;
    qsizetype padding = 0;
    for (const char* name : {"spring-banner.png", "refused.txt", "price-list.pdf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("file " + QByteArray(name) + QByteArray(padding, ' '));
        padding += 100;
        paths.append(path);
    }
    return paths;
}

}  // namespace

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

ORVO_SCREEN_PAGE("media-upload-dialog", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, std::nullopt, [](MediaScreen* page) {
        spawn(shown(showUploadDialog(page, uploadFiles(), page->state()->categories(), 2)));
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
        spawn(shown(showUploadDialog(page, uploadFiles(), page->state()->categories(), std::nullopt)));
        screens::settle(400);
    });
});

ORVO_SCREEN_PAGE("media-ai-dialog", [](const QString& dir, const QString& file) {
    return shootMedia(dir, file, screens::kWindowSize, QStringLiteral("image"), [](MediaScreen* page) {
        spawn(shown(showAiImageDialog(page)));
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
        spawn(shown(showAiImageDialog(page)));
        screens::settle(400);
    });
});
