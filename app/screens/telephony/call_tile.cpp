/*
 * Draws one call as a single self-painted row whose height depends on its width. The constructor
 * takes the texts, badge and icon out of the call and does not keep the call, so changed data
 * needs a new tile. layoutAt() does the measuring for one width and keeps the result; the size
 * hints, the painting, the tool tip and the rectangle getters read from it. A font change has to
 * drop that result through updateFonts().
 */
#include "screens/telephony/call_tile.h"

#include "i18n/i18n.h"
#include "screens/telephony/call_texts.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/plain_text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kGap = 10;
constexpr int kIcon = 18;
constexpr int kRecordingIcon = 16;
constexpr int kBadgeGap = 6;

}  // namespace

// Members are initialised in the order the class declares them: m_subtitle is joined from
// m_subtitleParts, so the parts must stay declared before it.
CallTile::CallTile(const CallItem& call, bool striped, QWidget* parent)
    : ClickableRow(parent), m_callId(call.id), m_striped(striped),
      m_title(call.contactName.isEmpty() ? call.otherParty() : call.contactName), m_subtitleParts(subtitleOf(call)), m_subtitle(m_subtitleParts.joined()),
      m_start(call.createdAt ? i18n::fmtShortDateTime(*call.createdAt) : QString()), m_badge(calls::aiBadge(call)),
      m_recording(call.hasRecording)
{
    setObjectName(L("callTile"));
    setProperty("callId", call.id);
    setTintShape(0, 0);
    const calls::DirectionIcon direction = calls::directionIcon(call);
    m_glyph = direction.glyph;
    m_glyphColour = direction.colour;
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needed before the first layoutAt(), which measures with the three fonts set here.
    updateFonts();
}

// The order of the calls is the order of the parts in the subtitle. A wait or a duration of zero
// is left out here, where the table shows a dash.
SubtitleParts CallTile::subtitleOf(const CallItem& call)
{
    SubtitleParts parts;
    parts.own(calls::statusLabel(call.callStatus)).outside(call.userName);
    if (call.waitSeconds >= 1)
        parts.own(i18n::tr(L("calls.wait")) + QLatin1Char(' ') + calls::waitText(call.waitSeconds));
    if (call.callDurationSeconds > 0)
        parts.own(call.durationLabel());
    if (call.summary)
        parts.outside(*call.summary);
    return parts;
}

void CallTile::updateFonts()
{
    // The kept layout was measured with the old fonts.
    m_layout.reset();
    m_titleFont = ui::sizedFont(font(), 14, QFont::DemiBold);
    m_subtitleFont = ui::sizedFont(font(), 12.5);
    m_startFont = ui::sizedFont(font(), 12);
}

// Where everything goes at `width`: the icon, then the texts, then the start time with the
// recording mark under it at the end.
const CallTile::Layout& CallTile::layoutAt(int width) const
{
    // One width is kept at a time, so asking for two widths in turn measures anew at each call.
    if (m_layout && m_layout->first == width)
        return m_layout->second;
    Layout out;
    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics subtitleMetrics(m_subtitleFont);
    const QFontMetrics startMetrics(m_startFont);
    // The time and the recording mark stand one above the other, so the wider one sets the width
    // of the end column.
    const int endWidth = std::max(m_start.isEmpty() ? 0 : startMetrics.horizontalAdvance(m_start),
                                  m_recording ? kRecordingIcon : 0);
    const int left = kPadX + kIcon + kGap;
    const int right = width - kPadX - (endWidth > 0 ? endWidth + kGap : 0);
    // With a 90 pixel time at width 400, the texts run from 40 to 400 - 12 - 100 = 288, which
    // leaves 248. The floor of 1 keeps the room positive at widths too small for the icon and the
    // time.
    const int room = std::max(1, right - left);

    // The caller's name comes first: the badge stands beside it while both fit, else on a line of
    // its own under it.
    const QSize badgeSize = m_badge ? Pill::sizeFor(m_badge->label, m_badge->dot, font()) : QSize();
    // The test uses the uncut title. In a room of 248, a title of 150 with a badge of 30 needs 186
    // and keeps the badge beside it; a title of 230 needs 266 and sends the badge below.
    const bool badgeBeside = m_badge && titleMetrics.horizontalAdvance(m_title) + kBadgeGap + badgeSize.width() <= room;
    // The title may use the whole room, as a badge beside it was already found to fit.
    out.titleText = ui::elideRight(titleMetrics, m_title, room);
    const int titleWidth = titleMetrics.horizontalAdvance(out.titleText);
    const int titleHeight = std::max(titleMetrics.height(), badgeBeside ? badgeSize.height() : 0);
    out.title = QRect(left, kPadY, titleWidth, titleHeight);
    int textsEnd = kPadY + titleHeight;
    if (badgeBeside) {
        out.badge = QRect(QPoint(left + titleWidth + kBadgeGap, kPadY + (titleHeight - badgeSize.height()) / 2), badgeSize);
    } else if (m_badge) {
        out.badge = QRect(QPoint(left, textsEnd + 2), badgeSize);
        // QRect::bottom() is the last row inside the rectangle, so the next free one is 1 further.
        textsEnd = out.badge.bottom() + 1;
    }

    const FittedSubtitle subtitle = fitSubtitle(m_subtitleParts, m_subtitleFont, room, 2);
    out.subtitleText = subtitle.text();
    out.subtitleCut = subtitle.cut;
    // Cut, the subtitle wanted both its lines: a tile measured at a width too small for any of it
    // (as a list first lays its rows out) is then as tall as at its real width.
    const int lines = out.subtitleText.isEmpty() ? 0 : subtitle.cut ? 2 : int(out.subtitleText.count(QLatin1Char('\n'))) + 1;
    out.subtitle = QRect(left, textsEnd + 2, room, lines * subtitleMetrics.lineSpacing());

    const int endHeight = (m_start.isEmpty() ? 0 : startMetrics.height()) + (m_recording ? 4 + kRecordingIcon : 0);
    // The tallest of texts, end column and icon decides. A title of 20 and one subtitle line of 16
    // make 20 + 2 + 16 = 38; against an end column of 35 and the icon's 18 the tile is 16 + 38 =
    // 54 high.
    out.height = kPadY * 2 + std::max({textsEnd - kPadY + 2 + out.subtitle.height(), endHeight, kIcon});
    out.icon = QRect(kPadX, (out.height - kIcon) / 2, kIcon, kIcon);
    if (!m_start.isEmpty())
        out.start = QRect(width - kPadX - endWidth, kPadY, endWidth, startMetrics.height());
    // Without a start time out.start is an empty rectangle of height 0, and the mark moves up to
    // kPadY + 4.
    if (m_recording)
        out.recording = QRect(width - kPadX - kRecordingIcon, kPadY + out.start.height() + 4, kRecordingIcon, kRecordingIcon);
    m_layout.emplace(width, std::move(out));
    // The reference points into the cache: a call with another width or a font change ends its
    // life, so callers must not hold on to it.
    return m_layout->second;
}

QString CallTile::shownSubtitle() const
{
    return layoutAt(width()).subtitleText;
}

QString CallTile::shownTitle() const
{
    return layoutAt(width()).titleText;
}

QRect CallTile::badgeRect() const
{
    return layoutAt(width()).badge;
}

QRect CallTile::titleRect() const
{
    return layoutAt(width()).title;
}

int CallTile::heightForWidth(int width) const
{
    return layoutAt(width).height;
}

QSize CallTile::sizeHint() const
{
    // Before the tile has been laid out its own width says little; 320 is the least it is measured
    // at here.
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize CallTile::minimumSizeHint() const
{
    // Padding, icon, gap and 40 pixels of text make 92.
    return {kPadX * 2 + kIcon + kGap + 40, heightForWidth(kPadX * 2 + kIcon + kGap + 40)};
}

void CallTile::paintEvent(QPaintEvent* event)
{
    {
        // This painter has its own scope because Qt allows one active painter on a widget: it must
        // end before the base class paints. The stripe goes first, so what the base draws lies
        // over it.
        QPainter p(this);
        if (m_striped)
            p.fillRect(rect(), ui::tinted(T::field(), 0.5));
    }
    ClickableRow::paintEvent(event);
    const Layout& at = layoutAt(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(at.icon.topLeft(), icons::pixmap(m_glyph, m_glyphColour, kIcon));
    p.setFont(m_titleFont);
    p.setPen(T::text());
    p.drawText(at.title, Qt::AlignLeft | Qt::AlignVCenter, at.titleText);
    if (m_badge)
        Pill::paint(&p, at.badge.topLeft(), m_badge->label, m_badge->colour, m_badge->dot, font());
    p.setFont(m_subtitleFont);
    p.setPen(T::muted());
    p.drawText(at.subtitle, Qt::AlignLeft | Qt::AlignTop, at.subtitleText);
    // The time keeps the muted pen set for the subtitle.
    if (!m_start.isEmpty()) {
        p.setFont(m_startFont);
        p.drawText(at.start, Qt::AlignRight | Qt::AlignVCenter, m_start);
    }
    if (m_recording)
        p.drawPixmap(at.recording.topLeft(), icons::pixmap(L("play_circle_outline"), T::muted(), kRecordingIcon));
}

bool CallTile::event(QEvent* event)
{
    // A cut title or subtitle shows whole in the tool tip.
    if (event->type() == QEvent::ToolTip) {
        const Layout& at = layoutAt(width());
        const bool cut = at.titleText != m_title || at.subtitleCut;
        if (!cut) {
            QToolTip::hideText();
            // An ignored tool tip event with the old tip hidden leaves no stale text on screen
            // when nothing is cut.
            event->ignore();
            return true;
        }
        ui::showToolTip(static_cast<QHelpEvent*>(event)->globalPos(), m_title + QLatin1Char('\n') + m_subtitle, this);
        return true;
    }
    return ClickableRow::event(event);
}

void CallTile::changeEvent(QEvent* event)
{
    ClickableRow::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The new fonts can change the height, so after measuring is reset the parent layout must
        // be told to ask for it again.
        updateFonts();
        updateGeometry();
    }
}

}  // namespace orvo
