/*
 * Lays out the user's row and fills it from the app state's record. The whole row is one click
 * target, so the avatar and the texts let the mouse through, while the sign-out button keeps its
 * own clicks and reports them by a separate signal. Texts are read again on a change of the record
 * or of the language; collapsing changes visibility and layout only.
 */
#include "screens/shell/sidebar_footer.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/shell/user_avatar.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/views/code_pills.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

SidebarFooter::SidebarFooter(AppState& app, QWidget* parent)
    : ClickableRow(parent), m_app(app), m_avatar(new UserAvatar(15, 11, this)), m_texts(new QWidget(this))
{
    setObjectName(QStringLiteral("sidebarFooter"));
    setTintShape(8, 4);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    // The row takes the click; the avatar is only its picture here.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_avatar);

    auto* column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // Both labels start empty; refresh() at the end of the constructor gives them their texts.
    m_name = new ElidedLabel(QString(), m_texts);
    m_name->setObjectName(QStringLiteral("footerName"));
    m_name->setFont(ui::sizedFont(m_name->font(), 12.5, QFont::DemiBold));
    m_role = new ElidedLabel(QString(), m_texts);
    m_role->setObjectName(QStringLiteral("footerRole"));
    m_role->setProperty("tone", QStringLiteral("muted"));
    m_role->setFont(ui::sizedFont(m_role->font(), 10.5));
    column->addWidget(m_name);
    column->addWidget(m_role);
    // Without this the name and role could take the clicks meant for the row.
    m_texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_texts, 1);

    m_signOut = new QToolButton(this);
    m_signOut->setObjectName(QStringLiteral("signOutButton"));
    m_signOut->setIcon(icons::icon(QStringLiteral("logout"), Token::muted));
    m_signOut->setIconSize(QSize(18, 18));
    connect(m_signOut, &QToolButton::clicked, this, &SidebarFooter::signOutRequested);
    row->addWidget(m_signOut);

    connect(&m_app, &AppState::changed, this, &SidebarFooter::refresh);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &SidebarFooter::refresh);
    // The signals above report later changes only, so the present state is read once here.
    refresh();
}

void SidebarFooter::refresh()
{
    const auto& record = m_app.bootstrap();
    // Without a record the avatar shows "?" and the name and role are empty.
    m_avatar->setInitials(record ? record->user.initials() : QStringLiteral("?"));
    m_name->setFullText(record ? record->user.fullName() : QString());
    m_role->setFullText(record ? codeLabel(CodeKind::AccountRole, record->user.role.value_or(QString())) : QString());
    m_signOut->setToolTip(i18n::tr(QStringLiteral("settings.signOut")));
}

void SidebarFooter::setCollapsed(bool collapsed)
{
    m_texts->setVisible(!collapsed);
    m_signOut->setVisible(!collapsed);
    // The cast relies on the constructor having installed a QHBoxLayout; another kind of layout
    // there needs a change here.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // With the other widgets hidden and the side margins at 0, the avatar is centred over the full
    // width. The empty alignment undoes that on expanding.
    row->setAlignment(m_avatar, collapsed ? Qt::AlignHCenter : Qt::Alignment());
    row->setContentsMargins(collapsed ? 0 : 10, 10, collapsed ? 0 : 10, 10);
}

}  // namespace orvo
