/*
 * Builds one row of the social inbox list from a conversation record, along with the avatar that
 * other views can ask for on its own. The constructor reads everything from the record once and
 * the row has no setters, so a changed record or selection needs a new row. The avatar is one of
 * two widget kinds, depending on whether the record names a picture. After construction the row's
 * own code only paints, laying the selection tint beneath whatever the base class draws.
 */
#include "screens/comms/social_conversation_row.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/social_messages_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/badge.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image.h"
#include "widgets/views/code_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Follows the radius of the initials circle, so a change there also resizes the picture and the
// box around it.
constexpr int kAvatar = 2 * InitialsAvatar::kRadius;

}  // namespace

QWidget* socialAvatar(const QJsonObject& conversation, QWidget* parent)
{
    QString picture = asString(conversation.value(L("sender_avatar_url")));
    if (picture.isEmpty())
        picture = asString(conversation.value(L("contact_avatar_url")));
    if (picture.isEmpty())
        return new InitialsAvatar(social::displayName(conversation), parent);
    auto* image = new NetworkImage(parent);
    image->setObjectName(L("socialAvatarImage"));
    image->setFixedSize(kAvatar, kAvatar);
    // A radius of half the side turns the square picture into a circle.
    image->setRadius(InitialsAvatar::kRadius);
    image->setFit(NetworkImage::Fit::cover);
    image->setPlaceholderIcon(QString());
    image->setFallbackIcon(QString());
    image->setSource(ApiClient::instance().publicUrl(picture));
    return image;
}

SocialConversationRow::SocialConversationRow(ChatRecord conversation, bool selected, QWidget* parent)
    : ClickableRow(parent), m_conversation(std::move(conversation)), m_selected(selected)
{
    setObjectName(L("socialConversationRow"));
    setTintShape(0, 0);
    // Read through the member because the parameter has already been moved from. The record must
    // not be null, as it is dereferenced unchecked.
    const QJsonObject& c = *m_conversation;
    const QString name = social::displayName(c);
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    auto* avatarBox = new QWidget(this);
    // The spare 6 by 4 pixels leave a strip at the right and top for the badge, while the avatar
    // sits 4 pixels down at the left edge.
    avatarBox->setFixedSize(kAvatar + 6, kAvatar + 4);
    QWidget* avatar = socialAvatar(c, avatarBox);
    // A picture keeps the name socialAvatar() gave it; an avatar without a name gets the general
    // one.
    avatar->setObjectName(avatar->objectName().isEmpty() ? L("socialAvatar") : avatar->objectName());
    avatar->move(0, avatarBox->height() - kAvatar);
    m_badge = Badge::attachTo(avatarBox);
    // Limited while still 64 bits wide, then narrowed: -3 becomes 0, and 5000000000 becomes
    // 1073741824 instead of wrapping round as an int.
    m_badge->setCount(int(std::clamp<qint64>(asInt(c.value(L("unread_count"))), 0, 1 << 30)));
    m_badge->raise();
    row->addWidget(avatarBox, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    m_title = new ElidedLabel(name, this);
    m_title->setObjectName(L("socialConversationName"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14, QFont::DemiBold));
    head->addWidget(m_title);
    m_link = new QLabel(this);
    m_link->setObjectName(L("socialLinkMark"));
    m_link->setPixmap(icons::pixmap(L("link"), QColor(kSuccessRgb), 14));
    m_link->setVisible(social::isLinked(c));
    head->addWidget(m_link);
    head->addStretch(1);
    const std::optional<QDateTime> at = asDate(c.value(L("last_message_at")));
    m_day = ui::plainLabel(at ? i18n::fmtShortDate(*at) : QString(), this);
    m_day->setObjectName(L("socialConversationDay"));
    m_day->setProperty("tone", L("muted"));
    m_day->setFont(ui::sizedFont(m_day->font(), 11.5));
    // Without a usable date the label is empty, so it is hidden.
    m_day->setVisible(at.has_value());
    head->addWidget(m_day);
    texts->addLayout(head);
    const QString platform = asString(c.value(L("platform")));
    m_subtitle = new ElidedLabel(SubtitleParts()
                                     .own(platform.isEmpty() ? QString() : codeLabel(CodeKind::Platform, platform))
                                     .outside(asString(c.value(L("last_message")))),
                                 this);
    m_subtitle->setObjectName(L("socialConversationPreview"));
    m_subtitle->setProperty("tone", L("muted"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12.5));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
}

void SocialConversationRow::paintEvent(QPaintEvent* event)
{
    // The inner block ends this painter before the base class paints, since a widget can have only
    // one active painter at a time.
    if (m_selected) {
        QPainter p(this);
        p.fillRect(rect(), ui::tinted(T::accent(), 0.08));
    }
    ClickableRow::paintEvent(event);
}

}  // namespace orvo
