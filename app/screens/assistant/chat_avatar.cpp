/*
 * Paints a filled circle of fixed size with an icon in its middle; the user flag given at
 * construction picks the object name, both colours and the glyph.
 */
#include "screens/assistant/chat_avatar.h"

#include "theme/icons.h"
#include "theme/theme.h"

#include <QPainter>

namespace orvo {

ChatAvatar::ChatAvatar(bool user, int diameter, int iconSize, QWidget* parent)
    : QWidget(parent), m_user(user), m_iconSize(iconSize)
{
    setObjectName(user ? QStringLiteral("userAvatar") : QStringLiteral("assistantAvatar"));
    setFixedSize(diameter, diameter);
}

void ChatAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_user ? T::field() : T::accent());
    p.drawEllipse(QRectF(rect()));
    const QColor glyph = m_user ? T::muted() : QColor(kOnAccentRgb);
    // The glyph is centred with integer halves: at the default sizes (28 - 15) / 2 = 6, so 6
    // pixels are free before it and 7 after.
    p.drawPixmap(QRect((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize),
                 icons::pixmap(m_user ? QStringLiteral("person") : QStringLiteral("headset_mic"), glyph, m_iconSize));
}

}  // namespace orvo
