#include "screens/shell/app_shell.h"

#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/assistant/ai_chat_overlay.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "screens/assistant/ai_launcher.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/bootstrap_notice.h"
#include "screens/shell/drawer.h"
#include "screens/shell/pushed_pages.h"
#include "screens/shell/sidebar.h"
#include "screens/shell/sign_in_again_view.h"
#include "screens/shell/sign_out.h"
#include "screens/shell/title_bar.h"
#include "screens/telephony/active_call_overlay.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "utils/clock.h"
#include "utils/spawn.h"
#include "widgets/layout/focus_order.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kSnackBarWidth = 380;

}  // namespace

AppShell::AppShell(AppState& app, QWidget* parent, realtime::Clock* clock)
    : QWidget(parent), m_app(app), m_clock(clock ? *clock : realtime::systemClock()), m_state(new AppShellState(app, this, &m_clock))
{
    setObjectName(QStringLiteral("shell"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new TitleBar(app, this);
    column->addWidget(m_titleBar);
    m_notice = new BootstrapNotice(*m_state, this);
    column->addWidget(m_notice);

    // Below the title bar: the sidebar beside the page; pushed pages cover both.
    m_workspace = new QWidget(this);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    auto* row = new QHBoxLayout(m_workspace);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar(app, *m_state, false, m_workspace);
    row->addWidget(m_sidebar);
    m_pageArea = new QWidget(m_workspace);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageArea->setProperty("surface", QStringLiteral("page"));
    m_pageArea->setAttribute(Qt::WA_StyledBackground);
    // A page lays itself out in the width it gets; it never holds the window wide.
    m_pageArea->setMinimumWidth(1);
    // It takes the focus at start, so no control shows a keyboard focus ring before the keyboard
    // is used; the first Tab goes on from there.
    m_pageArea->setFocusPolicy(Qt::ClickFocus);
    auto* pageLayout = new QStackedLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pageArea, 1);
    column->addWidget(m_workspace, 1);
    m_pages = new PageStack(m_workspace);

    // Layers, bottom to top: the drawer (when built), then the two overlays.
    m_callOverlay = new ActiveCallOverlay(m_clock, this);
    m_aiOverlay = new AiChatOverlay(this);
    // What the page, the title bar and the overlays are answered for holds none of the others.
    markFlowPage(m_callOverlay);
    markFlowPage(m_aiOverlay);
    // The assistant's launcher has the bottom-right corner: the call card stands above it.
    m_callOverlay->setBottomClearance(AiChatOverlayState::kEdge + AiChatOverlayState::kLauncherSize
                                      + AiLauncher::kShadowMargin + 12);
    // Both float over the page: the keyboard reaches them after the page's last control, however
    // the page's widgets change.
    ui::readLast(m_callOverlay);
    ui::readLast(m_aiOverlay);

    connect(m_titleBar, &TitleBar::searchRequested, m_state, &AppShellState::globalSearch);
    connect(m_titleBar, &TitleBar::contactsRequested, this, [this] { m_state->open(QStringLiteral("contacts-all")); });
    connect(m_titleBar, &TitleBar::menuRequested, this, &AppShell::menu);
    connect(m_titleBar, &TitleBar::homeRequested, m_state, &AppShellState::home);
    connect(m_titleBar, &TitleBar::guideRequested, this, [this] { m_state->open(QStringLiteral("userguide")); });
    connect(m_titleBar, &TitleBar::teamChatRequested, this, [this] { m_state->open(QStringLiteral("team-chat")); });
    connect(m_titleBar, &TitleBar::notificationsRequested, this, [this] { m_state->open(QStringLiteral("notifications")); });
    connect(m_titleBar, &TitleBar::settingsRequested, this, [this] { m_state->open(QStringLiteral("settings")); });
    connectSidebar(m_sidebar);

    // Changing the page first asks the pushed pages to close; one may refuse (unsaved input).
    m_state->setLeaveGuard([this](std::function<void()> retry) { return m_pages->closeAll(std::move(retry)); });
    // Ending the program asks them too.
    const QPointer<AppShell> self(this);
    DesktopIntegration::instance().setCloseGuard([self](std::function<void()> retry) {
        return !self || self->m_pages->closeAll(std::move(retry));
    });
    connect(m_state, &AppShellState::changed, this, &AppShell::showPage);
    connect(&m_app, &AppState::changed, this, &AppShell::showPage);
    connect(m_state, &AppShellState::teamChatUnreadChanged, m_titleBar, &TitleBar::setTeamChatUnread);
    connect(m_state, &AppShellState::newMessage, this, &AppShell::showNewMessage);
    connect(m_state, &AppShellState::signInAgainAsked, this, [this] { spawn(signInAgain()); });

    if (auto* wm = platform::Registry::windowManager())
        wm->setDragArea(m_titleBar);

    showPage();
    m_state->start();
}

void AppShell::connectSidebar(Sidebar* bar)
{
    connect(bar, &Sidebar::openPage, m_state, &AppShellState::open);
    connect(bar, &Sidebar::settingsRequested, this, [this] { m_state->open(QStringLiteral("settings")); });
    connect(bar, &Sidebar::signOutRequested, this, [this] { spawn(confirmSignOut(this, m_app)); });
}

Drawer* AppShell::drawer()
{
    if (!m_drawer) {
        m_drawer = new Drawer(new Sidebar(m_app, *m_state, true), this);
        m_drawer->stackUnder(m_callOverlay);
        connectSidebar(m_drawer->sidebar());
        connect(m_state, &AppShellState::navigated, m_drawer, &Drawer::close);
    }
    return m_drawer;
}

void AppShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_pageArea->setFocus(Qt::OtherFocusReason);
    }
}

AppShell::~AppShell()
{
    // The views hold the state by reference: they go first, the state (a child object) after.
    const auto views = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(views);
}

void AppShell::showPage()
{
    const BuiltPage page = m_state->currentPage();
    if (m_screen && page.identity == m_identity)
        return;
    // A new identity always starts the screen afresh, even of the same class.
    m_identity = page.identity;
    QWidget* next = page.create(m_pageArea);
    if (next->parentWidget() != m_pageArea)
        next->setParent(m_pageArea);
    markFlowPage(next);
    auto* stack = static_cast<QStackedLayout*>(m_pageArea->layout());
    stack->addWidget(next);
    stack->setCurrentWidget(next);
    if (m_screen) {
        stack->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = next;
    // A page is made after the assistant, which stays last in the Tab order all the same.
    m_aiOverlay->keepLastInTabOrder();
}

QCoro::Task<> AppShell::signInAgain()
{
    // One dialog at a time, however many calls are refused meanwhile.
    if (m_signingIn)
        co_return;
    m_signingIn = true;
    const QPointer<AppShell> self(this);
    QCoro::Task<bool> shown = showSignInAgain(this, m_app, m_state->signInEmail());
    co_await std::move(shown);
    if (self)
        m_signingIn = false;
}

void AppShell::menu()
{
    if (m_wide)
        m_state->toggleCollapsed();
    else
        drawer()->open();
}

void AppShell::setWide(bool wide)
{
    m_wide = wide;
    m_sidebar->setVisible(wide);
    if (wide && m_drawer)
        m_drawer->close();
}

void AppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    if (wide != m_wide || event->oldSize().width() < 0)
        setWide(wide);
}

void AppShell::showNewMessage(const QString& text)
{
    SnackBarOptions options;
    options.durationMs = 0;  // until pressed, dismissed or replaced
    options.width = kSnackBarWidth;
    options.maxLines = 2;
    options.actionLabel = i18n::tr(QStringLiteral("tcg.open"));
    options.showCloseButton = true;
    const QPointer<AppShellState> state(m_state);
    options.onAction = [state] {
        if (state)
            state->open(QStringLiteral("team-chat"));
    };
    showSnackBar(this, text, options);
}

}  // namespace orvo
