/*
 * Builds the contents of two modal sheets from data the caller has already loaded; nothing here
 * sends a request. Each view lays itself out once, in its constructor, so its texts stay in the
 * language of that moment. The role's sheet just shows what it was given, while the templates'
 * sheet gives an answer: pressing a card closes the dialog with that template's id, and the close
 * button closes it without one. The caller awaits the dialog and reads that answer.
 */
#include "screens/admin/role_sheets.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/role_form_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// QStringLiteral lays out the string data at compile time, so L takes a string literal and not a
// variable.
#define L QStringLiteral

namespace orvo {

namespace {

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    QLabel* title = ui::plainLabel(text, parent);
    title->setObjectName(L("sheetTitle"));
    title->setFont(ui::sizedFont(title->font(), 18, QFont::Bold));
    title->setWordWrap(true);
    return title;
}

// The "tone" property is there for style sheet rules. Qt matches such rules when it polishes a
// widget, so the property is set while the label is being made; a later change would need the
// label polished again.
QLabel* mutedLine(const QString& text, QWidget* parent, int px = 12)
{
    QLabel* line = ui::plainLabel(text, parent);
    line->setProperty("tone", L("muted"));
    line->setFont(ui::sizedFont(line->font(), px));
    line->setWordWrap(true);
    return line;
}

}  // namespace

// The key line is added even when it is empty, while an empty description or permission list
// leaves out its widget altogether. `detail` is not stored: the widgets keep the texts they need
// from it.
RoleDetailView::RoleDetailView(roles::RoleDetail detail, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("roleDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    const QString name = roles::roleName(detail.role);
    column->addWidget(titleLabel(name.isEmpty() ? L("—") : name, this));
    QLabel* key = mutedLine(asString(detail.role.value(L("role_key"))), this);
    key->setObjectName(L("roleKey"));
    column->addWidget(key);
    const QString description = asString(detail.role.value(L("description")));
    if (!description.isEmpty()) {
        QLabel* text = ui::plainLabel(description, this);
        text->setObjectName(L("roleDescription"));
        text->setWordWrap(true);
        column->addWidget(text);
    }
    // The counts say what the figures are: side by side where they fit, else one under the other.
    auto* countRow = new QWidget(this);
    auto* counts = new FlowLayout(countRow, 8, 6);
    counts->setContentsMargins(0, 0, 0, 0);
    // The translated text marks the place of the number with "{n}": for 12 users the mark becomes
    // "12". A translation that lacks the mark would show no number at all.
    auto* users = new Pill(i18n::tr(L("role.usersCount")).replace(L("{n}"), QString::number(detail.userCount)), Token::accent, false, this);
    users->setObjectName(L("usersPill"));
    auto* permissions =
        new Pill(i18n::tr(L("role.permissionsCount")).replace(L("{n}"), QString::number(detail.permissionCount)), Token::accent, false, this);
    permissions->setObjectName(L("permissionsPill"));
    counts->addWidget(users);
    counts->addWidget(permissions);
    column->addWidget(countRow);
    if (!detail.permissions.isEmpty()) {
        auto* chips = new QWidget(this);
        chips->setObjectName(L("permissionChips"));
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 4, 0, 0);
        const bool armenian = i18n::L10n::instance().lang() == QLatin1String("hy");
        for (const QJsonObject& p : detail.permissions) {
            const std::optional<QString> hy = asStringOrNull(p.value(L("permission_name_hy")));
            // A permission without an Armenian name falls back to `permission_name`, so in
            // Armenian the chips can mix both languages.
            const QString label = armenian && hy ? *hy : asString(p.value(L("permission_name")));
            flow->addWidget(new Pill(label, Token::muted, false, chips));
        }
        column->addWidget(chips);
    }
    // Takes up the spare height, so that in a tall sheet the content stays together at the top.
    column->addStretch(1);
}

// The list is moved into `m_templates` before the body runs, so the body has to read the member:
// the parameter is already emptied by then.
RoleTemplatesView::RoleTemplatesView(QList<QJsonObject> templates, QWidget* parent)
    : QWidget(parent), m_templates(std::move(templates))
{
    setObjectName(L("roleTemplates"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(titleLabel(i18n::tr(L("role.templates")), this));
    if (m_templates.isEmpty()) {
        QLabel* empty = mutedLine(i18n::tr(L("role.templatesEmpty")), this, 14);
        empty->setObjectName(L("templatesEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(80);
        column->addWidget(empty);
    } else {
        CardGridOptions look;
        // One column at any width; the rule ignores the width it is given.
        look.columnsRule = [](int) { return 1; };
        look.fitHeight = true;
        look.spacing = 8;
        m_cards = new CardGrid(look, this);
        m_cards->setObjectName(L("templateCards"));
        // These callbacks, and the one for a pressed card below, get an index and look it up in
        // `m_templates` when they run. The list must therefore keep its order and length while the
        // grid lives, which holds because nothing changes it after the constructor.
        m_cards->setCards(int(m_templates.size()), [this](int i, QWidget* host) { return card(m_templates[i], host); },
                          [this](int i) { return QString::number(asInt(m_templates[i].value(L("id")))); });
        connect(m_cards, &CardGrid::cardActivated, this,
                [this](int i) { closeDialogWith(this, asInt(m_templates[i].value(L("id")))); });
        column->addWidget(m_cards);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* close = ui::textButton(i18n::tr(L("common.close")), L("closeTemplates"), this);
    // Closes without an id, on which RolesScreen::showTemplates ends without opening the editor.
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(this); });
    buttons->addWidget(close);
    column->addLayout(buttons);
}

QWidget* RoleTemplatesView::card(const QJsonObject& entry, QWidget* parent) const
{
    auto* card = new QWidget(parent);
    card->setObjectName(L("templateCard"));
    card->setProperty("surface", L("card"));
    card->setProperty("hoverable", true);
    // Lets the style paint the background of this bare QWidget, which the "surface" property needs
    // to be seen.
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    const bool armenian = i18n::L10n::instance().lang() == QLatin1String("hy");
    QString name = roles::templateName(entry, i18n::L10n::instance().lang());
    if (name.isEmpty() && !armenian)
        name = L("—");
    auto* title = new ElidedLabel(name, card);
    title->setObjectName(L("templateName"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::Bold));
    top->addWidget(title, 1);
    top->addWidget(new Pill(i18n::tr(L("role.templateBadge")), QColor(kSecondaryRgb), false, card));
    column->addLayout(top);
    const QString description = asString(entry.value(L("description")));
    if (!description.isEmpty()) {
        QLabel* text = mutedLine(description, card);
        text->setObjectName(L("templateDescription"));
        // Room for two lines and 2 pixels to spare: a line spacing of 15 gives 32. A longer
        // description is cut off there. The font has to be set before this, as mutedLine does,
        // because the height is worked out from its metrics once.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(text);
    }
    auto* count = new QHBoxLayout;
    count->setSpacing(6);
    auto* shield = new QLabel(card);
    icons::bindLabel(shield, L("shield"), Token::accent, 14);
    count->addWidget(shield);
    count->addWidget(mutedLine(i18n::tr(L("role.permissionsCount"))
                                   .replace(L("{n}"), QString::number(asInt(entry.value(L("permissions_count"))))),
                               card));
    count->addStretch(1);
    column->addLayout(count);
    return card;
}

}  // namespace orvo
