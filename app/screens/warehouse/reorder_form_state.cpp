/*
 * Holds the editable texts of one stock item and hands the base class two callbacks, one that
 * checks the fields and one that builds the request. Both read the texts at the moment they are
 * called, so they see the latest edits. Numbers stay as typed text until body() converts them.
 */
#include "screens/warehouse/reorder_form_state.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_api.h"

#define L QStringLiteral

namespace orvo {

ReorderFormState::ReorderFormState(QJsonObject item, QObject* parent)
    : SavingFormState(parent),
      reorderLevel(asString(item.value(L("reorder_level")))),
      reorderQuantity(asString(item.value(L("reorder_quantity")))),
      binLocation(asString(item.value(L("bin_location")))),
      costPrice(asString(item.value(L("cost_price")))),
      notes(asString(item.value(L("notes")))),
      m_id(asInt(item.value(L("id"))))
{
    setCheck([this] { return checkFields(invalidFields()); });
    // body() is dereferenced without a test, so this call relies on the check above having found
    // no invalid field; with one, the optional would be empty.
    setSaveCall([this] {
        return ApiClient::instance().put(L("/warehouse/items/") + QString::number(m_id), QJsonValue(*body()));
    });
}

QStringList ReorderFormState::invalidFields() const
{
    QStringList invalid;
    // Pairs each JSON key with a pointer to its text, so the key reported for a refusal is the one
    // the view looks up. Location and notes are free text and need no check.
    const std::pair<QString, const QString*> numbers[] = {
        {L("reorder_level"), &reorderLevel}, {L("reorder_quantity"), &reorderQuantity}, {L("cost_price"), &costPrice}};
    for (const auto& [key, text] : numbers) {
        if (warehouse::readTypedNumber(*text).kind == warehouse::TypedNumber::Kind::invalid)
            invalid << key;
    }
    return invalid;
}

// Checks again by itself, so a caller gets either a complete body or none. A location typed as "
// A1 " is sent as "A1".
std::optional<QJsonObject> ReorderFormState::body() const
{
    if (!invalidFields().isEmpty())
        return std::nullopt;
    using warehouse::readTypedNumber;
    using warehouse::typedNumberJson;
    return QJsonObject{{L("reorder_level"), typedNumberJson(readTypedNumber(reorderLevel))},
                       {L("reorder_quantity"), typedNumberJson(readTypedNumber(reorderQuantity))},
                       {L("bin_location"), binLocation.trimmed()},
                       {L("cost_price"), typedNumberJson(readTypedNumber(costPrice))},
                       {L("notes"), notes.trimmed()}};
}

}  // namespace orvo
