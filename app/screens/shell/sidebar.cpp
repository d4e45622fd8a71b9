/*
 * Builds the navigation column and keeps it in step with the app and shell states. A change in
 * either runs refresh(), which compares what it finds with what was last shown, so that the width
 * animation and the scroll to the marked page start on a real change only. That scroll may have to
 * wait: m_revealPending stays set until the sidebar is visible and the list is tall enough, and a
 * new page, showEvent() and a resize of the list each try again. Requests to open a page, open the
 * settings or sign out are passed on as signals.
 */
#include "screens/shell/sidebar.h"

#include "api/api_client.h"
#include "screens/shell/app_shell_state.h"
#include "screens/shell/nav_list.h"
#include "screens/shell/sidebar_footer.h"
#include "state/app_state.h"
#include "widgets/views/network_image.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kLogoHeight = 42;
constexpr int kAnimationMs = 150;

}  // namespace

Sidebar::Sidebar(AppState& app, AppShellState& state, bool inDrawer, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_state(state),
      m_inDrawer(inDrawer),
      m_logo(new NetworkImage(this)),
      m_scroll(new QScrollArea(this)),
      m_nav(new NavList(app, state, inDrawer)),
      m_footer(new SidebarFooter(app, this)),
      m_animation(new QPropertyAnimation(this, "animatedWidth", this))
{
    setObjectName(inDrawer ? QStringLiteral("drawerSidebar") : QStringLiteral("sidebar"));
    setProperty("surface", QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_logoHolder = new QWidget(this);
    auto* logoRow = new QHBoxLayout(m_logoHolder);
    logoRow->setContentsMargins(18, 14, 8, 2);
    m_logo->setParent(m_logoHolder);
    m_logo->setObjectName(QStringLiteral("companyLogo"));
    m_logo->setRadius(8);
    m_logo->setFit(NetworkImage::Fit::contain);
    logoRow->addWidget(m_logo);
    logoRow->addStretch(1);
    m_logoHolder->setVisible(false);
    column->addWidget(m_logoHolder);
    // The image arrives after the source was set, so the loader's own signal has to bring the logo
    // up.
    connect(m_logo->loader(), &NetworkImageLoader::changed, this, &Sidebar::refreshLogo);

    m_scroll->setObjectName(QStringLiteral("navScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_nav);
    m_nav->setAutoFillBackground(false);
    // The filter watches for the list's resize, which is when a postponed reveal can succeed.
    m_nav->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    column->addWidget(ui::horizontalDivider(this));
    column->addWidget(m_footer);

    // The list joins the window after the footer; the keyboard still goes list, then footer.
    QWidget::setTabOrder(m_nav, m_footer);
    QWidget::setTabOrder(m_footer, m_footer->signOutButton());

    connect(m_nav, &NavList::openPage, this, &Sidebar::openPage);
    connect(m_nav, &NavList::toggleGroup, &m_state, &AppShellState::toggleGroup);
    connect(m_footer, &SidebarFooter::activated, this, &Sidebar::settingsRequested);
    connect(m_footer, &SidebarFooter::signOutRequested, this, &Sidebar::signOutRequested);
    connect(&m_state, &AppShellState::changed, this, &Sidebar::refresh);
    connect(&m_app, &AppState::changed, this, &Sidebar::refresh);

    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Recorded before the first refresh(), which would otherwise see a change and animate a
    // sidebar that starts out collapsed.
    m_collapsedShown = !inDrawer && state.collapsed();
    // The drawer's copy gets no fixed width, so its container can size it.
    if (!inDrawer)
        setFixedWidth(targetWidth());
    refresh();
}

int Sidebar::targetWidth() const
{
    return !m_inDrawer && m_state.collapsed() ? kCollapsedWidth : kWidth;
}

void Sidebar::setAnimatedWidth(int width)
{
    // The width is fixed, so the animation has to move the fixed width itself; the surrounding
    // layout then follows at every step.
    setFixedWidth(width);
}

void Sidebar::refresh()
{
    const bool collapsed = !m_inDrawer && m_state.collapsed();
    m_footer->setCollapsed(collapsed);
    if (!m_inDrawer && collapsed != m_collapsedShown) {
        m_collapsedShown = collapsed;
        // Stopped first and started from the present width: a toggle halfway, say at 150 on the
        // way to 62, turns back from 150 instead of jumping to an end.
        m_animation->stop();
        m_animation->setStartValue(width());
        m_animation->setEndValue(targetWidth());
        m_animation->start();
    }
    // Compared with the page last shown, so that other state changes do not undo the user's own
    // scrolling.
    if (m_state.markedPage() != m_pageShown) {
        m_pageShown = m_state.markedPage();
        m_revealPending = true;
        revealSelected();
    }
    const auto& record = m_app.bootstrap();
    const QString logo = record ? record->company.logoUrl.value_or(QString()) : QString();
    const QString source = logo.isEmpty() ? QString() : ApiClient::instance().publicUrl(logo);
    // Set on a change only, as refresh() runs on every change of either state. An empty source
    // stands for no logo.
    if (source != m_logo->source())
        m_logo->setSource(source);
    // Needed even with the same source, because collapsing hides the logo and expanding brings it
    // back.
    refreshLogo();
}

void Sidebar::revealSelected()
{
    // The entry of a page opened from elsewhere (title bar, tray, a link) may lie below the fold.
    // Scrolled to once the sidebar is shown and the list has taken the height that holds it.
    if (!m_revealPending || !isVisible())
        return;
    for (const NavList::Row& row : m_nav->rows()) {
        if (!m_nav->isSelected(row))
            continue;
        // The list has not grown to hold this row yet. Returning here leaves the reveal pending
        // for the next resize.
        if (row.rect.bottom() >= m_nav->height())
            return;
        // The vertical margin of one row height keeps a neighbouring row in sight where there is
        // one.
        m_scroll->ensureVisible(row.rect.center().x(), row.rect.center().y(), 0, row.rect.height());
        break;
    }
    // Also reached when no row is selected, so a page without an entry does not leave a reveal
    // waiting.
    m_revealPending = false;
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Once the scroll area has taken the list's new height into its range.
    if (watched == m_nav && event->type() == QEvent::Resize && m_revealPending)
        QMetaObject::invokeMethod(this, &Sidebar::revealSelected, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void Sidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    revealSelected();
}

void Sidebar::refreshLogo()
{
    // Shown only once loaded; a logo that cannot be had leaves its place empty.
    const bool collapsed = !m_inDrawer && m_state.collapsed();
    const NetworkImageLoader* loader = m_logo->loader();
    const bool loaded = loader->status() == NetworkImageLoader::Status::loaded && !loader->image().isNull();
    if (!loaded || collapsed) {
        m_logoHolder->setVisible(false);
        return;
    }
    const QSize image = loader->image().size();
    // The room is the full width less the logo row's side margins, 232 - 18 - 8 = 206; it must
    // change along with those margins.
    const int room = kWidth - 18 - 8;
    // Scaled to the fixed height and capped at the room: 210 x 70 gives 210 * 42 / 70 = 126, while
    // 1000 x 100 would give 420 and gets 206.
    const int w = std::min(room, image.height() > 0 ? image.width() * kLogoHeight / image.height() : room);
    // A very tall image can round down to a width of 0, so at least 1 is kept.
    m_logo->setFixedSize(std::max(1, w), kLogoHeight);
    m_logoHolder->setVisible(true);
}

}  // namespace orvo
