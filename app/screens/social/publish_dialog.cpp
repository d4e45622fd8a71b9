/*
 * Builds the account picker from the JSON rows it is given and closes itself with the chosen ids.
 * Each tick box reports to toggle(), which keeps m_chosen and the enabled state of the publish
 * button in step. The button's handler passes those ids to closeDialogWith(); no request is sent
 * from here.
 */
#include "screens/social/publish_dialog.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/social/social_platforms.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/row_check_box.h"
#include "widgets/plain_text.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
// Left margin in pixels that lines the platform label up with the account name.
constexpr int kPlatformIndent = 30;
}  // namespace

PublishDialog::PublishDialog(QList<QJsonObject> accounts, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("publishDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel* title = ui::plainLabel(i18n::tr(L("post.choosePlatforms")), this);
    title->setObjectName(L("publishTitle"));
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 16, QFont::Bold));
    column->addWidget(title);

    auto* list = new QWidget(this);
    list->setObjectName(L("publishAccounts"));
    list->setMaximumWidth(kListWidth);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const QJsonObject& account : accounts) {
        const qint64 id = asInt(account.value(L("id")));
        const QString name = asString(account.value(L("account_name")));
        // Each account has its own inner layout without spacing, so name and platform stay
        // together while the outer layout keeps accounts 10 pixels apart.
        auto* entry = new QVBoxLayout;
        entry->setSpacing(0);
        // The account's name as it is: an "&" in it marks no shortcut.
        auto* tick = new RowCheckBox(ui::literalAmpersands(name.isEmpty() ? L("—") : name), list);
        tick->setObjectName(L("publishAccount_") + QString::number(id));
        entry->addWidget(tick);
        QLabel* platform = ui::plainLabel(social::platformLabel(asString(account.value(L("platform")))), list);
        platform->setObjectName(L("publishPlatform"));
        platform->setProperty("tone", L("muted"));
        platform->setWordWrap(true);
        // Under the account's name, past the tick box.
        platform->setContentsMargins(kPlatformIndent, 0, 0, 0);
        entry->addWidget(platform);
        rows->addLayout(entry);
        // The id is captured by value because the loop's variables are gone by the time the box is
        // toggled.
        connect(tick, &QCheckBox::toggled, this, [this, id](bool on) { toggle(id, on); });
    }
    column->addWidget(list);

    DialogButtonsOptions buttons;
    buttons.mainText = i18n::tr(L("act.publish"));
    buttons.mainName = L("publish");
    const DialogButtons made = addDialogButtons(column, this, buttons);
    m_publish = made.main;
    // Nothing is ticked at the start, so the button must begin disabled; toggle() only updates it
    // after a change.
    m_publish->setEnabled(false);
    connect(m_publish, &QPushButton::clicked, this, [this] {
        // Repeats the rule behind the enabled state, so the dialog cannot close with an empty
        // choice. Ticking 7 and then 3 gives 7, 3.
        if (!m_chosen.isEmpty())
            closeDialogWith(this, m_chosen.values());
    });
}

void PublishDialog::toggle(qint64 id, bool on)
{
    if (on)
        m_chosen.insert(id);
    else
        m_chosen.remove(id);
    // Recomputed after both branches: clearing the last tick disables the button again. m_publish
    // is set in the constructor, before a user can toggle a box.
    m_publish->setEnabled(!m_chosen.isEmpty());
}

}  // namespace orvo
