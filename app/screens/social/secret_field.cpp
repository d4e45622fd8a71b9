/*
 * Turns a plain line edit into a masked one with an eye action; the echo mode itself is the only
 * record of whether the value is shown.
 */
#include "screens/social/secret_field.h"

#include "theme/icons.h"
#include "theme/theme.h"

#include <QAction>
#include <QLineEdit>

#define L QStringLiteral

namespace orvo::social {

namespace {

void showMasked(QLineEdit* edit, QAction* eye, bool masked)
{
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Set after the echo mode, because QLineEdit::setEchoMode rewrites these hints and would drop
    // the first two when unmasking.
    Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (masked)
        hints |= Qt::ImhSensitiveData | Qt::ImhHiddenText;
    edit->setInputMethodHints(hints);
    eye->setIcon(icons::icon(masked ? L("visibility") : L("visibility_off"), Token::muted));
}

}  // namespace

void makeSecret(QLineEdit* edit, const QString& what, bool revealed, std::function<void(bool shown)> onReveal)
{
    QAction* eye = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye->setToolTip(what);
    eye->setObjectName(edit->objectName() + L("Eye"));
    showMasked(edit, eye, !revealed);
    QObject::connect(eye, &QAction::triggered, edit, [edit, eye, onReveal] {
        // Read before the switch: a masked box is about to be shown, so onReveal gets the new
        // state.
        const bool shown = edit->echoMode() == QLineEdit::Password;
        showMasked(edit, eye, !shown);
        if (onReveal)
            onReveal(shown);
    });
}

}  // namespace orvo::social
