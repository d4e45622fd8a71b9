#pragma once

// The two ways a view opens as a dialog over the page, with one size policy:
//  - showAppModal: a view built on demand in a framed dialog, optionally with a round close
//    button; the view closes the dialog with a value through closeDialogWith(this, value).
//  - openFormRoute: a whole screen (a form or detail screen that can also stand as a page) in a
//    dialog, wrapped in DialogHosted so that it can tell and draw itself as a dialog, usually
//    inside a DialogShell.
// Both complete with the value the content closed them with, or with nothing when the dialog was
// closed any other way (close button, a click outside, Escape) — never with an error.
// A form that saves while its dialog is open is a SavingFormView, opened with showSavingForm
// (widgets/views/saving_form_view.h).

#include "widgets/dialogs/dialog_hosted.h"
#include "widgets/dialogs/modal_layer.h"

#include <QCoroTask>

#include <any>
#include <functional>
#include <optional>

namespace orvo {

struct ModalOptions {
    bool fillHeight = false;       // the content gets exactly the dialog's width and height limit
    bool isDismissible = true;     // a click outside or Escape closes it
    int maxWidth = 640;
    bool showCloseButton = true;   // a round close button over the top-right corner
};

struct FormRouteOptions {
    bool isDismissible = false;
    bool fitHeight = false;  // the screen is as high as it needs (up to the limit), not the limit itself
    int maxWidth = 640;
};

// The width of a showAppModal dialog in a window `windowWidth` wide: `maxWidth` raised to 320
// and lowered to the window width less 80 (the lower limit gives way in windows under 400).
int modalWidth(int maxWidth, int windowWidth);
// Its height limit: 90 % of the window, and at least 40 from the top and bottom edges.
int modalMaxHeight(int windowHeight);
// The same for openFormRoute: 320 up to the window width less 64; 92 % of the height, at least
// 28 from the top and bottom edges.
int formRouteWidth(int maxWidth, int windowWidth);
int formRouteMaxHeight(int windowHeight);

// Builds the content of a showAppModal dialog; given the dialog, which the content may keep to
// close it with a value later.
using ModalBuilder = std::function<QWidget*(ModalLayer& dialog)>;

// The untyped forms: the value the content closed the dialog with, empty without one.
[[nodiscard]] QCoro::Task<std::any> showAppModalAny(QWidget* context, ModalBuilder builder, ModalOptions options = {});
[[nodiscard]] QCoro::Task<std::any> openFormRouteAny(QWidget* context, QWidget* screen, FormRouteOptions options = {});

// Makes the screen of an openFormRoute dialog with the DialogHosted marker as its parent, so
// that DialogHosted::of already answers true in the screen's constructor.
using ScreenFactory = std::function<QWidget*(QWidget* host)>;
[[nodiscard]] QCoro::Task<std::any> openFormRouteAny(QWidget* context, ScreenFactory makeScreen,
                                                     FormRouteOptions options = {});

namespace detail {
template <typename R>
std::optional<R> valueAs(const std::any& value)
{
    if (const R* typed = std::any_cast<R>(&value))
        return *typed;
    return std::nullopt;
}
}  // namespace detail

// Shows the content that `builder` makes over the window of `context`. Gives the value of type R
// the content closed the dialog with; nothing when it was closed without one (or with a value of
// another type).
template <typename R>
[[nodiscard]] QCoro::Task<std::optional<R>> showAppModal(QWidget* context, ModalBuilder builder, ModalOptions options = {})
{
    auto shown = showAppModalAny(context, std::move(builder), options);
    const std::any value = co_await std::move(shown);
    co_return detail::valueAs<R>(value);
}

// Shows `screen` (its ownership passes to the dialog) over the window of `context`, inside a
// DialogHosted. The screen closes the dialog with closeDialogWith(this, value).
template <typename R>
[[nodiscard]] QCoro::Task<std::optional<R>> openFormRoute(QWidget* context, QWidget* screen, FormRouteOptions options = {})
{
    auto shown = openFormRouteAny(context, screen, options);
    const std::any value = co_await std::move(shown);
    co_return detail::valueAs<R>(value);
}

template <typename R>
[[nodiscard]] QCoro::Task<std::optional<R>> openFormRoute(QWidget* context, ScreenFactory makeScreen,
                                                         FormRouteOptions options = {})
{
    auto shown = openFormRouteAny(context, std::move(makeScreen), options);
    const std::any value = co_await std::move(shown);
    co_return detail::valueAs<R>(value);
}

// Opens the form screen `makeScreen` makes, one that closes its dialog with true once it saved,
// `maxWidth` wide at most; true when it saved, false when the dialog was left any other way.
[[nodiscard]] QCoro::Task<bool> openSavingFormRoute(QWidget* context, ScreenFactory makeScreen, int maxWidth = 640);

}  // namespace orvo
