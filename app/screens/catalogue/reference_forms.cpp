/*
 * Turns a stored row into editable form values and those values back into a request body. Each
 * form's read() takes the edited row, or none when adding, and its body() trims the name and
 * refuses a blank one. Sort orders are held as text while edited and become numbers only in the
 * body. The category helpers work out which parents may be offered, so that the choice cannot put
 * a category beneath itself.
 */
#include "screens/catalogue/reference_forms.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"

#include <QHash>
#include <QSet>

#define L QStringLiteral

namespace orvo::reference {

namespace {

// The fallback serves both a form without a row and, through asString, a field that gives no text.
QString textOf(const std::optional<QJsonObject>& item, const char* key, const QString& fallback = QString())
{
    return item ? asString(item->value(QLatin1String(key)), fallback) : fallback;
}

QString sortTextOf(const std::optional<QJsonObject>& item)
{
    return item ? QString::number(asInt(item->value(L("sort_order")))) : L("0");
}

}  // namespace

QStringList tagPalette()
{
    return {L("#3B82F6"), L("#6B7280"), L("#22C55E"), L("#F59E0B"), L("#EF4444"), L("#8B5CF6"), L("#EC4899"), L("#06B6D4")};
}

QStringList statusPalette()
{
    return {L("#6B7280"), L("#3B82F6"), L("#22C55E"), L("#F59E0B"), L("#EF4444"), L("#8B5CF6"), L("#EC4899"), L("#06B6D4")};
}

int sortOrderOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // toInt alone would accept blanks inside or a "0x"; only a sign and decimal digits count.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // A sign counts only as the first character: "-5" passes, while "5-" and "1 2" give 0.
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return 0;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    // The loop lets through a lone "-" and numbers too large for an int, such as "99999999999";
    // toInt rejects both and the result is 0.
    return ok ? value : 0;
}

QString statusTypeLabel(const QString& type)
{
    if (type == QLatin1String("lead"))
        return i18n::tr(L("status.typeLead"));
    if (type == QLatin1String("customer"))
        return i18n::tr(L("status.typeCustomer"));
    return i18n::tr(L("status.typeBoth"));
}

// ----- contact status -----

StatusForm StatusForm::read(const std::optional<QJsonObject>& item)
{
    StatusForm f;
    f.isNew = !item;
    // Without a row the member initialisers in the struct are the starting values, so defaults for
    // a new status are changed there and not here.
    if (!item)
        return f;
    f.name = textOf(item, "status_name");
    f.type = textOf(item, "status_type", L("both"));
    f.color = textOf(item, "color", L("#6B7280"));
    f.sort = sortTextOf(item);
    f.isDefault = asBool(item->value(L("is_default")));
    return f;
}

QList<RefChoice> StatusForm::typeChoices() const
{
    QList<RefChoice> choices{{L("both"), i18n::tr(L("status.typeBothOption"))},
                             {L("lead"), i18n::tr(L("status.typeLead"))},
                             {L("customer"), i18n::tr(L("status.typeCustomer"))}};
    // A stored type outside the three fixed ones gets an entry labelled with its raw value.
    // Without it the drop-down would have nothing matching the held type.
    bool known = false;
    for (const RefChoice& c : choices)
        known = known || c.value == type;
    if (!known)
        choices.append({type, type});
    return choices;
}

std::optional<QJsonObject> StatusForm::body() const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return QJsonObject{{L("status_name"), trimmed},
                       {L("status_type"), type},
                       {L("color"), color},
                       {L("sort_order"), sortOrderOf(sort)},
                       {L("is_default"), isDefault}};
}

// ----- lead source -----

LeadSourceForm LeadSourceForm::read(const std::optional<QJsonObject>& item)
{
    return {textOf(item, "source_name"), textOf(item, "description")};
}

std::optional<QJsonObject> LeadSourceForm::body() const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return QJsonObject{{L("source_name"), trimmed}, {L("description"), description.trimmed()}};
}

// ----- product category -----

CategoryForm CategoryForm::read(const std::optional<QJsonObject>& item)
{
    CategoryForm f;
    f.isNew = !item;
    if (!item)
        return f;
    f.name = textOf(item, "category_name");
    f.description = textOf(item, "description");
    f.image = textOf(item, "image_url");
    f.sort = sortTextOf(item);
    f.isActive = asBool(item->value(L("is_active")));
    f.parentId = asIntOrNull(item->value(L("parent_id")));
    // Remembers the parent as loaded, since parentId changes with the user's choice and body()
    // must tell a cleared parent from one that was never set.
    f.storedParentId = f.parentId;
    return f;
}

std::optional<QJsonObject> CategoryForm::body() const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QJsonObject body{{L("category_name"), trimmed},
                     {L("description"), description.trimmed()},
                     {L("image_url"), image.trimmed()},
                     {L("sort_order"), sortOrderOf(sort)},
                     {L("is_active"), isActive}};
    // Stored parent 7 changed to 9 sends 9, and 7 cleared sends null. An edited category that had
    // no parent and still has none leaves the key out, like a new one.
    if (parentId)
        body.insert(L("parent_id"), *parentId);
    else if (!isNew && storedParentId)
        body.insert(L("parent_id"), QJsonValue::Null);
    return body;
}

QList<QJsonObject> categoryParentOptions(const QList<QJsonObject>& all, const std::optional<QJsonObject>& edited)
{
    const qint64 editedId = edited ? asInt(edited->value(L("id"))) : 0;
    // The whole map is filled before any walk, because a child may stand before its parent in the
    // list.
    QHash<qint64, std::optional<qint64>> parentOf;
    for (const QJsonObject& row : all)
        parentOf.insert(asInt(row.value(L("id"))), asIntOrNull(row.value(L("parent_id"))));
    // Climbs from a row's parent towards the root, looking for the edited category. With 1 edited,
    // 2 under 1 and 3 under 2, row 3 visits 2, then 1, and is reported as below.
    const auto below = [&](const QJsonObject& row) {
        std::optional<qint64> at = asIntOrNull(row.value(L("parent_id")));
        QSet<qint64> seen;
        // The walk ends at a category without a parent, at an id not in the list (value() then
        // gives an empty optional), or at an id already seen. If 5 and 6 name each other as
        // parent, row 5 visits 6, then 5, and stops at the second 6.
        while (at && !seen.contains(*at)) {
            if (*at == editedId)
                return true;
            seen.insert(*at);
            at = parentOf.value(*at);
        }
        return false;
    };
    QList<QJsonObject> options;
    for (const QJsonObject& row : all) {
        // When adding, editedId is 0, so the ancestor walk must be skipped: a row whose parent_id
        // reads as 0 would otherwise pass for a descendant and be left out.
        if (asInt(row.value(L("id"))) == editedId || (edited && below(row)))
            continue;
        options.append(row);
    }
    return options;
}

QList<RefChoice> categoryParentChoices(const QList<QJsonObject>& options)
{
    QList<RefChoice> choices{{QString(), i18n::tr(L("common.none"))}};
    // Ids become decimal text because a choice's value is a string; a category with id 12 has the
    // value "12".
    for (const QJsonObject& row : options)
        choices.append({QString::number(asInt(row.value(L("id")))), asString(row.value(L("category_name")))});
    return choices;
}

QString categoryDeleteMessage(const QJsonObject& row)
{
    const qint64 count = asInt(row.value(L("products_count")));
    // A missing or zero count gives just the name; from one product on, the counted text replaces
    // it and the name is not included.
    if (count < 1)
        return asString(row.value(L("category_name")));
    return i18n::trCount(L("m2.catHasProducts"), count);
}

// ----- tag -----

TagForm TagForm::read(const std::optional<QJsonObject>& item)
{
    TagForm f;
    f.isNew = !item;
    if (!item)
        return f;
    f.name = textOf(item, "tag_name");
    f.description = textOf(item, "description");
    f.color = textOf(item, "color", L("#3B82F6"));
    f.isActive = asBool(item->value(L("is_active")));
    return f;
}

std::optional<QJsonObject> TagForm::body() const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QJsonObject body{{L("tag_name"), trimmed}, {L("color"), color}, {L("description"), description.trimmed()}};
    // A new tag's isActive is held in the form but not sent, so changing its default has no effect
    // on what is created.
    if (!isNew)
        body.insert(L("is_active"), isActive);
    return body;
}

}  // namespace orvo::reference
