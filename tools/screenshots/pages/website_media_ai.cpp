// The page editor's media picker over the stand-in's library: a category of pictures open with
// files chosen and an instruction written, wide and narrow, and a category of documents.

#include "screens.h"

#include "dev_server.h"

#include "screens/website/media_library_modal.h"
#include "screens/website/media_library_modal_state.h"
#include "screens/website/page_media.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/card_grid.h"

#include <QPlainTextEdit>

using namespace orvo;

namespace {

constexpr QSize kNarrow(360, 820);

// The editor's choice, kept for the run (the picker changes it in place).
PageMedia& editorMedia()
{
    static PageMedia media;
    return media;
}

QCoro::Task<> openPicker(QWidget* page)
{
    editorMedia() = PageMedia();
    return showMediaLibraryModal(page, &editorMedia(), [] {});
}

// Opens `type` in the tree, shows `category`, chooses the first `chosen` files and writes `prompt`.
std::function<void(ModalLayer*)> showCategory(QString type, qint64 category, int chosen, QString prompt)
{
    return [type, category, chosen, prompt](ModalLayer* layer) {
        auto* modal = layer->findChild<MediaLibraryModal*>();
        if (!modal)
            return;
        MediaLibraryModalState* state = modal->state();
        state->toggleOpen(type);
        orvo::test::runTask(state->loadFiles(type, category), 3000);
        for (int i = 0; i < chosen && i < state->files().size(); ++i)
            state->toggleFile(state->files().at(i));
        modal->promptField()->setPlainText(prompt);
        // The user has just written the instruction.
        screens::focusForPicture(modal->promptField());
        screens::settle(500);
    };
}

bool shootPicker(const QString& dir, const QString& file, QSize size, const std::function<void(ModalLayer*)>& adjust)
{
    if (!screens::signIn())
        return false;
    screens::server()->control(QStringLiteral("media-reset"));
    return screens::shootDialog(dir, file, size, openPicker, adjust);
}

}  // namespace

ORVO_SCREEN_PAGE("website-media-picker", [](const QString& dir, const QString& file) {
    return shootPicker(dir, file, screens::kWindowSize,
                       showCategory(QStringLiteral("image"), 1, 3, QStringLiteral("Use these as the product gallery")));
});

ORVO_SCREEN_PAGE("website-media-picker-narrow", [](const QString& dir, const QString& file) {
    return shootPicker(dir, file, kNarrow,
                       showCategory(QStringLiteral("image"), 2, 2, QStringLiteral("The first one is the hero picture")));
});

ORVO_SCREEN_PAGE("website-media-picker-documents", [](const QString& dir, const QString& file) {
    return shootPicker(dir, file, {900, 700}, showCategory(QStringLiteral("document"), 3, 1, QString()));
});

ORVO_SCREEN_PAGE("website-media-picker-start-narrow", [](const QString& dir, const QString& file) {
    return shootPicker(dir, file, kNarrow, {});
});
