/*
 * Lays out one transfer record as a read-only sheet, top to bottom, entirely in the constructor.
 * The status is read once and used twice: for the pill and, together with the manage right, for
 * choosing the step button. The sheet sends no request itself; pressing the button closes the
 * dialog with the step's name as its result, and acting on that is left to whoever opened it.
 */
#include "screens/warehouse/transfer_detail_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"
#include "screens/warehouse/warehouse_transfers_state.h"
#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/status_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

using State = WarehouseTransfersState;

TransferDetailView::TransferDetailView(const QJsonObject& detail, bool manage, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("transferDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(8);
    const QString status = State::statusOf(detail);
    auto* top = new QHBoxLayout;
    // A record without a transfer number shows a dash, so the top row keeps its shape.
    auto* number = new ElidedLabel(asString(detail.value(L("transfer_number")), L("—")), this);
    number->setObjectName(L("transferNumber"));
    number->setFont(ui::sizedFont(number->font(), 18, QFont::Bold));
    top->addWidget(number, 1);
    Pill* pill = statusPill(status, this);
    pill->setObjectName(L("transferStatus"));
    top->addWidget(pill);
    top->addSpacing(28);  // the corner close button
    column->addLayout(top);
    auto* route = new ElidedLabel(State::route(detail), this);
    route->setObjectName(L("transferRoute"));
    route->setProperty("tone", L("muted"));
    column->addWidget(route);
    column->addWidget(ui::horizontalDivider(this));
    for (const QJsonObject& item : State::itemsOf(detail)) {
        auto* line = new QHBoxLayout;
        line->addWidget(new ElidedLabel(asString(item.value(L("product_name")), L("—")), this), 1);
        // The number is formatted first and then put into the translated pieces text: 2.5 becomes
        // "2.5" and 40 becomes "40", without decimals.
        auto* quantity = ui::plainLabel(warehouse::piecesText(warehouse::quantityNumber(asDouble(item.value(L("quantity"))))), this);
        quantity->setObjectName(L("itemQuantity"));
        quantity->setFont(ui::sizedFont(quantity->font(), 13, QFont::DemiBold));
        line->addWidget(quantity);
        column->addLayout(line);
    }
    const QString notes = asString(detail.value(L("notes")));
    if (!notes.isEmpty()) {
        auto* label = ui::plainLabel(notes, this);
        label->setObjectName(L("transferNotes"));
        label->setWordWrap(true);
        label->setProperty("tone", L("muted"));
        column->addWidget(label);
    }
    // An empty step means that nothing can be done now, and then no button is made. A step other
    // than "ship" gets the icon and text for receiving.
    const QString step = State::stepFor(status, manage);
    if (!step.isEmpty()) {
        const bool ship = step == QLatin1String("ship");
        auto* action = new QPushButton(icons::icon(ship ? L("local_shipping") : L("inventory_2"), QColor(Qt::white)),
                                       i18n::tr(ship ? L("wh.ship") : L("wh.receive")), this);
        action->setObjectName(L("transferStep"));
        action->setProperty("step", step);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press this one.
        action->setAutoDefault(false);
        column->addSpacing(6);
        column->addWidget(action);
        // The step is captured by value because the local variable is gone by the time of the
        // click.
        connect(action, &QPushButton::clicked, this, [this, step] { closeDialogWith(this, step); });
    }
}

}  // namespace orvo
