#include "widgets/dialogs/back_button.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/icons.h"
#include "widgets/dialogs/dialog_hosted.h"
#include "widgets/dialogs/modal_layer.h"

#include <QEvent>

namespace orvo {

BackButton::BackButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("backButton"));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click leaves no focus mark; the keyboard does
    connect(this, &QToolButton::clicked, this, &BackButton::onClicked);
    syncLook();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &BackButton::relabel);
}

bool BackButton::event(QEvent* event)
{
    // A screen is often made first and handed to its dialog afterwards: look again once the
    // button is in its final place.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        syncLook();
    return QToolButton::event(event);
}

void BackButton::syncLook()
{
    const bool hosted = DialogHosted::of(this);
    if (hosted == m_closesDialog && !icon().isNull())
        return;
    m_closesDialog = hosted;
    setIcon(icons::icon(hosted ? QStringLiteral("close") : QStringLiteral("arrow_back"), Token::muted));
    relabel();
}

void BackButton::relabel()
{
    // Only the close form has a text of its own; the arrow speaks for itself.
    setToolTip(m_closesDialog ? i18n::tr(QStringLiteral("common.close")) : QString());
}

void BackButton::onClicked()
{
    syncLook();
    if (m_closesDialog)
        requestCloseDialog(this);
    else
        Q_EMIT backRequested();
}

}  // namespace orvo
