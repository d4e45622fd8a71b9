/*
 * Builds a dialog with a header, a note and two labelled read-only values, each with its own copy
 * button. The constructor installs the vertical layout and then hands each value to copyRow(),
 * which appends a caption and a field row to that same layout.
 */
#include "screens/social/webhook_dialog.h"

#include "i18n/i18n.h"
#include "platform/clipboard_text.h"
#include "platform/platform.h"
#include "screens/social/secret_field.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

WebhookDialog::WebhookDialog(WebhookInfo info, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("webhookDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(i18n::tr(L("mkt2.sa.webhookInfo")), this));
    QLabel* note = ui::plainLabel(i18n::tr(L("mkt2.sa.webhookFbNote")), this);
    note->setObjectName(L("webhookNote"));
    note->setWordWrap(true);
    note->setProperty("tone", L("muted"));
    column->addWidget(note);
    copyRow(i18n::tr(L("mkt2.sa.callbackUrl")), info.callbackUrl, false, L("callbackUrl"));
    copyRow(i18n::tr(L("mkt2.sa.verifyToken")), info.verifyToken, true, L("verifyToken"));
    auto* close = ui::textButton(i18n::tr(L("common.close")), L("webhookClose"), this);
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    column->addWidget(close, 0, Qt::AlignRight);
}

// Needs the QVBoxLayout the constructor installs first: the cast gives null without it, and the
// calls on layout below rely on it. The name becomes the field's object name and, with "Copy"
// added, the button's, as in callbackUrl and callbackUrlCopy.
void WebhookDialog::copyRow(const QString& label, const QString& value, bool secret, const QString& name)
{
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    QLabel* caption = ui::plainLabel(label, this);
    caption->setWordWrap(true);
    caption->setProperty("tone", L("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 12));
    layout->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* box = new QLineEdit(value.isEmpty() ? L("—") : value, this);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(ui::monoFont(box->font(), 13));
    // setText() leaves the cursor at the end, so a long address would show its tail; this shows
    // its start.
    box->setCursorPosition(0);
    box->setAccessibleName(label);
    // An empty secret is left unmasked, so that its dash can be read.
    if (secret && !value.isEmpty())
        social::makeSecret(box, label, false);
    row->addWidget(box, 1);
    auto* copy = new QToolButton(this);
    copy->setObjectName(name + L("Copy"));
    copy->setIcon(icons::icon(L("content_copy"), Token::muted));
    copy->setAutoRaise(true);
    copy->setFocusPolicy(Qt::StrongFocus);
    copy->setToolTip(i18n::tr(L("common.copy")));
    copy->setAccessibleName(i18n::tr(L("common.copy")) + L(" ") + label);
    copy->setEnabled(!value.isEmpty());
    // Captures the value rather than reading the field, so the copy depends neither on the masking
    // nor on the dash. Without a clipboard it returns before the alert, so no copy is announced
    // that did not happen.
    onPress(copy, [this, value] {
        platform::ClipboardText* clipboard = platform::Registry::clipboardText();
        if (!clipboard)
            return;
        clipboard->writeText(value);
        spawn(showAppAlert(this, i18n::tr(L("mkt2.sa.copied"))));
    });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    layout->addLayout(row);
}

}  // namespace orvo
