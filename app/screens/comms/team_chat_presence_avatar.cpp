/*
 * Paints a person's initials with a small presence dot on top. The name and presence are kept as
 * plain strings, and the setters ask for a repaint when one really changes. The presence also
 * drives the tooltip, which is a translated label and so is set again on a language change.
 */
#include "screens/comms/team_chat_presence_avatar.h"

#include "i18n/l10n.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/theme.h"
#include "widgets/views/initials_avatar.h"

#include <QPainter>

namespace orvo {

namespace {

constexpr qreal kDot = 9;
constexpr qreal kRing = 1.5;

}  // namespace

PresenceAvatar::PresenceAvatar(const QString& name, const QString& presence, QWidget* parent)
    : QWidget(parent), m_name(name), m_presence(presence)
{
    setObjectName(QStringLiteral("presenceAvatar"));
    setFixedSize(sizeHint());
    setToolTip(chatPresenceLabel(presence));
    // Reads the member, not the constructor's argument, since setPresence may have changed it by
    // then.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] { setToolTip(chatPresenceLabel(m_presence)); });
}

PresenceAvatar* PresenceAvatar::ofPerson(const QJsonObject& person, const std::optional<QString>& presence, QWidget* parent)
{
    // A presence passed in wins over the one in the record.
    return new PresenceAvatar(chatPersonName(person), presence.value_or(chatPresenceOf(person)), parent);
}

void PresenceAvatar::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void PresenceAvatar::setPresence(const QString& presence)
{
    if (presence == m_presence)
        return;
    m_presence = presence;
    setToolTip(chatPresenceLabel(presence));
    update();
}

QSize PresenceAvatar::sizeHint() const
{
    return {2 * InitialsAvatar::kRadius, 2 * InitialsAvatar::kRadius};
}

void PresenceAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 2 * InitialsAvatar::kRadius, 2 * InitialsAvatar::kRadius);
    InitialsAvatar::paint(p, box, m_name);
    // The dot's centre on the circle at the bottom right, its ring inside the widget.
    const QRectF dot(box.right() - kDot - kRing / 2, box.bottom() - kDot - kRing / 2, kDot, kDot);
    p.setPen(QPen(T::card(), kRing));
    p.setBrush(chatPresenceColour(m_presence, T::muted()));
    p.drawEllipse(dot);
}

}  // namespace orvo
