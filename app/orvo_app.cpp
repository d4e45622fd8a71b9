#include "orvo_app.h"

#include "screens/placeholder_login.h"
#include "screens/placeholder_shell.h"
#include "state/app_state.h"
#include "theme.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {

namespace {

QWidget* spinnerPage()
{
    auto* page = new QWidget;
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
    // A language change does not come here: the page on show relabels itself in place
    // (i18n::followLanguage), so it keeps what the user typed.
    connect(&m_state, &AppState::changed, this, &OrvoApp::rebuild);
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

    QWidget* next = nullptr;
    switch (m_state.status()) {
    case AuthStatus::unknown: next = spinnerPage(); break;
    case AuthStatus::signedOut: next = new PlaceholderLogin(m_state); break;
    case AuthStatus::signedIn: next = new PlaceholderShell(m_state); break;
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
