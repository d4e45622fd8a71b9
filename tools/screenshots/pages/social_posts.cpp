// The social posts page over the stand-in's data.

#include "screens.h"

#include "models/marketing.h"
#include "screens/social/marketing_screen.h"
#include "screens/social/posts_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>

#include <functional>
#include <memory>

using namespace orvo;

// ---- Social posts ("marketing-posts") ------------------------------------------------------------
// The list with its counts, wide (the table) and narrow (cards); the form editing a post with
// hashtags and a link; the choice of accounts to publish to; and the detail of a published post.

namespace {

constexpr QSize kPostsNarrow(380, 880);

// The posts page at `size`, loaded with its counts, with `prepare` run on it before the picture.
bool shootPosts(const QString& dir, const QString& file, QSize size, const std::function<void(MarketingScreen*)>& prepare = {})
{
    if (!screens::signIn())
        return false;
    auto page = std::make_unique<MarketingScreen>();
    page->resize(size);
    page->show();
    QApplication::setActiveWindow(page.get());
    for (int i = 0; i < 60 && (page->state()->list()->rows().isEmpty() || !page->state()->counts().draft); ++i)
        screens::settle(50);
    screens::settle(200);
    if (prepare) {
        prepare(page.get());
        screens::settle(700);
    }
    const bool ok = screens::save(page.get(), dir, file, size);
    while (ModalLayer* layer = ModalLayer::topmost(page.get()))
        layer->closeWithoutValue();
    screens::settle(100);
    return ok;
}

// The listed post with the id `id` (the first one when it is not listed).
MarketingPost postWithId(MarketingScreen* page, qint64 id)
{
    for (const QJsonObject& row : page->state()->list()->rows()) {
        if (row.value(QStringLiteral("id")).toInteger() == id)
            return MarketingPost::fromJson(row);
    }
    return MarketingPost::fromJson(page->state()->list()->rows().value(0));
}

// Post 1: a draft with hashtags, a link and a schedule. Post 13: published, with figures,
// content and hashtags.
constexpr qint64 kLinkedPost = 1;
constexpr qint64 kPublishedPost = 13;

void publishDialog(MarketingScreen* page)
{
    spawn(page->publish(postWithId(page, kLinkedPost)));
    screens::settle(400);
    if (ModalLayer* layer = ModalLayer::topmost(page)) {
        if (auto* tick = layer->findChild<QAbstractButton*>(QStringLiteral("publishAccount_2")))
            tick->click();
    }
}

}  // namespace

ORVO_SCREEN_PAGE("marketing-posts", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("marketing-posts-narrow", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, kPostsNarrow);
});

ORVO_SCREEN_PAGE("marketing-posts-form-dialog", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, screens::kWindowSize,
                      [](MarketingScreen* page) { spawn(page->openForm(postWithId(page, kLinkedPost))); });
});

ORVO_SCREEN_PAGE("marketing-posts-form-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, kPostsNarrow, [](MarketingScreen* page) { spawn(page->openForm(std::nullopt)); });
});

ORVO_SCREEN_PAGE("marketing-posts-publish-dialog", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, screens::kWindowSize, publishDialog);
});

ORVO_SCREEN_PAGE("marketing-posts-detail-dialog", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, screens::kWindowSize,
                      [](MarketingScreen* page) { spawn(page->showDetail(postWithId(page, kPublishedPost))); });
});

ORVO_SCREEN_PAGE("marketing-posts-detail-narrow-dialog", [](const QString& dir, const QString& file) {
    return shootPosts(dir, file, kPostsNarrow,
                      [](MarketingScreen* page) { spawn(page->showDetail(postWithId(page, kPublishedPost))); });
});
