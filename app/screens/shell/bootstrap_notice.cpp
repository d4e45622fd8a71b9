#include "screens/shell/bootstrap_notice.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/app_shell_state.h"
#include "theme/theme.h"
#include "theme/icons.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvo {

BootstrapNotice::BootstrapNotice(AppShellState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_icon(new QLabel(this)), m_message(ui::plainLabel(QString(), this))
{
    setObjectName(QStringLiteral("bootstrapNotice"));
    setProperty("surface", QStringLiteral("banner"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 10, 4);
    row->setSpacing(10);
    row->addWidget(m_icon);
    m_message->setObjectName(QStringLiteral("noticeMessage"));
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    m_action = ui::textButton(QString(), QStringLiteral("noticeAction"), this);
    row->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_state.notice() == AppShellState::Notice::sessionEnded)
            m_state.signInAgain();
        else
            m_state.retryBootstrap();
    });
    connect(&m_state, &AppShellState::noticeChanged, this, &BootstrapNotice::refresh);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &BootstrapNotice::refresh);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &BootstrapNotice::refresh);
    refresh();
}

void BootstrapNotice::refresh()
{
    const AppShellState::Notice notice = m_state.notice();
    setVisible(notice != AppShellState::Notice::none);
    const bool ended = notice == AppShellState::Notice::sessionEnded;
    m_icon->setPixmap(icons::pixmap(ended ? QStringLiteral("lock_clock") : QStringLiteral("cloud_off"), T::text(), 18));
    m_message->setText(i18n::tr(ended ? QStringLiteral("shell.sessionEnded") : QStringLiteral("shell.offlineNotice")));
    m_action->setText(i18n::tr(ended ? QStringLiteral("shell.signInAgain") : QStringLiteral("common.retry")));
}

}  // namespace orvo
