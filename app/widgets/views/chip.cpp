/*
 * Configures a wrapping button as a chip with an optional muted icon; an empty icon name clears
 * it.
 */
#include "widgets/views/chip.h"

#include "theme/icons.h"

namespace orvo {

Chip::Chip(const QString& text, QWidget* parent) : WrapButton(text, parent)
{
    setObjectName(QStringLiteral("chip"));
    setProperty("chip", true);
    // Otherwise Enter in a QDialog could press the chip.
    setAutoDefault(false);
    setIconSize(QSize(16, 16));
}

Chip::Chip(const QString& text, const QString& iconName, QWidget* parent) : Chip(text, parent) { setIconName(iconName); }

void Chip::setIconName(const QString& iconName)
{
    m_iconName = iconName;
    setIcon(iconName.isEmpty() ? QIcon() : icons::icon(iconName, Token::muted));
}

}  // namespace orvo
