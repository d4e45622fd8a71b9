/*
 * Measures and draws a capsule label, both as a widget and for callers with a painter of their
 * own. sizeFor() and paint() share the same font and paddings, so a measured pill fits what is
 * drawn; the widget's size hints and paintEvent() rest on them.
 */
#include "widgets/views/pill.h"

#include "widgets/ui_helpers.h"

#include <QFontMetrics>
#include <QPainter>

namespace orvo {

namespace {

constexpr int kPadX = 9;
constexpr int kPadY = 4;
constexpr int kDot = 6;
constexpr int kDotGap = 5;
constexpr qreal kFillOpacity = 0.14;

}  // namespace

Pill::Pill(const QString& label, const QColor& colour, bool dot, QWidget* parent)
    : QWidget(parent), m_label(label), m_colour(colour), m_dot(dot)
{
    setObjectName(QStringLiteral("pill"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setToolTip(label);
}

void Pill::setElides(bool elides)
{
    if (elides == m_elides)
        return;
    m_elides = elides;
    ui::markElidesText(this, elides);
    // The minimum width depends on m_elides, so the layout has to ask again.
    updateGeometry();
}

// The colour handed on here is only today's value; once m_token is set, colour() looks the token
// up at each paint, so a plain update() is enough after a theme change.
Pill::Pill(const QString& label, Token colour, bool dot, QWidget* parent) : Pill(label, T::color(colour), dot, parent)
{
    m_token = colour;
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, qOverload<>(&QWidget::update));
}

Pill::Pill(const PillStyle& style, QWidget* parent) : Pill(style.label, style.colour, style.dot, parent) {}

QColor Pill::colour() const { return m_token ? T::color(*m_token) : m_colour; }

QFont Pill::pillFont(const QFont& base) { return ui::sizedFont(base, 11.5, QFont::DemiBold); }

QSize Pill::sizeFor(const QString& label, bool dot, const QFont& base)
{
    const QFontMetrics fm(pillFont(base));
    // A label 40 pixels wide with a dot needs 40 + 6 + 5 = 51, and 69 with the padding on both
    // sides.
    const int content = fm.horizontalAdvance(label) + (dot ? kDot + kDotGap : 0);
    return {content + 2 * kPadX, fm.height() + 2 * kPadY};
}

void Pill::paint(QPainter* painter, const QPoint& topLeft, const QString& label, const QColor& colour, bool dot,
                 const QFont& base, int maxWidth)
{
    const QFont font = pillFont(base);
    const QFontMetrics fm(font);
    QSize size = sizeFor(label, dot, base);
    QString shown = label;
    if (maxWidth >= 0 && size.width() > maxWidth) {
        // The same pill held to 50 pixels leaves 50 - 18 - 11 = 21 for the text; the floor of 0
        // covers widths below the padding.
        const int room = std::max(0, maxWidth - 2 * kPadX - (dot ? kDot + kDotGap : 0));
        shown = ui::elideRight(fm, label, room);
        size.setWidth(maxWidth);
    }
    const QRectF box{QPointF(topLeft), QSizeF(size)};

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ui::tinted(colour, kFillOpacity));
    // Radius 20 on a box lower than 40 is a capsule.
    const qreal radius = std::min<qreal>(20, box.height() / 2);
    painter->drawRoundedRect(box, radius, radius);

    qreal x = box.left() + kPadX;
    if (dot) {
        painter->setBrush(colour);
        painter->drawEllipse(QRectF(x, box.center().y() - kDot / 2.0, kDot, kDot));
        x += kDot + kDotGap;
    }
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(QRectF(x, box.top(), box.right() - kPadX - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      shown);
    painter->restore();
}

QSize Pill::sizeHint() const { return sizeFor(m_label, m_dot, font()); }

QSize Pill::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    if (!m_elides)
        return natural;
    const QSize least = sizeFor(QStringLiteral("W\u2026"), m_dot, font());
    // A label shorter than this sample keeps its natural width as the minimum.
    return {std::min(natural.width(), least.width()), natural.height()};
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize natural = sizeHint();
    const int y = (height() - natural.height()) / 2;
    // Passing the width cuts the label whenever the widget is too narrow, whatever m_elides says;
    // that flag only changes how far a layout may shrink it.
    paint(&painter, QPoint(0, y), m_label, colour(), m_dot, font(), width());
}

}  // namespace orvo
