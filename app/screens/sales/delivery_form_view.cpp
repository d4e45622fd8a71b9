/*
 * Builds the delivery form's widgets and keeps them in step with a DeliveryFormState that the
 * screen owns. The constructor lays everything out once: a new delivery gets an order picker and a
 * block of lines, an edit a fixed card with the order number. User input goes to the state's
 * setters, and render() writes the state's values back into the widgets. Text fields are tied to
 * the state by object name, which is also the key in the state and in the saved body. The rows of
 * order lines are the only part rebuilt later, and only when the lines themselves change.
 */
#include "screens/sales/delivery_form_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/ui_helpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvo {

namespace {

// The key becomes the field's object name and must be one of DeliveryFormState::textKeys(); the
// caption is a translation key, not the text shown.
struct TextFieldDef {
    const char* key;
    const char* caption;
    FormTextField::Kind kind;
};

// The free-text fields in the order the form shows them, paired into rows where they stand two
// side by side.
const TextFieldDef kTextFields[] = {
    {"scheduled_time_start", "deliv.timeStart", FormTextField::Kind::line},
    {"scheduled_time_end", "deliv.timeEnd", FormTextField::Kind::line},
    {"carrier", "deliv.carrier", FormTextField::Kind::line},
    {"tracking_number", "deliv.tracking", FormTextField::Kind::line},
    {"shipping_method", "deliv.shippingMethod", FormTextField::Kind::line},
    {"number_of_packages", "deliv.packages", FormTextField::Kind::count},
    {"recipient_name", "deliv.recipient", FormTextField::Kind::line},
    {"recipient_phone", "deliv.recipientPhone", FormTextField::Kind::line},
    {"delivery_address_line1", "contacts.addressLine1", FormTextField::Kind::line},
    {"delivery_address_line2", "contacts.addressLine2", FormTextField::Kind::line},
    {"delivery_city", "contacts.city", FormTextField::Kind::line},
    {"delivery_state_province", "contacts.stateProvince", FormTextField::Kind::line},
    {"delivery_postal_code", "contacts.postalCode", FormTextField::Kind::line},
    {"delivery_country", "deliv.country", FormTextField::Kind::line},
};

// Fixed width of the package count and of each line's quantity, so that the field or text beside
// it gets the remaining space.
constexpr int kNarrowField = 120;

}  // namespace

DeliveryFormScreen::DeliveryFormScreen(std::optional<QJsonObject> delivery, QWidget* parent)
    : RecordFormView(parent), m_state(new DeliveryFormState(std::move(delivery), this))
{
    setObjectName(QStringLiteral("deliveryForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The lambdas below capture this pointer rather than the screen. The state is the screen's
    // child and the receiver of the connections, so they end with it.
    DeliveryFormState* state = m_state;

    if (state->isEdit()) {
        column->addWidget(makeOrderCard(body));
    } else {
        // The picker and the lines block are made only here, and render() takes the presence of
        // m_order as the sign that both exist.
        m_order = new ChoiceField(i18n::tr(QStringLiteral("deliv.pickOrder")) + QStringLiteral(" *"), QStringLiteral("order"), body);
        column->addWidget(m_order);
        m_linesBlock = new QWidget(body);
        m_linesBlock->setObjectName(QStringLiteral("lines"));
        // Enter in a line's quantity moves on: Save would create the delivery with the lines
        // typed so far.
        setEnterKey(m_linesBlock, EnterKey::next);
        auto* block = new QVBoxLayout(m_linesBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(8);
        auto* heading = ui::plainLabel(i18n::tr(QStringLiteral("rec.items")), m_linesBlock);
        heading->setFont(ui::sizedFont(heading->font(), 14, QFont::DemiBold));
        block->addWidget(heading);
        // The rows get a layout of their own, so renderLines() can empty it without removing the
        // heading above.
        m_lines = new QVBoxLayout;
        m_lines->setSpacing(8);
        block->addLayout(m_lines);
        column->addWidget(m_linesBlock);
        connect(m_order, &ChoiceField::chosen, state, &DeliveryFormState::chooseOrder);
    }

    m_type = new ChoiceField(i18n::tr(QStringLiteral("recf.deliveryType")), QStringLiteral("deliveryType"), body);
    m_type->setElides(false);
    column->addLayout(formRow(m_type, statusField(body)));
    // Kept out of the table because render() shows this field for one delivery type only. It still
    // goes into m_texts, so the loops that connect and fill the fields cover it.
    auto* serviceType = new FormTextField(i18n::tr(QStringLiteral("deliv.serviceType")), FormTextField::Kind::line,
                                          QStringLiteral("service_type"), body);
    m_texts.insert(serviceType->objectName(), serviceType);
    column->addWidget(serviceType);
    m_scheduledDate = new DateField(i18n::tr(QStringLiteral("deliv.scheduledDate")), QStringLiteral("scheduledDate"), body);
    column->addWidget(m_scheduledDate);

    // Takes the table two entries at a time, so its 14 entries give seven pairs. An entry added
    // alone would shift the pairs after it and leave the last one without a field.
    for (std::size_t i = 0; i + 1 < std::size(kTextFields); i += 2) {
        QList<FormTextField*> pair;
        for (const TextFieldDef& def : {kTextFields[i], kTextFields[i + 1]}) {
            auto* field = new FormTextField(i18n::tr(QLatin1String(def.caption)), def.kind, QLatin1String(def.key), body);
            m_texts.insert(field->objectName(), field);
            pair.append(field);
        }
        // The two address lines stand one under the other; the other pairs side by side.
        if (pair.at(0)->objectName() == QLatin1String("delivery_address_line1")) {
            column->addWidget(pair.at(0));
            column->addWidget(pair.at(1));
            continue;
        }
        // The package count is looked for only in second place, so it must stay the second entry
        // of its pair. It gets a fixed width and weight 0, and the shipping method beside it takes
        // the rest of the row.
        const bool packages = pair.at(1)->objectName() == QLatin1String("number_of_packages");
        if (packages)
            pair.at(1)->setFixedWidth(kNarrowField);
        column->addLayout(formRow(pair.at(0), pair.at(1), 1, packages ? 0 : 1));
    }
    // Both keys must stay in the table, because the looked-up field is used without a null check.
    // The placeholder is only a hint: the state stores the text as typed.
    for (const char* key : {"scheduled_time_start", "scheduled_time_end"}) {
        if (auto* edit = qobject_cast<QLineEdit*>(m_texts.value(QLatin1String(key))->editor()))
            edit->setPlaceholderText(QStringLiteral("HH:MM"));
    }

    column->addWidget(assigneeField(body));
    m_signature = new QCheckBox(i18n::tr(QStringLiteral("deliv.signatureRequired")), body);
    m_signature->setObjectName(QStringLiteral("signatureRequired"));
    column->addWidget(m_signature);
    // Object name and map key work as for the table's fields, so the loop below connects these two
    // as well.
    for (const auto& [key, caption] : {std::pair{"delivery_instructions", "deliv.instructions"}, std::pair{"notes", "contacts.notes"}}) {
        auto* field = new FormTextField(i18n::tr(QLatin1String(caption)), FormTextField::Kind::multiLine, QLatin1String(key), body, 2);
        m_texts.insert(field->objectName(), field);
        column->addWidget(field);
    }
    column->addStretch(1);

    // What the user does goes into the state; the state's change redraws the form.
    connect(m_type, &ChoiceField::chosen, state, &DeliveryFormState::chooseDeliveryType);
    connect(m_scheduledDate, &DateField::picked, state, &DeliveryFormState::setScheduledDate);
    // The options are computed in a callback, not once here, so they follow the current day and
    // the date then in the state, even if the form has been open for long.
    m_scheduledDate->setPickerOptions([state] {
        return DeliveryFormState::datePickerOptions(QDateTime::currentDateTime(), state->scheduledDate());
    });
    // Has to come after the last insertion into m_texts, since a field added later would show its
    // text but never report edits. The key is copied into the lambda because the loop variable is
    // gone by then.
    for (FormTextField* field : std::as_const(m_texts)) {
        const QString key = field->objectName();
        connect(field, &FormTextField::edited, state, [state, key](const QString& text) { state->setText(key, text); });
    }
    connect(m_signature, &QCheckBox::toggled, state, &DeliveryFormState::setSignatureRequired);

    // Comes last, when all the widgets that render() uses exist and are connected.
    finish(m_state, body);
}

// Filled once and never redrawn: the order number is set in the state's constructor and does not
// change afterwards.
QWidget* DeliveryFormScreen::makeOrderCard(QWidget* parent) const
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("orderCard"));
    card->setProperty("surface", QStringLiteral("field"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(card);
    icons::bindLabel(icon, QStringLiteral("receipt"), Token::muted, 20);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* number = ui::plainLabel(m_state->orderNumber(), card);
    number->setObjectName(QStringLiteral("orderNumber"));
    number->setFont(ui::sizedFont(number->font(), 14, QFont::DemiBold));
    texts->addWidget(number);
    texts->addWidget(mutedLabel(i18n::tr(QStringLiteral("rec.order")), 12, card));
    row->addLayout(texts, 1);
    return card;
}

// Works in two steps: rows are rebuilt only if the set of lines changed, then the typed quantities
// are written into whatever rows exist.
void DeliveryFormScreen::renderLines()
{
    const DeliveryFormState& s = *m_state;
    const bool shown = s.orderId().has_value();
    m_linesBlock->setVisible(shown);
    // Typing a quantity also leads here, and rebuilding then would delete the field being typed
    // in, with its focus and cursor. Typing changes neither the lines nor their number, so the
    // rows stay. When the first order is chosen the lines are still empty, as before, and only the
    // change of `shown` brings up the text for no items.
    if (m_linesShown != shown || m_shownItems != s.items() || m_quantityFields.size() != s.quantities().size()) {
        m_linesShown = shown;
        m_shownItems = s.items();
        // The pointers are dropped before the rows that own these fields are deleted, so the list
        // never holds a deleted field.
        m_quantityFields.clear();
        while (QLayoutItem* item = m_lines->takeAt(0)) {
            // takeAt() hands over the layout item but leaves its widget alive, so both are
            // deleted; the row's labels and quantity field go with the row.
            delete item->widget();
            delete item;
        }
        // Also the case while an order is loading and after its load failed, since the state
        // clears the lines on every choice.
        if (m_shownItems.isEmpty()) {
            auto* none = mutedLabel(i18n::tr(QStringLiteral("deliv.noOrderItems")), 13, m_linesBlock);
            none->setObjectName(QStringLiteral("noOrderItems"));
            m_lines->addWidget(none);
        }
        for (int i = 0; i < m_shownItems.size(); ++i) {
            const QJsonObject& line = m_shownItems.at(i);
            auto* rowWidget = new QWidget(m_linesBlock);
            rowWidget->setObjectName(QStringLiteral("line%1").arg(i));
            auto* row = new QHBoxLayout(rowWidget);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* name = new ElidedLabel(asString(line.value(QStringLiteral("item_name")), QStringLiteral("—")), rowWidget);
            name->setFont(ui::sizedFont(name->font(), 14));
            texts->addWidget(name);
            // Computed by the same function that checks the quantity on saving, so the figure
            // shown is the limit applied: 10 ordered and 4 fulfilled show 6.
            auto* remaining = mutedLabel(i18n::tr(QStringLiteral("deliv.remaining")) + QStringLiteral(": ") +
                                             numberFieldText(DeliveryFormState::remainingOf(line)),
                                         12, rowWidget);
            remaining->setObjectName(QStringLiteral("remaining"));
            texts->addWidget(remaining);
            row->addLayout(texts, 1);
            auto* quantity = new FormTextField(i18n::tr(QStringLiteral("deliv.deliverQty")), FormTextField::Kind::number,
                                               QStringLiteral("deliverQty"), rowWidget);
            quantity->setFixedWidth(kNarrowField);
            row->addWidget(quantity);
            DeliveryFormState* state = m_state;
            // The row's position is enough to find its quantity, because a change in the lines
            // replaces the rows and these connections with them.
            connect(quantity, &FormTextField::edited, state, [state, i](const QString& text) { state->setQuantity(i, text); });
            m_quantityFields.append(quantity);
            m_lines->addWidget(rowWidget);
        }
    }
    // Runs after a rebuild too, which is how new rows get their starting "0".
    for (int i = 0; i < m_quantityFields.size(); ++i)
        m_quantityFields.at(i)->setText(s.quantities().value(i));
}

// Writes the whole state into the widgets each time, without tracking which value changed, so a
// new field needs a line here or an entry in m_texts.
void DeliveryFormScreen::render()
{
    renderShared();
    const DeliveryFormState& s = *m_state;
    if (m_order) {
        m_order->setChoices(s.orderChoices(), idText(s.orderId()));
        renderLines();
    }
    m_type->setChoices(s.deliveryTypeChoices(), s.deliveryType());
    // Hiding the field does not clear it: the text stays in the state and is back when
    // "service_visit" is chosen again.
    m_texts.value(QStringLiteral("service_type"))->setVisible(s.deliveryType() == QLatin1String("service_visit"));
    m_scheduledDate->setText(s.scheduledDate());
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.value()->setText(s.text(it.key()));
    {
        // setChecked() would emit toggled() and send the value back to the state as if the user
        // had clicked.
        const QSignalBlocker blocker(m_signature);
        m_signature->setChecked(s.signatureRequired());
    }
}

QCoro::Task<bool> openDeliveryForm(QWidget* context, std::optional<QJsonObject> delivery)
{
    // The factory holds its own copy of the delivery and passes each screen another, so it does
    // not depend on this coroutine's parameter.
    ScreenFactory factory = [delivery](QWidget* host) -> QWidget* { return new DeliveryFormScreen(delivery, host); };
    auto shown = openRecordForm(context, std::move(factory));
    // The answer is the one openRecordForm() gives, passed on unchanged.
    co_return co_await std::move(shown);
}

}  // namespace orvo
