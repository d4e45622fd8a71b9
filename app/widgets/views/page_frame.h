#pragma once

// The frame of a page that loads before it shows anything: a title bar (the title, room for the
// page's own buttons, then a refresh button), a divider, and a stack whose first page is the
// page's load state (a centred spinner until told otherwise). The page adds its content to the
// stack.

#include "widgets/dialogs/elided_label.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QToolButton;
class QWidget;

namespace orvo {

class BackButton;
class LoadStateView;

struct PageFrame {
    ElidedLabel* title = nullptr;
    QHBoxLayout* bar = nullptr;  // buttons inserted before the refresh button go at index 1
    QToolButton* refresh = nullptr;
    QStackedLayout* stack = nullptr;
    LoadStateView* loadState = nullptr;  // loading, empty or failed (LoadStateView)
    QWidget* spinnerPage = nullptr;      // the same widget
};

// Lays the frame out in `page` (which must have no layout yet); the load state's spinner is named
// `spinnerName`.
PageFrame buildPageFrame(QWidget* page, const QString& spinnerName);

// The two ends of a page's title bar, for a page that lays out its own: the title ("pageTitle",
// one line unless the page gives it more) and the refresh button ("refreshButton").
ElidedLabel* makePageTitle(QWidget* page);
QToolButton* makeRefreshButton(QWidget* page);

// Runs `reload` from the frame's refresh button, its load state's Retry and F5 anywhere in `page`,
// for as long as `context` lives.
void connectPageReload(QWidget* page, const PageFrame& frame, QObject* context, std::function<void()> reload);
// The same for a page that lays out its own refresh button and load state.
void connectPageReload(QWidget* page, QToolButton* refresh, LoadStateView* loadState, QObject* context,
                       std::function<void()> reload);

// The frame of a page pushed over another with a title bar of its own: the way back stands before
// the title. It is made first, so the page's focus chain starts there.
struct PushedPageFrame : PageFrame {
    BackButton* back = nullptr;
};

PushedPageFrame buildPushedPageFrame(QWidget* page, const QString& spinnerName);

// A page's head: a muted subtitle that wraps, taking the room the page's buttons (added to `row`
// after it) leave. The page turns `row` top-to-bottom where it is too narrow for both.
struct SubtitleHead {
    QWidget* widget = nullptr;
    QBoxLayout* row = nullptr;
    QLabel* subtitle = nullptr;
};

SubtitleHead buildSubtitleHead(QWidget* parent, const QString& subtitleName);

}  // namespace orvo
