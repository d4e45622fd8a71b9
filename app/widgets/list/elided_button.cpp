/*
 * Keeps the whole caption apart from the button's text, which is cut again whenever the caption or
 * the width changes. The size hints measure the whole caption, so a cut text does not shrink the
 * room the button asks for.
 */
#include "widgets/list/elided_button.h"

#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/wrap_button.h"

#include <QStyleOptionButton>

#include <algorithm>

namespace orvo {

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent)
{
    // Ignored lets a layout make the button narrower than its hint, which cutting depends on;
    // setCuts(false) changes this to Preferred.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui::markElidesText(this);
}

void ElidedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    elide();
    updateGeometry();
}

void ElidedButton::setCuts(bool cuts)
{
    if (cuts == m_cuts)
        return;
    m_cuts = cuts;
    setSizePolicy(cuts ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::markElidesText(this, cuts);
    updateGeometry();
}

QSize ElidedButton::minimumSizeHint() const
{
    if (!m_cuts)
        return sizeHint();
    return {80, QPushButton::minimumSizeHint().height()};
}

QSize ElidedButton::sizeHint() const
{
    // The base hint measures the text now shown, which may be cut, so the whole caption is
    // measured as well.
    QSize hint = QPushButton::sizeHint();
    // The room elide() leaves for the caption, so that at this width nothing is cut.
    hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(m_caption) + overhead() + 1));
    return hint;
}

int ElidedButton::overhead() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return labelChrome(this, option);
}

void ElidedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidedButton::elide()
{
    const int room = std::max(20, width() - overhead());
    const QString shown = ui::elideRight(fontMetrics(), m_caption, room);
    // A single ampersand in button text marks a shortcut key, so it is escaped for display only;
    // the comparison below uses the unescaped text.
    setText(ui::literalAmpersands(shown));
    // Cut short, the caption shows whole in the tool tip.
    setToolTip(shown == m_caption ? QString() : m_caption);
}

}  // namespace orvo
