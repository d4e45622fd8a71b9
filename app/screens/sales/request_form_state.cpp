/*
 * Keeps a request being created or edited as plain field values and turns them into the body that
 * is saved. The constructor fills the fields from a stored request or leaves their defaults. After
 * that each edit goes through a setter, which emits changed() when the value really differs, so a
 * listener can read the new state. The item lines are the exception: they are changed in place and
 * reported through itemsChanged(). Customer, assignee and status sit in the base class, and body()
 * and validationMessage() read them together with the fields here.
 */
#include "screens/sales/request_form_state.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "widgets/editors/line_item_fields.h"

#include <QJsonArray>

namespace orvo {

namespace {

// Without a request this gives a JSON null, and with one a missing key gives an undefined value.
// Callers pass both to the same readers, so a new request needs no branch of its own.
QJsonValue rawOf(const std::optional<RequestRecord>& request, const char* key)
{
    return request ? request->raw.value(QLatin1String(key)) : QJsonValue();
}

// The value when it is one of `choices`, else `fallback`.
QString oneOf(const QString& value, const QStringList& choices, const QString& fallback)
{
    return choices.contains(value) ? value : fallback;
}

RecordStatusChoice requestStatus(const std::optional<RequestRecord>& request)
{
    // A status the request really holds stays, offered as an extra entry when it is not a
    // built-in key: rewriting it on every save would change an untouched request.
    const QString stored = asString(rawOf(request, "status"));
    // A new request starts on "pending", but the last argument still carries the empty stored
    // text, so a default can be told from a status the request really held.
    return RecordStatusChoice(RequestFormState::builtInStatuses(), stored.isEmpty() ? QStringLiteral("pending") : stored,
                              storedIdText(rawOf(request, "status_id")), stored);
}

}  // namespace

RequestFormState::RequestFormState(std::optional<RequestRecord> request, QObject* parent)
    : RecordFormState({QStringLiteral("requests"), QStringLiteral("request")},
                      request ? std::optional<qint64>(request->id) : std::nullopt, requestStatus(request), parent)
{
    // A new request keeps the initial values declared in the class: "product_inquiry", "normal",
    // "email" and empty texts.
    if (!request)
        return;
    // The fields from here on are assigned directly rather than through the setters, so filling
    // them in does not count as an edit.
    m_requestNumber = request->requestNumber;
    initCustomer(request->contactId, request->contactName);
    initAssignee(asIntOrNull(rawOf(request, "assigned_to")));
    // Older requests carry types and priorities the form no longer offers ("product",
    // "medium"): they move to the form's defaults.
    m_type = oneOf(request->requestType, requestTypes(), QStringLiteral("product_inquiry"));
    // The replacement is what body() sends, so saving such a request changes its stored priority
    // even when the user never touched the field.
    m_priority = oneOf(request->priority, priorities(), QStringLiteral("normal"));
    // Unlike type and priority, an unknown channel is kept as stored; sourceChoices() then has to
    // offer it.
    m_source = asString(rawOf(request, "source_channel"), QStringLiteral("email"));
    m_subject = request->subject.value_or(QString());
    m_description = request->description.value_or(QString());
    // An estimate of zero or less leaves the field empty instead of showing "0".
    m_estimated = request->estimatedValue > 0 ? numberFieldText(request->estimatedValue) : QString();
    m_desiredDate = storedDateText(rawOf(request, "desired_date"));
    m_notes = asString(rawOf(request, "notes"));
    m_items = request->items;
}

// Serves two purposes: the choices the form offers, and the test of whether a stored type survives
// loading. Removing a key here makes requests that hold it fall back to the default type.
const QStringList& RequestFormState::requestTypes()
{
    static const QStringList types{QStringLiteral("product_inquiry"), QStringLiteral("service_request"),
                                   QStringLiteral("quote_request"), QStringLiteral("delivery_request"), QStringLiteral("other")};
    return types;
}

const QStringList& RequestFormState::priorities()
{
    static const QStringList keys{QStringLiteral("low"), QStringLiteral("normal"), QStringLiteral("high"), QStringLiteral("urgent")};
    return keys;
}

// requestStatus() hands these keys to the status choice before this object is constructed, which
// works because the list is static.
const QStringList& RequestFormState::builtInStatuses()
{
    static const QStringList keys{QStringLiteral("pending"), QStringLiteral("approved"), QStringLiteral("rejected"),
                                  QStringLiteral("completed"), QStringLiteral("canceled")};
    return keys;
}

const QStringList& RequestFormState::sourceChannels()
{
    static const QStringList keys{QStringLiteral("email"),        QStringLiteral("phone"),     QStringLiteral("website"),
                                  QStringLiteral("social_media"), QStringLiteral("in_person"), QStringLiteral("other")};
    return keys;
}

DatePickerOptions RequestFormState::datePickerOptions(const QDateTime& now, const QString& fieldText)
{
    DatePickerOptions options;
    // With today in June 2025 the range runs from 1 January 2024 to 1 January 2028.
    options.firstDate = QDate(now.date().year() - 1, 1, 1);
    options.lastDate = QDate(now.date().year() + 3, 1, 1);
    // A text that does not read as a day gives an invalid date, and the picker then opens on
    // today.
    const QDate stored = dayOf(fieldText);
    options.initialDate = stored.isValid() ? stored : now.date();
    return options;
}

QString RequestFormState::title() const
{
    if (isEdit())
        return i18n::tr(QStringLiteral("common.edit")) + QStringLiteral(" · ") + m_requestNumber;
    return i18n::tr(QStringLiteral("act.newRequest"));
}

QList<FormChoice> RequestFormState::typeChoices() const
{
    return codedChoices(QStringLiteral("recf.rt."), requestTypes());
}

QList<FormChoice> RequestFormState::priorityChoices() const
{
    return codedChoices(QStringLiteral("recf.prio."), priorities());
}

QList<FormChoice> RequestFormState::sourceChoices() const
{
    // The current channel is passed along with its own label, so one outside the built-in list can
    // still be shown as selected.
    return withStoredChoice(codedChoices(QStringLiteral("recf.sc."), sourceChannels()), m_source,
                            i18n::tr(QStringLiteral("recf.sc.") + m_source));
}

// An empty value is ignored, so a choice can be changed but not cleared. Choosing the current
// value again emits nothing, which also stops a value echoed back by a widget from starting
// another round of updates.
void RequestFormState::choose(QString& field, const QString& value)
{
    if (value.isEmpty() || field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void RequestFormState::chooseType(const QString& type) { choose(m_type, type); }
void RequestFormState::choosePriority(const QString& priority) { choose(m_priority, priority); }
void RequestFormState::chooseSource(const QString& source) { choose(m_source, source); }

// Unlike choose(), this accepts an empty text, since clearing a text field is a real edit.
void RequestFormState::setText(QString& field, const QString& text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT changed();
}

void RequestFormState::setSubject(const QString& text) { setText(m_subject, text); }
void RequestFormState::setDescription(const QString& text) { setText(m_description, text); }
void RequestFormState::setEstimatedValueText(const QString& text) { setText(m_estimated, text); }
void RequestFormState::setDesiredDate(const QDate& day) { setText(m_desiredDate, dayText(day)); }
void RequestFormState::setNotes(const QString& text) { setText(m_notes, text); }

// Emits without comparing, because the lines have already been changed through items() and the
// earlier values are gone.
void RequestFormState::itemsChanged()
{
    Q_EMIT changed();
}

QJsonObject RequestFormState::body() const
{
    QJsonObject body;
    // No customer is sent as an explicit null, so the key is present either way; the assignee
    // below follows the same rule.
    body.insert(QStringLiteral("contact_id"), customerId() ? QJsonValue(*customerId()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("request_type"), m_type);
    body.insert(QStringLiteral("priority"), m_priority);
    body.insert(QStringLiteral("desired_date"), trimmedOrNull(m_desiredDate));
    body.insert(QStringLiteral("subject"), m_subject.trimmed());
    // A blank description goes out as an empty string, and so do blank notes.
    body.insert(QStringLiteral("description"), m_description.trimmed());
    body.insert(QStringLiteral("source_channel"), m_source);
    body.insert(QStringLiteral("estimated_value"), amountOrNull(m_estimated));
    body.insert(QStringLiteral("assigned_to"), assignee() ? QJsonValue(*assignee()) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("status"), status().bodyValue());
    body.insert(QStringLiteral("notes"), m_notes.trimmed());
    QJsonArray lines;
    for (const RequestItem& item : m_items)
        lines.append(item.toJson());
    // The list is sent even when it is empty, so removing the last line reaches the server as an
    // empty array.
    body.insert(QStringLiteral("items"), lines);
    return body;
}

// Reports one problem at a time, the customer before the subject, and nothing when both are filled
// in. A subject of spaces counts as missing. Only these two fields are checked here.
std::optional<QString> RequestFormState::validationMessage() const
{
    if (!customerId())
        return i18n::tr(QStringLiteral("rec.pickCustomer"));
    if (m_subject.trimmed().isEmpty())
        return i18n::tr(QStringLiteral("req.subject")) + QStringLiteral(" *");
    return std::nullopt;
}

}  // namespace orvo
