/*
 * Builds small icon buttons and copies text to the clipboard. Both button overloads go through one
 * helper that sets everything but the icon, so they differ only in where the colour comes from: a
 * theme token or a fixed RGB value.
 */
#include "screens/telephony/pbx_parts.h"

#include "i18n/i18n.h"
#include "platform/clipboard_text.h"
#include "platform/platform.h"
#include "theme/icons.h"
#include "widgets/views/snack_bar.h"

#include <QToolButton>

#define L QStringLiteral

namespace orvo {

namespace {

QToolButton* bareButton(const QString& toolTip, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    return button;
}

}  // namespace

QToolButton* pbxIconButton(const QString& icon, const QString& toolTip, const QString& objectName, Token colour,
                           QWidget* parent)
{
    QToolButton* button = bareButton(toolTip, objectName, parent);
    button->setIcon(icons::icon(icon, colour));
    return button;
}

QToolButton* pbxIconButton(const QString& icon, const QString& toolTip, const QString& objectName, QRgb colour,
                           QWidget* parent)
{
    QToolButton* button = bareButton(toolTip, objectName, parent);
    button->setIcon(icons::icon(icon, QColor(colour)));
    return button;
}

void pbxCopy(QWidget* from, const QString& text)
{
    platform::ClipboardText* clipboard = platform::Registry::clipboardText();
    // Without a clipboard the call ends here, so "Copied" is not shown for a copy that did not
    // happen.
    if (!clipboard)
        return;
    clipboard->writeText(text);
    // The text is copied even when `from` is hidden; only the snack bar depends on it being
    // visible.
    if (from->isVisible())
        showSnackBar(from, i18n::tr(L("pbx.copied")));
}

}  // namespace orvo
