#include "widgets/list/elided_button.h"

#include "widgets/ui_helpers.h"

#include <algorithm>

namespace orvo {

namespace {
// The padding on both sides and the gap after the icon.
constexpr int kCaptionInset = 2 * 22 + 8;
}  // namespace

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

QSize ElidedButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    // The room elide() leaves for the caption, so that at this width nothing is cut.
    hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(m_caption) + kCaptionInset + iconSize().width() + 1));
    return hint;
}

void ElidedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidedButton::elide()
{
    // Room for the padding, the icon and its gap.
    const int room = std::max(20, width() - kCaptionInset - iconSize().width());
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, room);
    setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Cut short, the caption shows whole in the tool tip.
    setToolTip(shown == m_caption ? QString() : m_caption);
}

}  // namespace orvo
