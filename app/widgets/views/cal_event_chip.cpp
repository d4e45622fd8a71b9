/*
 * Paints the calendar's event chips and day boxes directly, without child widgets. The two
 * clickable widgets work in layers: their own background first, then the ClickableRow base
 * painting, then the focus ring and, on the chip, its content. Chip content is laid out from both
 * ends, with the icon and unread dot advancing from the left and the time taking space on the
 * right; the title is elided into what remains. The month cell and the plain day box share
 * paintDayBox, so a day looks the same in both.
 */
#include "widgets/views/cal_event_chip.h"

#include "i18n/l10n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QPainter>

namespace orvo {

namespace {

constexpr int kFullHeight = 26;
constexpr int kSmallHeight = 18;
constexpr int kDot = 5;

}  // namespace

CalEventChip::CalEventChip(CalEvent event, Size size, QWidget* parent)
    : ClickableRow(parent), m_event(std::move(event)), m_size(size)
{
    setObjectName(size == Size::full ? QStringLiteral("calChip") : QStringLiteral("calSmallChip"));
    setAccessibleName(m_event.title);
    setToolTip(m_event.title);
    setTintShape(6, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CalEventChip::sizeHint() const
{
    return {m_size == Size::full ? 140 : 80, m_size == Size::full ? kFullHeight : kSmallHeight};
}

// A layout may squeeze the chip to 24 pixels wide, but the height stays that of its size;
// paintEvent then has little or no room for the title.
QSize CalEventChip::minimumSizeHint() const
{
    return {24, sizeHint().height()};
}

void CalEventChip::paintEvent(QPaintEvent* event)
{
    const bool full = m_size == Size::full;
    const QColor c = colour();
    {
        // The scope ends this painter before the base class paints, because Qt allows only one
        // active painter on a widget at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(c, 0.12));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    ClickableRow::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        p.setPen(QPen(T::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pen width, so the stroke is not clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
    const int pad = full ? 6 : 4;
    const int iconSize = full ? 13 : 10;
    int x = pad;
    const int mid = height() / 2;
    p.drawPixmap(x, mid - iconSize / 2, icons::pixmap(m_event.icon, c, iconSize));
    x += iconSize + 4;
    if (m_event.unread) {
        p.setPen(Qt::NoPen);
        p.setBrush(T::accent());
        p.drawEllipse(QRectF(x, mid - kDot / 2.0, kDot, kDot));
        x += kDot + 4;
    }
    int right = width() - pad;
    if (full) {
        QFont timeFont = ui::sizedFont(font(), 10);
        const QString time = calendar::timeText(m_event.at, i18n::L10n::instance().lang());
        const int tw = QFontMetrics(timeFont).horizontalAdvance(time);
        p.setFont(timeFont);
        p.setPen(c);
        p.drawText(QRect(right - tw, 0, tw, height()), Qt::AlignVCenter | Qt::AlignRight, time);
        right -= tw + 6;
    }
    QFont titleFont = ui::sizedFont(font(), full ? 12 : 10);
    titleFont.setStrikeOut(m_event.done);
    p.setFont(titleFont);
    p.setPen(m_event.done ? T::muted() : T::text());
    // The room can go negative: a small chip 24 wide with an unread dot has right = 20 and x = 4 +
    // 14 + 9 = 27, hence the clamp to 0.
    const QString title = ui::elideRight(QFontMetrics(titleFont), m_event.title, qMax(0, right - x));
    p.drawText(QRect(x, 0, qMax(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

void paintDayBox(QWidget* widget, bool today)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = T::accent();
    p.setPen(QPen(today ? ui::tinted(accent, 0.45) : T::border(), 1));
    p.setBrush(today ? ui::tinted(accent, 0.07) : T::field());
    // Half a pixel inwards centres the 1-pixel border on whole pixels, so antialiasing does not
    // smear it over two.
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

CalDayBox::CalDayBox(bool today, QWidget* parent) : QWidget(parent), m_today(today)
{
    setObjectName(QStringLiteral("calDay"));
}

void CalDayBox::paintEvent(QPaintEvent*)
{
    paintDayBox(this, m_today);
}

CalMonthCell::CalMonthCell(bool today, QWidget* parent) : ClickableRow(parent), m_today(today)
{
    setObjectName(QStringLiteral("calMonthCell"));
    setTintShape(8, 0);
}

void CalMonthCell::paintEvent(QPaintEvent* event)
{
    // The box goes first, or it would be drawn over what the base class paints.
    paintDayBox(this, m_today);
    ClickableRow::paintEvent(event);
    if (hasFocus()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(T::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    }
}

}  // namespace orvo
