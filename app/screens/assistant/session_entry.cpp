/*
 * Builds one clickable row from a session's JSON and paints its rounded background. The JSON is
 * read only in the constructor, so an entry is a snapshot and a changed session needs a new entry.
 * Afterwards only the id, the current flag and the title label are kept.
 */
#include "screens/assistant/session_entry.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Used for both the painted background and the tint shape of the base class, so that their corners
// match.
constexpr int kRadius = 9;

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 11));
    return label;
}

}  // namespace

SessionEntry::SessionEntry(const QJsonObject& session, bool current, QWidget* parent)
    : ClickableRow(parent), m_id(asString(session.value(QStringLiteral("session_uuid")))), m_current(current)
{
    setObjectName(QStringLiteral("sessionEntry"));
    setTintShape(kRadius, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 9, 12, 9);
    column->setSpacing(4);
    const QString title = AiChatOverlayState::sessionTitle(session);
    // An empty title is replaced by the translated text for an untitled chat, and title() later
    // returns that text too.
    m_title = new ElidedLabel(title.isEmpty() ? i18n::tr(QStringLiteral("ai.untitledChat")) : title, this);
    m_title->setObjectName(QStringLiteral("sessionTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 12.5, QFont::DemiBold));
    column->addWidget(m_title);

    auto* meta = new QHBoxLayout;
    meta->setSpacing(4);
    auto* bubble = new QLabel(this);
    icons::bindLabel(bubble, QStringLiteral("chat_bubble_outline"), Token::muted, 11);
    meta->addWidget(bubble);
    // "0" is the fallback when the session gives no count.
    auto* count = mutedLabel(asString(session.value(QStringLiteral("message_count")), QStringLiteral("0")), this);
    count->setObjectName(QStringLiteral("sessionCount"));
    meta->addWidget(count);
    meta->addStretch(1);
    // Without a usable date the label is left out altogether. The stretch before it pushes the
    // date to the right edge.
    if (const std::optional<QDateTime> when = asDate(session.value(QStringLiteral("last_message_at")))) {
        auto* date = mutedLabel(i18n::fmtShortDateTime(*when), this);
        date->setObjectName(QStringLiteral("sessionDate"));
        meta->addWidget(date);
    }
    column->addLayout(meta);
    // Takes the full text, since the label may show a shortened one.
    setAccessibleName(m_title->fullText());
}

QString SessionEntry::title() const
{
    return m_title->fullText();
}

void SessionEntry::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_current ? ui::tinted(T::accent(), 0.10) : T::field());
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    ClickableRow::paintEvent(event);
}

}  // namespace orvo
