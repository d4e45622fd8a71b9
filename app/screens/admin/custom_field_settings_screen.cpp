/*
 * Shows the custom-field definitions of one entity type as table rows or cards and starts the
 * changes made to them. look() builds the whole description of the list, and it runs in the
 * constructor and again whenever the app state or the language changes. Edit and add lead to
 * openDialog(), delete to confirmDelete(), and the activity switches go straight to the state,
 * whose messages come back as snack bars. The callbacks stored in that description hold a QPointer
 * to the screen, so they do nothing once it is gone.
 */
#include "screens/admin/custom_field_settings_screen.h"

#include "i18n/i18n.h"
#include "i18n/contacts_table.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/admin/custom_field_settings_dialog.h"
#include "screens/admin/custom_field_settings_state.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_columns.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/custom_fields/custom_field_kind_names.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {
constexpr int kDialogWidth = 380;
// Width in pixels below which the add button loses its text: at 519 it shows the icon alone, at
// 520 the text is back.
constexpr int kNarrowWidth = 520;

QString rowText(const QJsonObject& row, const char* key)
{
    return asString(row.value(QString::fromLatin1(key)));
}

bool rowFlag(const QJsonObject& row, const char* key)
{
    return asBool(row.value(QString::fromLatin1(key)));
}

}  // namespace

// The state is built from the member m_entityType, because the parameter has been moved from by
// then. This relies on m_entityType being declared before m_state in the class.
CustomFieldSettingsScreen::CustomFieldSettingsScreen(QString entityType, QString titleKey, QWidget* parent)
    : QWidget(parent), m_entityType(std::move(entityType)), m_titleKey(std::move(titleKey)),
      m_state(new CustomFieldSettingsState(m_entityType, this))
{
    setObjectName(QStringLiteral("customFieldSettingsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // look() runs here before m_view has a value, so neither it nor fitAddButton() may use m_view.
    m_view = new EntityListView(m_state->list(), look(), this);
    column->addWidget(m_view);
    // At the window's minimum width the title wraps rather than pushing the add button out.
    if (auto* title = m_view->findChild<QLabel*>(QStringLiteral("pageTitle")))
        title->setWordWrap(true);
    connect(m_state, &CustomFieldSettingsState::message, this, [this](const QString& text) {
        // A message that arrives while the page is hidden is dropped, not kept for later.
        if (isVisible())
            showSnackBar(this, text);
    });
    // The right is asked at every build: a new bootstrap record or language redraws the page.
    const auto rebuild = [this] { m_view->setOptions(look()); };
    connect(&AppState::instance(), &AppState::changed, this, rebuild);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, rebuild);
}

// Builds everything anew on each call, including a fresh add button, and reads the right to edit
// once for the whole description. The row callbacks start coroutines with spawn() and do not wait
// for them.
EntityListViewOptions CustomFieldSettingsScreen::look()
{
    const bool canEdit = CustomFieldSettingsState::canEdit();
    QPointer<CustomFieldSettingsScreen> self(this);
    const RowAction edit = [self](const QJsonObject& row) {
        if (self)
            spawn(self->openDialog(row));
    };
    const RowAction remove = [self](const QJsonObject& row) {
        if (self)
            spawn(self->confirmDelete(row));
    };
    // Without the right to edit this stays empty and is handed to cfActiveCell() that way.
    RowAction toggle;
    if (canEdit) {
        toggle = [self](const QJsonObject& row) {
            // Passes the wanted state and not a request to flip: a row shown as active sends
            // false.
            if (self)
                spawn(self->m_state->setActive(row, !cfRowActive(row)));
        };
    }

    EntityListViewOptions look;
    look.title = i18n::tr(m_titleKey);
    // The headings are translated once, here, so a new language needs another run of look(). The
    // kind's badge instead asks for the language each time its cell is made.
    look.columns = {
        columns::text(i18n::tr(QStringLiteral("status.sortOrder")),
                      [](const QJsonObject& row) { return QString::number(asInt(row.value(QStringLiteral("sort_order")))); },
                      columns::Tone::muted),
        cfColumn(i18n::tr(QStringLiteral("cf.fieldLabel")),
                       [](const QJsonObject& row) {
                           TableCell cell(rowText(row, "field_label"));
                           cell.muted = !cfRowActive(row);
                           return cell;
                       }),
        columns::text(i18n::tr(QStringLiteral("cf.fieldName")), QStringLiteral("field_name"), columns::Tone::muted),
        columns::text(i18n::tr(QStringLiteral("cf.fieldType")),
                      [](const QJsonObject& row) { return cfKindBadge(i18n::L10n::instance().lang(), rowText(row, "field_type")); }),
        cfColumn(i18n::tr(QStringLiteral("cf.showInList")), [](const QJsonObject& row) { return cfFlagCell(rowFlag(row, "show_in_list")); }),
        cfColumn(i18n::tr(QStringLiteral("cf.required")), [](const QJsonObject& row) { return cfFlagCell(rowFlag(row, "is_required")); }),
        cfColumn(i18n::tr(QStringLiteral("cf.readonly")), [](const QJsonObject& row) { return cfReadonlyCell(rowFlag(row, "is_readonly")); }),
        cfColumn(i18n::contacts2::tr2(QStringLiteral("c2.active")), [toggle](const QJsonObject& row) { return cfActiveCell(row, toggle); }),
    };
    if (canEdit) {
        TableColumnDef actions = columns::actions(cfRowActions(edit, remove, std::nullopt));
        actions.label = i18n::tr(QStringLiteral("common.actions"));
        look.columns.append(actions);
        auto* add = new QPushButton(icons::icon(QStringLiteral("add"), QColor(kOnAccentRgb)), i18n::tr(QStringLiteral("common.add")));
        add->setObjectName(QStringLiteral("cfAdd"));
        // Tool tip and accessible name keep the wording available when fitAddButton() takes the
        // text off the button.
        add->setToolTip(i18n::tr(QStringLiteral("common.add")));
        add->setAccessibleName(i18n::tr(QStringLiteral("common.add")));
        // Has to be set before fitAddButton(), which works on m_add. Being a QPointer it turns
        // null when the button is destroyed, so a later resize finds either a live button or none.
        m_add = add;
        fitAddButton();
        onPress(add, [self] {
            if (self)
                spawn(self->openDialog(std::nullopt));
        });
        look.headerActions = {add};
    }
    // A widget is returned in either case: an empty one stands in for the card when the screen no
    // longer exists.
    look.rowBuilder = [self](const QJsonObject& row, QWidget* parent) -> QWidget* {
        return self ? self->card(row, parent) : new QWidget(parent);
    };
    return look;
}

void CustomFieldSettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitAddButton();
}

void CustomFieldSettingsScreen::fitAddButton()
{
    // In a narrow window the add button shows its icon only, so the title keeps its room.
    if (m_add)
        m_add->setText(width() < kNarrowWidth ? QString() : i18n::tr(QStringLiteral("common.add")));
}

// Asks for the right to edit itself; without it the card has no check box and no buttons. The
// handlers keep their own copy of the row, so they act on the record as it was when the card was
// built.
QWidget* CustomFieldSettingsScreen::card(const QJsonObject& row, QWidget* parent)
{
    const bool canEdit = CustomFieldSettingsState::canEdit();
    const bool active = cfRowActive(row);
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("cfCard"));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(10);
    if (canEdit) {
        auto* check = new QCheckBox(tile);
        check->setObjectName(QStringLiteral("cfCardActive"));
        check->setChecked(active);
        check->setAccessibleName(i18n::contacts2::tr2(QStringLiteral("c2.active")));
        // Uses clicked, which setChecked() does not emit, so putting the box back below cannot
        // start a second change. The blocker also holds back toggled and the state signals.
        connect(check, &QCheckBox::clicked, this, [this, check, row](bool checked) {
            // The box keeps showing the stored state until the list is loaded again after the
            // change; a refused change leaves it as it was.
            const QSignalBlocker blocker(check);
            // For an active row the click unticks the box and checked is false: the box is ticked
            // again, and setActive() is asked for false.
            check->setChecked(!checked);
            spawn(m_state->setActive(row, checked));
        });
        line->addWidget(check);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = ui::plainLabel(rowText(row, "field_label"), tile);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    title->setWordWrap(true);
    texts->addWidget(title);
    // The order is fixed and the flags are added only when they apply: a required, inactive field
    // with sort order 3 gives "#3", its name, its kind, then the words for required and inactive.
    SubtitleParts parts;
    parts.own(QStringLiteral("#") + QString::number(asInt(row.value(QStringLiteral("sort_order")))))
        .outside(rowText(row, "field_name"))
        .own(cfKindBadge(i18n::L10n::instance().lang(), rowText(row, "field_type")));
    if (rowFlag(row, "is_required"))
        parts.own(i18n::tr(QStringLiteral("cf.required")));
    if (rowFlag(row, "is_readonly"))
        parts.own(i18n::tr(QStringLiteral("cf.readonly")));
    if (!active)
        parts.own(i18n::tr(QStringLiteral("products.inactive")));
    // The field's name is one long word: two lines at most, cut with an ellipsis (whole in its
    // tool tip) in a narrow window.
    auto* subtitle = new ElidedLabel(parts, tile);
    subtitle->setMaxLines(2);
    subtitle->setObjectName(QStringLiteral("cfCardSubtitle"));
    subtitle->setProperty("tone", QStringLiteral("muted"));
    texts->addWidget(subtitle);
    // The stretch of 1 gives the texts all spare width, which keeps the edit and delete buttons at
    // the right edge.
    line->addLayout(texts, 1);
    if (canEdit) {
        QToolButton* edit = cfIconButton(QStringLiteral("edit"), i18n::tr(QStringLiteral("common.edit")), QStringLiteral("cfCardEdit"), tile);
        onPress(edit, [this, row] { spawn(openDialog(row)); });
        line->addWidget(edit);
        QToolButton* remove = cfIconButton(QStringLiteral("delete_outline"), i18n::tr(QStringLiteral("common.delete")),
                                           QStringLiteral("cfCardDelete"), tile);
        onPress(remove, [this, row] { spawn(confirmDelete(row)); });
        line->addWidget(remove);
    }
    return tile;
}

QCoro::Task<> CustomFieldSettingsScreen::openDialog(std::optional<QJsonObject> definition)
{
    ModalBuilder builder = definitionDialog<CustomFieldSettingsDialog>(m_entityType, definition);
    // The list is refreshed through this callback and not after the wait, so the coroutine touches
    // no member once it resumes.
    auto shown = showSavingFormThen(this, std::move(builder), {kDialogWidth}, [this] { return m_state->list()->refresh(); });
    co_await std::move(shown);
}

// The definition is taken by value because it is needed after the question is answered, when the
// caller's row may be gone.
QCoro::Task<> CustomFieldSettingsScreen::confirmDelete(QJsonObject definition)
{
    QPointer<CustomFieldSettingsScreen> self(this);
    auto asked = confirmDefinitionDelete(this, i18n::tr(QStringLiteral("common.deleteQuestion")),
                                         asString(definition.value(QStringLiteral("field_label"))));
    const bool confirmed = co_await std::move(asked);
    // The screen can be destroyed while the question is open, so self is tested before m_state is
    // reached. A refusal ends here with nothing sent.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<> removeTask = self->m_state->remove(definition);
    co_await std::move(removeTask);
}

}  // namespace orvo
