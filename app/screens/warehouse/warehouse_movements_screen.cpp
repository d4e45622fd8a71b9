/*
 * Builds the page that lists stock movements under a wrapping row of filters. A choice in a filter
 * goes to a setter of the state object, and the state's filtersChanged signal runs renderFilters,
 * which writes the stored values back into the boxes and buttons. The free functions at the top
 * turn one movement's JSON into a list row or table cells, and both take the change, its colour
 * and the before and after stock from the state's static functions, so the two layouts agree. The
 * warehouses are loaded on the first show, and a language change makes the fixed labels again.
 */
#include "screens/warehouse/warehouse_movements_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_fields.h"
#include "screens/warehouse/warehouse_movements_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/table_columns.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/flow_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

using State = WarehouseMovementsState;

QString orDash(const QJsonObject& row, const QString& key) { return asString(row.value(key), L("—")); }

QWidget* movementRow(const QJsonObject& m, QWidget* parent)
{
    // The icon and the change text share this colour: a delta of -3 makes both red, a delta of 0
    // or more makes both green.
    const QColor colour = State::changeColour(m);
    return warehouse::stockRow({L("movementRow"), State::changeIcon(m), colour, warehouse::productLine(m), State::subtitle(m),
                                State::changeText(m), colour, State::beforeAfter(m)},
                               parent);
}

// Column labels are translated when this runs, so relabel calls it again after a language change.
// The cell lambdas work from the movement they are given and keep no state.
QList<TableColumnDef> movementColumns()
{
    using namespace columns;
    TableColumnDef change = warehouse::colouredNumberColumn(i18n::tr(L("wh.quantity")), State::changeText, State::changeColour);
    // Needs a name of its own because the numeric flag is set after text() has built the column.
    TableColumnDef beforeAfter = text(i18n::tr(L("wh.available")), [](const QJsonObject& m) { return State::beforeAfter(m); });
    beforeAfter.numeric = true;
    return {
        text(i18n::tr(L("wh.product")), [](const QJsonObject& m) { return warehouse::productLine(m); }),
        text(i18n::tr(L("wh.movementType")), [](const QJsonObject& m) { return codeLabel(CodeKind::MovementType, orDash(m, L("movement_type"))); }),
        text(i18n::tr(L("wh.warehouse")), [](const QJsonObject& m) { return orDash(m, L("warehouse_name")); }),
        text(i18n::tr(L("wh.notes")), [](const QJsonObject& m) { return orDash(m, L("reference_number")); }),
        text(i18n::tr(L("common.date")),
             [](const QJsonObject& m) {
                 // performedAt gives an empty string for a time that cannot be read. The row's
                 // subtitle drops such a part, but a table cell has to show something, hence the
                 // dash.
                 const QString at = State::performedAt(m);
                 return at.isEmpty() ? L("—") : at;
             },
             Tone::muted),
        text(i18n::tr(L("m2.performer")),
             [](const QJsonObject& m) { return fullName(m, L("performer_first_name"), L("performer_last_name")); }),
        change,
        beforeAfter,
    };
}

QPushButton* dateButton(const QString& name, QWidget* parent)
{
    // Created without text: renderFilters fills in either the chosen day or the caption.
    auto* button = new QPushButton(icons::icon(L("calendar_today"), Token::muted), QString(), parent);
    button->setObjectName(name);
    button->setProperty("variant", L("outlined"));
    // Inside a dialog, Enter can press an auto-default button; with this off, Enter typed
    // elsewhere does not open a date picker.
    button->setAutoDefault(false);
    return button;
}

QToolButton* clearButton(const QString& name, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icons::icon(L("close"), Token::muted));
    button->setAutoRaise(true);
    // The button shows just an icon, so its meaning is carried by the tooltip and, for screen
    // readers, the accessible name. relabel builds the same two strings.
    button->setToolTip(label + L(" ✕"));
    button->setAccessibleName(label + L(" ✕"));
    return button;
}

// Asks for one end of the day range and stores the answer. The pointers are taken by value, so
// they live in the coroutine frame and turn null if the page or its state is destroyed while the
// picker is open.
[[nodiscard]] QCoro::Task<> runDayPicker(QPointer<WarehouseMovementsScreen> view, QPointer<State> state, bool first)
{
    if (!view || !state)
        co_return;
    DatePickerOptions options;
    options.firstDate = QDate(2000, 1, 1);
    options.lastDate = QDate(2100, 1, 1);
    // The picker starts on the day already set for that end, for example 2024-03-05, and on today
    // when that end has no filter.
    options.initialDate = (first ? state->from() : state->to()).value_or(QDate::currentDate());
    auto asking = pickDate(view.data(), options);
    const std::optional<QDate> picked = co_await std::move(asking);
    // No picked day means the picker was left without a choice, and the old filter stays. The
    // state is checked again because it may be gone after the wait; the view is not used any more.
    if (!picked || !state)
        co_return;
    if (first)
        state->setFrom(*picked);
    else
        state->setTo(*picked);
}

}  // namespace

// The state is a child of the page and is destroyed with it. Widgets come first, then connections
// and the list, and renderFilters last, since it writes to the boxes and date buttons made here.
WarehouseMovementsScreen::WarehouseMovementsScreen(QWidget* parent)
    : QWidget(parent), m_state(new WarehouseMovementsState(this))
{
    setObjectName(L("warehouseMovementsScreen"));
    auto* header = new QWidget;
    auto* flow = new FlowLayout(header, 10, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_warehouse = warehouse::warehouseFilterBox(header);
    m_type = new ElidedComboBox(header);
    m_type->setObjectName(L("typeFilter"));
    // This first entry carries no item data; the handler below reads that as "no type filter".
    m_type->addItem(i18n::tr(L("common.all")));
    for (const QString& type : State::journalTypes())
        m_type->addItem(codeLabel(CodeKind::MovementType, type), type);
    m_warehouseField = warehouse::captioned(i18n::tr(L("wh.warehouse")), m_warehouse);
    m_typeField = warehouse::captioned(i18n::tr(L("wh.movementType")), m_type);
    flow->addWidget(m_warehouseField);
    flow->addWidget(m_typeField);
    // Each date with its clear button is one piece of the wrapping row: in a narrow window the
    // second goes under the first.
    const auto datePair = [&](QWidget* date, QWidget* clear) {
        auto* pair = new QWidget(header);
        auto* line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        // Both buttons were made as children of header and move under the pair, whose layout
        // places them.
        date->setParent(pair);
        clear->setParent(pair);
        line->addWidget(date);
        line->addWidget(clear);
        flow->addWidget(pair);
    };
    m_from = dateButton(L("dateFrom"), header);
    m_clearFrom = clearButton(L("clearFrom"), i18n::tr(L("wh.dateFrom")), header);
    m_to = dateButton(L("dateTo"), header);
    m_clearTo = clearButton(L("clearTo"), i18n::tr(L("wh.dateTo")), header);
    datePair(m_from, m_clearFrom);
    datePair(m_to, m_clearTo);

    // activated is sent for a user's choice and not for a change made in code, so renderFilters
    // can set the box without calling the setter again.
    connect(m_warehouse, &QComboBox::activated, this,
            [this](int index) { m_state->setWarehouseId(warehouse::warehouseAt(m_warehouse, index)); });
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // Index 0 gives an invalid QVariant and clears the filter; index 2 gives "issue", the
        // second journal type.
        const QVariant type = m_type->itemData(index);
        m_state->setType(type.isValid() ? std::optional<QString>(type.toString()) : std::nullopt);
    });
    connect(m_from, &QPushButton::clicked, this, [this] { pickDay(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { pickDay(false); });
    connect(m_clearFrom, &QToolButton::clicked, this, [this] { m_state->setFrom(std::nullopt); });
    connect(m_clearTo, &QToolButton::clicked, this, [this] { m_state->setTo(std::nullopt); });
    connect(m_state, &State::filtersChanged, this, &WarehouseMovementsScreen::renderFilters);

    EntityListViewOptions look;
    look.title = i18n::tr(L("nav.warehouse.movements"));
    look.header = header;
    look.rowBuilder = movementRow;
    look.columns = movementColumns();
    m_list = new EntityListView(m_state->list(), std::move(look), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &WarehouseMovementsScreen::relabel);
    // Until this call the date buttons have no text and the clear buttons are not yet hidden.
    renderFilters();
}

void WarehouseMovementsScreen::relabel()
{
    warehouse::relabelList(m_list, i18n::tr(L("nav.warehouse.movements")), movementColumns());
    warehouse::setCaption(m_warehouseField, i18n::tr(L("wh.warehouse")));
    warehouse::setCaption(m_typeField, i18n::tr(L("wh.movementType")));
    // Only the first entry is a translated text. The type entries show their keys and stay the
    // same in any language.
    m_type->setItemText(0, i18n::tr(L("common.all")));
    for (const auto& [button, key] : {std::pair{m_clearFrom, L("wh.dateFrom")}, std::pair{m_clearTo, L("wh.dateTo")}}) {
        button->setToolTip(i18n::tr(key) + L(" ✕"));
        button->setAccessibleName(i18n::tr(key) + L(" ✕"));
    }
    // A date button without a day shows a translated caption, so it has to be written again too.
    renderFilters();
}

void WarehouseMovementsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event arrives each time the page is shown; the flag limits the load to the first one.
    if (!m_started) {
        m_started = true;
        spawn(m_state->loadWarehouses());
    }
}

void WarehouseMovementsScreen::pickDay(bool first) { spawn(runDayPicker(this, m_state, first)); }

void WarehouseMovementsScreen::renderFilters()
{
    warehouse::fillWarehouseFilter(m_warehouse, m_state->warehouses(), m_state->warehouseId());
    {
        // The box is only following the state here, so its change signals are held back while the
        // index is set.
        const QSignalBlocker blocker(m_type);
        // findData returns -1 for a type that is not in the box, and max turns that into 0, the
        // "all" entry. The type "damage" is the seventh journal type and gives index 7.
        m_type->setCurrentIndex(m_state->type() ? std::max(0, m_type->findData(*m_state->type())) : 0);
    }
    const auto& from = m_state->from();
    const auto& to = m_state->to();
    m_from->setText(from ? State::dateKey(*from) : i18n::tr(L("wh.dateFrom")));
    m_to->setText(to ? State::dateKey(*to) : i18n::tr(L("wh.dateTo")));
    // A clear button is shown only while its end of the range has a day to clear.
    m_clearFrom->setVisible(from.has_value());
    m_clearTo->setVisible(to.has_value());
}

}  // namespace orvo
