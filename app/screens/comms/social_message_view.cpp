/*
 * Lays out one chat message from its JSON record, top to bottom: an optional day separator, then a
 * bubble with media, text and a closing line of time and status. The direction of the message
 * decides its side, its colours and whether a status mark is possible. All of it is built in the
 * constructor. Only the picture changes later: its loader's signal leads to showPictureState(),
 * which swaps the image for a broken-image line and back.
 */
#include "screens/comms/social_message_view.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/social_messages_state.h"
#include "screens/comms/team_chat_message_parts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kRadius = 14;

// The rounded surface of a bubble, in the colours of the theme at the moment it is drawn.
class BubbleSurface : public QWidget {
public:
    BubbleSurface(bool outbound, QWidget* parent) : QWidget(parent), m_outbound(outbound) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_outbound ? T::accentDark() : T::cardHover());
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }

private:
    bool m_outbound;
};

QLabel* iconLabel(const QString& icon, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(icon, colour, size));
    return label;
}

// A media mark ("videocam" or "attach_file") with "Attachment".
QWidget* mediaLine(const QString& icon, const QColor& ink, QWidget* parent, QLabel** textOut)
{
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(iconLabel(icon, ink, 18, box));
    auto* text = ui::plainLabel(i18n::tr(L("social.attachment")), box);
    text->setObjectName(L("socialAttachment"));
    text->setFont(ui::sizedFont(text->font(), 12));
    setChatInk(text, ink);
    line->addWidget(text);
    line->addStretch(1);
    // The caller receives the inner text label, while the returned box holds the icon as well.
    // Passing null skips this.
    if (textOut)
        *textOut = text;
    return box;
}

// Read and unread differ by opacity alone: full white for "read", 70 percent white for other
// states. Only "failed" gets a colour of its own. White suits the dark outbound bubble, the only
// place these marks appear.
QColor statusColour(const QString& status)
{
    if (status == QLatin1String("failed"))
        return QColor(kWarningRgb);
    QColor white(Qt::white);
    if (status != QLatin1String("read"))
        white.setAlphaF(0.7);
    return white;
}

}  // namespace

SocialMessageView::SocialMessageView(const QJsonObject& message, std::optional<QDate> day, QWidget* parent)
    : QWidget(parent), m_outbound(social::isOutbound(message))
{
    setObjectName(L("socialMessage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(6);
    if (day) {
        auto* separator = new QHBoxLayout;
        separator->setSpacing(8);
        separator->addWidget(ui::horizontalDivider(this), 1);
        // The formatter takes a date with a time. Noon keeps it clear of midnight: moved back an
        // hour it is 11:00 on the same day, where 00:00 would land on the day before.
        m_day = ui::plainLabel(i18n::fmtShortDate(QDateTime(*day, QTime(12, 0))), this);
        m_day->setObjectName(L("socialDaySeparator"));
        m_day->setProperty("tone", L("muted"));
        m_day->setFont(ui::sizedFont(m_day->font(), 11.5));
        separator->addWidget(m_day);
        separator->addWidget(ui::horizontalDivider(this), 1);
        column->addLayout(separator);
    }

    const QColor ink = m_outbound ? QColor(Qt::white) : T::text();
    QColor faint = m_outbound ? QColor(255, 255, 255, 190) : T::muted();
    auto* bubble = new BubbleSurface(m_outbound, this);
    bubble->setObjectName(L("socialBubble"));
    bubble->setMaximumWidth(kMaxBubbleWidth);
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 6);
    inside->setSpacing(4);

    QString type = asString(message.value(L("message_type")));
    // The second field counts only when the first is absent or null; an empty string counts as
    // present. The text below follows the same rule: content null with message_text "hi" shows
    // "hi", but content "" stays empty.
    if (!message.contains(L("message_type")) || message.value(L("message_type")).isNull())
        type = asString(message.value(L("media_type")));
    const QString media = asString(message.value(L("media_url")));
    QString text = asString(message.value(L("content")));
    if (!message.contains(L("content")) || message.value(L("content")).isNull())
        text = asString(message.value(L("message_text")));

    // An image type without an address is no picture and gets no media mark either; such a message
    // falls through to the text part.
    if (!media.isEmpty() && (type == QLatin1String("image") || type == QLatin1String("photo"))) {
        m_picture = new NetworkImage(bubble);
        m_picture->setObjectName(L("socialPicture"));
        // 220 by 165. The size is fixed before loading, so the bubble does not jump when the
        // picture arrives; cover crops other proportions.
        m_picture->setFixedSize(kPictureWidth, kPictureWidth * 3 / 4);
        m_picture->setFit(NetworkImage::Fit::cover);
        m_picture->setRadius(10);
        m_picture->setSource(ApiClient::instance().publicUrl(media));
        inside->addWidget(m_picture);
        // This also sets m_mediaMark, so mediaMark() is not null for a picture message, even while
        // the line is hidden.
        m_pictureFailed = mediaLine(L("broken_image"), faint, bubble, &m_mediaMark);
        inside->addWidget(m_pictureFailed);
        connect(m_picture->loader(), &NetworkImageLoader::changed, this, &SocialMessageView::showPictureState);
        // The source was set before the signal was connected, so the state is read once directly
        // to catch a change that came earlier.
        showPictureState();
    } else if (!media.isEmpty()) {
        inside->addWidget(mediaLine(type == QLatin1String("video") ? L("videocam") : L("attach_file"), faint, bubble, &m_mediaMark));
    }
    // A text label is made when there is text or when nothing else fills the bubble. A picture
    // without a caption gets none; a message with neither shows a faint dash.
    if (!text.isEmpty() || (!m_picture && !m_mediaMark)) {
        m_text = ui::plainLabel(text.isEmpty() ? L("—") : text, bubble);
        m_text->setObjectName(L("socialMessageText"));
        m_text->setWordWrap(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setChatInk(m_text, text.isEmpty() ? faint : ink);
        if (m_picture || m_mediaMark)
            inside->addSpacing(4);
        inside->addWidget(m_text);
    }

    auto* meta = new QHBoxLayout;
    meta->setSpacing(4);
    meta->addStretch(1);
    if (const std::optional<QDateTime> at = asDate(message.value(L("created_at")))) {
        auto* time = ui::plainLabel(i18n::fmtShortDateTime(*at), bubble);
        time->setObjectName(L("socialMessageTime"));
        time->setFont(ui::sizedFont(time->font(), 11));
        setChatInk(time, faint);
        meta->addWidget(time);
    }
    if (m_outbound) {
        const QString status = asString(message.value(L("status")));
        // A status without an icon adds no mark and leaves statusIcon() empty.
        if (const std::optional<QString> icon = social::statusIcon(status)) {
            m_statusIcon = *icon;
            QLabel* mark = iconLabel(*icon, statusColour(status), 14, bubble);
            mark->setObjectName(L("socialMessageStatus"));
            mark->setToolTip(status);
            meta->addWidget(mark);
        }
    }
    inside->addLayout(meta);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    // The spacer takes one share and the bubble three, on the side the direction asks for. Of 400
    // pixels the bubble gets about 300; of 700 its share would be 525, but the maximum width holds
    // it to 420.
    if (m_outbound)
        line->addStretch(1);
    line->addWidget(bubble, 3);
    if (!m_outbound)
        line->addStretch(1);
    column->addLayout(line);
}

QString SocialMessageView::dayText() const
{
    return m_day ? m_day->text() : QString();
}

void SocialMessageView::showPictureState()
{
    // Loading counts as not failed, so the picture's space is kept meanwhile. Both widgets must
    // exist, which holds because only the picture branch calls or connects this.
    const bool failed = m_picture->loader()->status() == NetworkImageLoader::Status::failed;
    m_picture->setVisible(!failed);
    m_pictureFailed->setVisible(failed);
}

}  // namespace orvo
