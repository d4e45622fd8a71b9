#include "screens/telephony/call_tile.h"

#include "i18n/i18n.h"
#include "screens/telephony/call_texts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

CallTile::CallTile(const CallItem& call, bool striped, QWidget* parent)
    : ClickableRow(parent), m_callId(call.id), m_striped(striped), m_subtitleText(subtitleOf(call))
{
    setObjectName(L("callTile"));
    setProperty("callId", call.id);
    setTintShape(0, 0);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    const calls::DirectionIcon direction = calls::directionIcon(call);
    auto* icon = new QLabel(this);
    icon->setObjectName(L("directionIcon"));
    icon->setPixmap(icons::pixmap(direction.glyph, direction.colour, 18));
    line->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    auto* title = new ElidedLabel(call.contactName.isEmpty() ? call.otherParty() : call.contactName, this);
    title->setObjectName(L("callTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    titleLine->addWidget(title, 0);
    if (const std::optional<PillStyle> badge = calls::aiBadge(call)) {
        auto* pill = new Pill(*badge, this);
        pill->setObjectName(L("aiBadge"));
        titleLine->addWidget(pill, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    m_subtitle = ui::plainLabel(m_subtitleText, this);
    m_subtitle->setObjectName(L("callSubtitle"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12.5));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setToolTip(m_subtitleText);
    setStyleProperty(m_subtitle, "tone", L("muted"));
    texts->addWidget(m_subtitle);
    line->addLayout(texts, 1);

    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    if (call.createdAt) {
        QLabel* when = ui::plainLabel(i18n::fmtShortDateTime(*call.createdAt), this);
        when->setObjectName(L("callStart"));
        when->setFont(ui::sizedFont(when->font(), 12));
        when->setAlignment(Qt::AlignRight);
        setStyleProperty(when, "tone", L("muted"));
        end->addWidget(when, 0, Qt::AlignRight);
    }
    if (call.hasRecording) {
        auto* recorded = new QLabel(this);
        recorded->setObjectName(L("recordingMark"));
        recorded->setPixmap(icons::pixmap(L("play_circle_outline"), T::muted(), 16));
        recorded->setToolTip(i18n::tr(L("calls.recording")));
        end->addWidget(recorded, 0, Qt::AlignRight);
    }
    end->addStretch(1);
    line->addLayout(end);
}

QString CallTile::subtitleOf(const CallItem& call)
{
    QStringList parts{calls::statusLabel(call.callStatus)};
    if (!call.userName.isEmpty())
        parts.append(call.userName);
    if (call.waitSeconds >= 1)
        parts.append(i18n::tr(L("calls.wait")) + QLatin1Char(' ') + calls::waitText(call.waitSeconds));
    if (call.callDurationSeconds > 0)
        parts.append(call.durationLabel());
    if (call.summary)
        parts.append(*call.summary);
    parts.removeAll(QString());
    return parts.join(L(" · "));
}

void CallTile::paintEvent(QPaintEvent* event)
{
    if (m_striped) {
        QPainter p(this);
        p.fillRect(rect(), ui::tinted(T::field(), 0.5));
    }
    ClickableRow::paintEvent(event);
}

void CallTile::resizeEvent(QResizeEvent* event)
{
    ClickableRow::resizeEvent(event);
    fitSubtitle();
}

// At most two lines, the second cut with an ellipsis.
void CallTile::fitSubtitle()
{
    const QString shown = elideToLines(m_subtitleText, m_subtitle->font(), m_subtitle->width(), 2);
    if (shown != m_subtitle->text())
        m_subtitle->setText(shown);
}

}  // namespace orvo
