/*
 * Lays out a back arrow, a scroll area and a forward arrow, with the chips in a row inside the
 * area. The area's hidden horizontal scroll bar holds the only scroll state: arrows and wheel
 * change its value, and its signals decide which arrows show. The event filter handles the wheel
 * on the viewport and focus on the chips.
 */
#include "widgets/list/chip_strip.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace orvo {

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
        button->hide();
        return button;
    };
    m_back = arrow("chipsBack", "chevron_left");
    m_forward = arrow("chipsForward", "chevron_right");

    m_area = new QScrollArea(this);
    // The chips inside take the keyboard; the area around them is no stop of its own.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_area->setObjectName(QStringLiteral("chipArea"));
    ui::markScrollsSideways(m_area);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not disable it: its range and value still drive the scrolling.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->installEventFilter(this);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_chips = new QHBoxLayout(m_row);
    // Room around each chip for its focus ring.
    m_chips->setContentsMargins(2, 2, 2, 2);
    m_chips->setSpacing(8);
    // This stretch keeps the chips to the left and has to stay the last item, since setChips()
    // counts on it.
    m_chips->addStretch(1);
    m_area->setWidget(m_row);

    line->addWidget(m_back);
    line->addWidget(m_area, 1);
    line->addWidget(m_forward);
    // A step is two thirds of the visible width, so at 300 pixels it moves 200 and leaves 100 of
    // the old view for orientation.
    connect(m_back, &QToolButton::clicked, this, [this] { scrollBy(-m_area->viewport()->width() * 2 / 3); });
    connect(m_forward, &QToolButton::clicked, this, [this] { scrollBy(m_area->viewport()->width() * 2 / 3); });
    QScrollBar* bar = m_area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChipStrip::updateArrows);
    // A resize or new chips can change the range while the value stays the same, so both signals
    // are needed.
    connect(bar, &QScrollBar::rangeChanged, this, &ChipStrip::updateArrows);
}

void ChipStrip::setChips(const QList<QPushButton*>& chips)
{
    // Stops at one item to spare the stretch. Deleting a layout item does not delete its widget,
    // so the old chip goes separately, and later, in case one of its own signals led here. A chip
    // already in the row must therefore not be passed in again.
    while (m_chips->count() > 1) {
        QLayoutItem* item = m_chips->takeAt(0);
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (QPushButton* chip : chips) {
        chip->setParent(m_row);
        chip->installEventFilter(this);
        m_chips->insertWidget(m_chips->count() - 1, chip);
        chip->show();
    }
    m_area->setFixedHeight(m_row->sizeHint().height());
    updateArrows();
}

void ChipStrip::scrollBy(int dx)
{
    QScrollBar* bar = m_area->horizontalScrollBar();
    // The scroll bar clamps the value to its range, so a step past either end stops there.
    bar->setValue(bar->value() + dx);
}

void ChipStrip::updateArrows()
{
    const QScrollBar* bar = m_area->horizontalScrollBar();
    m_back->setVisible(bar->value() > bar->minimum());
    m_forward->setVisible(bar->value() < bar->maximum());
}

bool ChipStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        // A vertical wheel turn over the chips moves them sideways.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A turn of -120 scrolls 60 pixels forward and +120 scrolls 60 back; a sideways delta wins
        // over a vertical one.
        scrollBy(-(delta.x() != 0 ? delta.x() : delta.y()) / 2);
        // Consumed, so that a page around the strip does not scroll as well.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* chip = qobject_cast<QWidget*>(watched); chip && chip->parentWidget() == m_row)
            m_area->ensureWidgetVisible(chip, 24, 0);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvo
