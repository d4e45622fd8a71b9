/*
 * Builds the common parts of pages that load their content: the title bar, the stack with its load
 * state, and the subtitle head. The builders return plain structs of pointers to widgets and
 * layouts that belong to the page's own tree. buildPushedPageFrame() extends buildPageFrame() with
 * a back button, and connectPageReload() is called afterwards to tie one reload function to all
 * its triggers.
 */
#include "widgets/views/page_frame.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/back_button.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/icon_button.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/spinner.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace orvo {

PageFrame buildPageFrame(QWidget* page, const QString& spinnerName)
{
    PageFrame f;
    page->setProperty("surface", QStringLiteral("page"));
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    page->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    f.bar = new QHBoxLayout;
    f.bar->setContentsMargins(24, 14, 16, 14);
    f.bar->setSpacing(8);
    // A long title never widens a narrow window past its buttons. The title is the program's own
    // text as a rule, so it wraps onto a second line rather than lose words; only what goes past
    // that line is cut (whole in the tool tip). A page that shows a record's name there sets it
    // back to one line.
    f.title = makePageTitle(page);
    f.title->setTitleWrap();
    // The stretch gives the title all spare width, which keeps the buttons at the right edge.
    f.bar->addWidget(f.title, 1);
    f.refresh = makeRefreshButton(page);
    f.bar->addWidget(f.refresh);
    outer->addLayout(f.bar);
    outer->addWidget(ui::horizontalDivider(page));

    f.stack = new QStackedLayout;
    outer->addLayout(f.stack, 1);
    f.loadState = new LoadStateView(page);
    f.loadState->spinner()->setObjectName(spinnerName);
    f.spinnerPage = f.loadState;
    // The first widget added to a QStackedLayout becomes the current one, so the page opens on its
    // load state until the caller switches.
    f.stack->addWidget(f.loadState);
    return f;
}

ElidedLabel* makePageTitle(QWidget* page)
{
    auto* title = new ElidedLabel(QString(), page);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setProperty("textStyle", QStringLiteral("appBarTitle"));
    return title;
}

QToolButton* makeRefreshButton(QWidget* page)
{
    return iconToolButton(icons::icon(QStringLiteral("refresh"), Token::text), 22, QStringLiteral("refreshButton"), page);
}

void connectPageReload(QWidget* page, const PageFrame& frame, QObject* context, std::function<void()> reload)
{
    connectPageReload(page, frame.refresh, frame.loadState, context, std::move(reload));
}

void connectPageReload(QWidget* page, QToolButton* refresh, LoadStateView* loadState, QObject* context,
                       std::function<void()> reload)
{
    auto* f5 = new QShortcut(QKeySequence::Refresh, page);
    // F5 acts only while the focus is in `page` or a widget inside it, so several pages in one
    // window can each have their own shortcut without ambiguity.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f5, &QShortcut::activated, context, reload);
    QObject::connect(refresh, &QToolButton::clicked, context, reload);
    QObject::connect(loadState, &LoadStateView::retryClicked, context, reload);
}

PushedPageFrame buildPushedPageFrame(QWidget* page, const QString& spinnerName)
{
    auto* back = new BackButton(page);
    PushedPageFrame f{buildPageFrame(page, spinnerName)};
    f.back = back;
    // This moves the title to index 1 and the refresh button to 2, so a pushed page inserts its
    // own buttons at index 2, not at 1 as in a plain frame.
    f.bar->insertWidget(0, back, 0, Qt::AlignVCenter);
    return f;
}

SubtitleHead buildSubtitleHead(QWidget* parent, const QString& subtitleName)
{
    SubtitleHead h;
    h.widget = new QWidget(parent);
    h.row = new QBoxLayout(QBoxLayout::LeftToRight, h.widget);
    h.row->setContentsMargins(0, 0, 0, 0);
    h.row->setSpacing(8);
    h.subtitle = ui::plainLabel(QString(), h.widget);
    h.subtitle->setObjectName(subtitleName);
    h.subtitle->setWordWrap(true);
    h.subtitle->setProperty("tone", QStringLiteral("muted"));
    // The stretch makes the subtitle take the width that widgets added later leave over.
    h.row->addWidget(h.subtitle, 1);
    return h;
}

}  // namespace orvo
