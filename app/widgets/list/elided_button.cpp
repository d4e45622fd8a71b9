#include "widgets/list/elided_button.h"

#include <algorithm>

namespace orvo {

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    setToolTip(QString());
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
    setText(fontMetrics().elidedText(m_caption, Qt::ElideRight, room).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

}  // namespace orvo
