/*
 * Computes the size limits of two kinds of dialog and runs each from building to result. An
 * opening function creates a ModalLayer, gives it a look and a size policy, fills it with content
 * and then awaits runModal for the value it was closed with. The size functions are pure and are
 * called from the policy with the window's size. The typed templates in the header sit on top of
 * the std::any functions here.
 */
#include "widgets/dialogs/modal_routes.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

constexpr int kMinDialogWidth = 320;
constexpr int kModalMargin = 40;
constexpr int kFormRouteSideMargin = 32;
constexpr int kFormRouteTopMargin = 28;

}  // namespace

// With maxWidth 640, a 700 wide window gives 620; with maxWidth 200, a 390 wide one gives 310. The
// outer max stops the result going negative in windows under 80.
int modalWidth(int maxWidth, int windowWidth)
{
    // Where the window is too narrow for the lower limit, the dialog keeps its margins.
    return std::max(0, std::min(std::max(maxWidth, kMinDialogWidth), windowWidth - 2 * kModalMargin));
}

int modalMaxHeight(int windowHeight)
{
    // The margins decide below a height of 800 and the 90 % above it: 600 gives 520, 1000 gives
    // 900.
    return std::max(0, std::min(int(std::floor(0.9 * windowHeight)), windowHeight - 2 * kModalMargin));
}

int formRouteWidth(int maxWidth, int windowWidth)
{
    return std::max(0, std::min(std::max(maxWidth, kMinDialogWidth), windowWidth - 2 * kFormRouteSideMargin));
}

int formRouteMaxHeight(int windowHeight)
{
    // Here the two limits meet at 700: 600 gives 544, 1000 gives 920.
    return std::max(0, std::min(int(std::floor(0.92 * windowHeight)), windowHeight - 2 * kFormRouteTopMargin));
}

QCoro::Task<std::any> showAppModalAny(QWidget* context, ModalBuilder builder, ModalOptions options)
{
    auto* layer = new ModalLayer(context);
    layer->setObjectName(QStringLiteral("appModal"));
    layer->setLook({0.54, options.isDismissible, Token::card, 14});
    layer->setGeometryPolicy([options](QSize window) {
        return PanelGeometry{modalWidth(options.maxWidth, window.width()), modalMaxHeight(window.height()),
                             options.fillHeight};
    });
    // Calling an empty std::function would throw, so a blank widget stands in.
    QWidget* content = builder ? builder(*layer) : new QWidget;
    // Content that fills a fixed height is not scrolled by the layer; other content scrolls once
    // it passes the limit.
    layer->setContent(content, !options.fillHeight);
    if (options.showCloseButton)
        layer->addCornerCloseButton();
    auto run = runModal(layer);
    co_return co_await std::move(run);
}

namespace {

ModalLayer* formRouteLayer(QWidget* context, FormRouteOptions options)
{
    auto* layer = new ModalLayer(context);
    layer->setObjectName(QStringLiteral("formRoute"));
    layer->setLook({0.55, options.isDismissible, Token::card, 14});
    // Captured by value: the layer keeps the policy after this function's `options` is gone.
    layer->setGeometryPolicy([options](QSize window) {
        return PanelGeometry{formRouteWidth(options.maxWidth, window.width()), formRouteMaxHeight(window.height()),
                             !options.fitHeight};
    });
    return layer;
}

}  // namespace

QCoro::Task<std::any> openFormRouteAny(QWidget* context, QWidget* screen, FormRouteOptions options)
{
    ModalLayer* layer = formRouteLayer(context, options);
    auto* hosted = new DialogHosted;
    hosted->setChild(screen);
    // Never scrolled by the layer, even with fitHeight, so a screen taller than the limit has to
    // scroll itself.
    layer->setContent(hosted, false);
    auto run = runModal(layer);
    co_return co_await std::move(run);
}

QCoro::Task<std::any> openFormRouteAny(QWidget* context, ScreenFactory makeScreen, FormRouteOptions options)
{
    ModalLayer* layer = formRouteLayer(context, options);
    auto* hosted = new DialogHosted;
    // The host must exist first because the factory receives it as the parent.
    hosted->setChild(makeScreen ? makeScreen(hosted) : nullptr);
    layer->setContent(hosted, false);
    auto run = runModal(layer);
    co_return co_await std::move(run);
}

QCoro::Task<bool> openSavingFormRoute(QWidget* context, ScreenFactory makeScreen, int maxWidth)
{
    FormRouteOptions options;
    options.maxWidth = maxWidth;
    auto shown = openFormRoute<bool>(context, std::move(makeScreen), options);
    const std::optional<bool> saved = co_await std::move(shown);
    // No value, or one that is not exactly a bool, such as an int 1, counts as not saved.
    co_return saved.value_or(false);
}

}  // namespace orvo
