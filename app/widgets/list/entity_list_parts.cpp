/*
 * Implements the painted and scrolling pieces of a list page, which share theme colours but no
 * state. Those that depend on outside changes listen for them: the loading bar ties its animation
 * to being shown, the chip strip follows its scroll bar, and the corner mask filters its card's
 * events. The others paint from their current properties or are set up once.
 */
#include "widgets/list/entity_list_parts.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/ui_helpers.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace orvo {

// ----- LoadingBar ----------------------------------------------------------------------------

LoadingBar::LoadingBar(QWidget* parent, int thickness) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("loadingBar"));
    setFixedHeight(thickness);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1500);
    // Minus one loops without end, so syncAnimation() is what stops it.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
}

void LoadingBar::setActive(bool active)
{
    // A repeated call returns early, so the running sweep is not disturbed.
    if (m_active == active)
        return;
    m_active = active;
    syncAnimation();
    update();
}

void LoadingBar::syncAnimation()
{
    // Both conditions are needed: a bar activated while hidden starts when it is shown, and a
    // hidden one does not keep waking the program to repaint. The show and hide events run this
    // same check.
    if (m_active && isVisible())
        m_animation->start();
    else
        m_animation->stop();
}

void LoadingBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncAnimation();
}

void LoadingBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncAnimation();
}

void LoadingBar::paintEvent(QPaintEvent*)
{
    // An idle bar paints nothing but still takes up its fixed height.
    if (!m_active)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ui::tinted(T::accent(), 0.18));
    // A segment a third of the width long sweeps across, easing in and out.
    const qreal w = width();
    // The cosine maps phase 0, 0.5 and 1 to 0, 0.5 and 1, with slow ends and a fast middle.
    const qreal eased = 0.5 - 0.5 * std::cos(m_phase * M_PI);
    const qreal segment = w / 3.0;
    // The sweep starts and ends outside the bar, which hides the jump when the loop restarts. At
    // width 300 the segment is 100 long, and x goes from -100 through 100 at half time to 300.
    const qreal x = -segment + eased * (w + segment);
    painter.fillRect(QRectF(x, 0, segment, height()), T::accent());
}

// ----- RowCheckBox ---------------------------------------------------------------------------

namespace {
constexpr int kBoxCell = 36;  // the box's hit area; the box itself is 18 wide
constexpr int kTextGap = 4;
}  // namespace

RowCheckBox::RowCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize RowCheckBox::sizeHint() const
{
    // Must match the layout in paintEvent(): a text 40 wide gives 36 + 4 + 40 = 80, and no text
    // leaves just the square cell.
    const int textWidth = text().isEmpty() ? 0 : kTextGap + fontMetrics().horizontalAdvance(text());
    return {kBoxCell + textWidth, std::max(kBoxCell, fontMetrics().height())};
}

bool RowCheckBox::hitButton(const QPoint& pos) const
{
    // The whole widget toggles the box, including any empty space after the text.
    return rect().contains(pos);
}

void RowCheckBox::enterEvent(QEnterEvent* event)
{
    QCheckBox::enterEvent(event);
    // Hover is tracked here because paintEvent() draws the box itself and needs the state passed
    // in.
    m_hovered = true;
    update();
}

void RowCheckBox::leaveEvent(QEvent* event)
{
    QCheckBox::leaveEvent(event);
    m_hovered = false;
    update();
}

void RowCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The cell sits at the left edge, centred vertically: in a height of 48 it starts at y = 6.
    const QRect box(0, (height() - kBoxCell) / 2, kBoxCell, kBoxCell);
    // A disabled box shows no hover even with the pointer over it.
    paintCheckBox(painter, box, isChecked(), m_hovered && isEnabled());
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? T::text() : T::muted());
        painter.drawText(rect().adjusted(kBoxCell + kTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - kBoxCell - kTextGap));
    }
}

// ----- AccentBand ----------------------------------------------------------------------------

AccentBand::AccentBand(QWidget* parent) : QWidget(parent) {}

void AccentBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The dark theme gets the stronger tint, 0.18 against 0.10.
    painter.setBrush(ui::tinted(T::accent(), T::isDark() ? 0.18 : 0.10));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

// ----- ChipStrip -----------------------------------------------------------------------------

ChipStrip::ChipStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chipStrip"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    const auto arrow = [this](const char* name, const char* glyph) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icons::icon(QString::fromLatin1(glyph), Token::muted));
        button->setIconSize(QSize(20, 20));
        // The chips themselves are reached with Tab; the arrows are for the pointer.
        button->setFocusPolicy(Qt::NoFocus);
        // Arrows start hidden; updateArrows() shows one once there is something to scroll to on
        // its side.
        button->hide();
        return button;
    };
    m_back = arrow("chipsBack", "chevron_left");
    m_forward = arrow("chipsForward", "chevron_right");

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("chipArea"));
    // The chips inside take the keyboard; the area around them is no stop of its own.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setFrameShape(QFrame::NoFrame);
    // The row grows to fill a wide viewport but is not squeezed below its minimum width, and that
    // excess is what gives the bar a range.
    m_area->setWidgetResizable(true);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events are delivered to the viewport rather than to the scroll area, so the filter
    // goes there.
    m_area->viewport()->installEventFilter(this);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_chips = new QHBoxLayout(m_row);
    // Room around each chip for its focus ring.
    m_chips->setContentsMargins(2, 2, 2, 2);
    m_chips->setSpacing(8);
    m_chips->addStretch(1);
    // The area takes ownership of the row, which is why it was created without a parent.
    m_area->setWidget(m_row);

    line->addWidget(m_back);
    line->addWidget(m_area, 1);
    line->addWidget(m_forward);
    // The product is taken before the division, so a viewport of 200 gives a step of 133 rather
    // than losing the fraction early.
    connect(m_back, &QToolButton::clicked, this, [this] { scrollBy(-m_area->viewport()->width() * 2 / 3); });
    connect(m_forward, &QToolButton::clicked, this, [this] { scrollBy(m_area->viewport()->width() * 2 / 3); });
    QScrollBar* bar = m_area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChipStrip::updateArrows);
    connect(bar, &QScrollBar::rangeChanged, this, &ChipStrip::updateArrows);
}

void ChipStrip::setChips(const QList<QPushButton*>& chips)
{
    // Items are taken from the front until only the trailing stretch is left.
    while (m_chips->count() > 1) {
        QLayoutItem* item = m_chips->takeAt(0);
        if (QWidget* old = item->widget()) {
            // Hidden at once, because the deletion waits for the event loop and the old chip would
            // otherwise stay visible until then.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (QPushButton* chip : chips) {
        chip->setParent(m_row);
        chip->installEventFilter(this);
        // Inserting before the last item keeps the given order: the first chip goes to index 0,
        // the next to 1, and the stretch stays at the end.
        m_chips->insertWidget(m_chips->count() - 1, chip);
        chip->show();
    }
    // The area does not scroll vertically, so its height is fixed to what the row needs. With an
    // empty list only the row's margins count.
    m_area->setFixedHeight(m_row->sizeHint().height());
    updateArrows();
}

void ChipStrip::scrollBy(int dx)
{
    QScrollBar* bar = m_area->horizontalScrollBar();
    bar->setValue(bar->value() + dx);
}

void ChipStrip::updateArrows()
{
    const QScrollBar* bar = m_area->horizontalScrollBar();
    // When all chips fit, minimum and maximum are equal and both arrows hide.
    m_back->setVisible(bar->value() > bar->minimum());
    m_forward->setVisible(bar->value() < bar->maximum());
}

bool ChipStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        // A vertical wheel turn over the chips moves them sideways.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // The sign is flipped because a wheel turned towards the user reports a negative delta,
        // which should move forward.
        scrollBy(-(delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // The parent check limits this to chips of the row. The 24 pixels of margin let part of
        // the neighbouring chip show, and the event still goes on to the chip.
        if (auto* chip = qobject_cast<QWidget*>(watched); chip && chip->parentWidget() == m_row)
            m_area->ensureWidgetVisible(chip, 24, 0);
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* bulkActionButton(const QString& icon, const QString& label, bool destructive, QWidget* parent)
{
    // The parent owns the button; with a null parent the caller does.
    auto* button = new QPushButton(label, parent);
    button->setProperty("variant", QStringLiteral("text"));
    if (destructive)
        button->setProperty("tone", QStringLiteral("danger"));
    if (destructive)
        button->setIcon(icons::icon(icon, QColor(kErrorRgb)));
    else
        button->setIcon(icons::icon(icon, Token::accent));
    return button;
}

// ----- CardCornerMask ------------------------------------------------------------------------

CardCornerMask::CardCornerMask(QWidget* card, int radius) : QWidget(card), m_card(card), m_radius(radius)
{
    setObjectName(QStringLiteral("cardCornerMask"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a system background, the area inside the border keeps showing the children beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(card->rect());
    // The mask is a child of the card it watches, so it is destroyed along with it and m_card
    // stays valid for its use here.
    card->installEventFilter(this);
    raise();
}

bool CardCornerMask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_card) {
        if (event->type() == QEvent::Resize)
            setGeometry(m_card->rect());
        else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

QColor CardCornerMask::outsideColour() const
{
    // The first surface around the card decides what shows outside its corners.
    for (const QWidget* w = m_card->parentWidget(); w; w = w->parentWidget()) {
        // An ancestor without the property yields an empty string, matches none of the names and
        // is passed over.
        const QString surface = w->property("surface").toString();
        if (surface == QLatin1String("card") || surface == QLatin1String("dialog") || surface == QLatin1String("sheet"))
            return T::card();
        if (surface == QLatin1String("sidebar"))
            return T::sidebar();
        if (surface == QLatin1String("page"))
            return T::bg();
        // Checked after the surface names, so a dialog marked "page" gives the page colour and
        // only an unmarked one falls back to the card colour.
        if (qobject_cast<const QDialog*>(w))
            return T::card();
    }
    return T::bg();
}

void CardCornerMask::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A default QSize is invalid and equals no real widget size, so the first paint builds the
    // path; later paints reuse it until the size changes.
    if (m_outsideFor != size()) {
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(box, m_radius, m_radius);
        // The full rectangle minus the rounded one leaves the four corners and a half-pixel rim,
        // which the border then covers.
        m_outside = outside.subtracted(inside);
        m_outsideFor = size();
    }
    painter.fillPath(m_outside, outsideColour());
    painter.setPen(QPen(T::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

}  // namespace orvo
