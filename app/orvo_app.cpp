#include "orvo_app.h"

#include "screens/shell/app_shell.h"
#include "screens/shell/login_screen.h"
#include "services/desktop_integration.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/layout/focus_keeper.h"
#include "widgets/layout/focus_order.h"
#include "widgets/plain_text.h"
#include "widgets/views/spinner.h"

#include <QLabel>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {

namespace {

QWidget* spinnerPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("spinner"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(page), 0, Qt::AlignCenter);
    return page;
}

}  // namespace

OrvoApp::OrvoApp(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("orvoApp"));
    setWindowTitle(QStringLiteral("ORVO"));
    setAutoFillBackground(true);
    ui::installReadingTabOrder();
    ui::installFocusKeeper();
    ui::installPlainToolTips();
    // A language change does not come here: the page on show (the sign-in form, the shell)
    // relabels itself in place, so it keeps what the user typed.
    connect(&m_state, &AppState::changed, this, &OrvoApp::rebuild);
    // Quit as the tray's command does, so a desktop without a tray still has a way out.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("quitShortcut"));
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [] { spawn(DesktopIntegration::instance().quit()); });
    rebuild();
}

QString OrvoApp::currentPageName() const
{
    return m_page ? m_page->objectName() : QString();
}

void OrvoApp::syncTheme()
{
    // The signed-in state switches the tokens before it notifies; the toolkit theme follows
    // them here. The first theme goes in without a fade: there is no old look to fade from.
    const QString wanted = T::name();
    if (wanted == appliedThemeName())
        return;
    applyAppTheme(wanted, !appliedThemeName().isEmpty() && isVisible());
}

void OrvoApp::rebuild()
{
    syncTheme();
    const int status = static_cast<int>(m_state.status());
    if (status == m_shownStatus)
        return;
    m_shownStatus = status;

    // Built inside this window: a screen made alone would be styled twice, the second time
    // widget by widget when the stack moved it here.
    QWidget* next = nullptr;
    switch (m_state.status()) {
    case AuthStatus::unknown: next = spinnerPage(this); break;
    case AuthStatus::signedOut: next = new LoginScreen(m_state, this); break;
    case AuthStatus::signedIn: next = new AppShell(m_state, this); break;
    }
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    if (m_page) {
        m_stack->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = next;
}

}  // namespace orvo
