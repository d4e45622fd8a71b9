#include "widgets/list/elided_button.h"

#include "widgets/ui_helpers.h"

#include <algorithm>

namespace orvo {

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui::markElidesText(this);
}

void ElidedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    elide();
}

QSize ElidedButton::minimumSizeHint() const
{
    return {80, QPushButton::minimumSizeHint().height()};
}

void ElidedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidedButton::elide()
{
    // Room for the padding, the icon and its gap.
    const int room = std::max(20, width() - 2 * 22 - iconSize().width() - 8);
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, room);
    setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Cut short, the caption shows whole in the tool tip.
    setToolTip(shown == m_caption ? QString() : m_caption);
}

}  // namespace orvo
