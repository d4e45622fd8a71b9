/*
 * Draws one result row and turns mouse and keyboard input into a single activated() signal. The
 * labels are child widgets, so paintEvent() adds only the highlight behind them. Hover and focus
 * are not stored: the enter, leave and focus handlers just ask for a repaint, and painting queries
 * the current state.
 */
#include "widgets/picker_row.h"

#include "theme.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

PickerRow::PickerRow(const QString& title, const QString& subtitle, QWidget* leading, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pickerRow"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(14);
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = ui::plainLabel(title, this);
    m_title->setObjectName(QStringLiteral("pickerRowTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14));
    // Ignored makes the layout disregard the text's own width, so a long title cannot push the row
    // wider than the list, which has no horizontal scroll bar. The subtitle below follows the same
    // rule.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    m_subtitle = ui::plainLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("pickerRowSubtitle"));
    m_subtitle->setProperty("tone", QStringLiteral("muted"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12.5));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A hidden label takes no room in the layout, so a row without a subtitle keeps no blank
    // second line.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    setMinimumHeight(48);
}

QString PickerRow::title() const { return m_title->text(); }

QString PickerRow::subtitle() const { return m_subtitle->text(); }

void PickerRow::paintEvent(QPaintEvent*)
{
    if (!underMouse() && !hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Focus wins over hover: a row with both gets the stronger tint.
    p.setBrush(ui::tinted(T::text(), hasFocus() ? 0.10 : 0.06));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

void PickerRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing on the row and letting go outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        Q_EMIT activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PickerRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        Q_EMIT activated();
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void PickerRow::enterEvent(QEnterEvent*) { update(); }
void PickerRow::leaveEvent(QEvent*) { update(); }
void PickerRow::focusInEvent(QFocusEvent*) { update(); }
void PickerRow::focusOutEvent(QFocusEvent*) { update(); }

}  // namespace orvo
