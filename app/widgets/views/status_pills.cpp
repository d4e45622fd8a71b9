/*
 * Maps status keys to colours and labels, and builds pills from them as plain styles or as
 * widgets. A fixed table is searched by key, and a marker value in it stands for the theme's
 * accent, which becomes a real colour only when a function is called. The style functions
 * therefore carry the accent of that moment, while the widget functions hand Pill the accent
 * token. Whole records use their own status name and colour, and take the key path when that name
 * is empty.
 */
#include "widgets/views/status_pills.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "utils/record_format.h"

#include <array>

namespace orvo {

namespace {

struct StatusEntry {
    const char* key;
    QRgb rgb;  // 0: the theme's accent
};

// Works as a marker because an opaque QRgb has 0xff in its top byte, so no opaque table colour can
// equal 0.
constexpr QRgb kAccent = 0;
// The size must match the rows: one row too many does not compile, one too few leaves an entry
// with a null key.
constexpr std::array<StatusEntry, 24> kStatuses = {{
    {"pending", kWarningRgb},    {"approved", kSuccessRgb},  {"rejected", kErrorRgb},
    {"completed", kSuccessRgb},  {"canceled", kNeutralRgb},  {"cancelled", kNeutralRgb},
    {"delivered", kSuccessRgb},  {"paid", kSuccessRgb},      {"partial", kWarningRgb},
    {"refunded", kSecondaryRgb}, {"active", kSuccessRgb},    {"draft", kNeutralRgb},
    {"scheduled", kWarningRgb},  {"published", kSuccessRgb}, {"failed", kErrorRgb},
    {"processing", kAccent},     {"sent", kSuccessRgb},      {"open", kAccent},
    {"closed", kNeutralRgb},     {"trial", kWarningRgb},     {"paused", kNeutralRgb},
    {"in_transit", kAccent},     {"unpaid", kNeutralRgb},    {"in_progress", kAccent},
}};

// Exact, case-sensitive match by linear search. The pointer refers to the static table, so callers
// may keep it.
const StatusEntry* find(const QString& key)
{
    for (const StatusEntry& entry : kStatuses) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

// The marker has to be caught here, since QColor would read 0 as black.
QColor resolve(const StatusEntry& entry) { return entry.rgb == kAccent ? T::accent() : QColor(entry.rgb); }

// Whether the key's pill is drawn in the accent (a key outside the table or one of the accent
// keys).
bool isAccentKey(const QString& key)
{
    const StatusEntry* entry = find(key);
    return !entry || entry->rgb == kAccent;
}

}  // namespace

QList<QPair<QString, QColor>> recordStatusColors()
{
    QList<QPair<QString, QColor>> table;
    table.reserve(int(kStatuses.size()));
    for (const StatusEntry& entry : kStatuses)
        table.append({QString::fromLatin1(entry.key), resolve(entry)});
    return table;
}

std::optional<QColor> recordStatusColor(const QString& key)
{
    if (const StatusEntry* entry = find(key))
        return resolve(*entry);
    return std::nullopt;
}

QString statusLabel(const QString& key)
{
    const QString lookupKey = QStringLiteral("rec.") + key;
    const QString text = i18n::tr(lookupKey);
    // An unchanged lookup key counts as a missing translation: "paid" asks for "rec.paid" and,
    // when that comes back as is, shows as "paid".
    return text == lookupKey ? key : text;
}

QString statusLabelOf(const QString& family, const QString& key)
{
    const QString lookupKey = family + key;
    const QString text = i18n::tr(lookupKey);
    // Up to three steps: "plan.st." with "active" tries "plan.st.active", then "rec.active", then
    // plain "active".
    return text == lookupKey ? statusLabel(key) : text;
}

PillStyle statusPillStyle(const QString& key)
{
    return statusPillStyle(key, QString());
}

PillStyle statusPillStyle(const QString& key, const QString& label)
{
    return {label.isEmpty() ? statusLabel(key) : label, recordStatusColor(key).value_or(T::accent()), true};
}

PillStyle recordStatusPillStyle(const QJsonObject& record)
{
    const QString name = asString(record.value(QStringLiteral("status_name")));
    if (name.isEmpty())
        return statusPillStyle(asString(record.value(QStringLiteral("status")), QStringLiteral("pending")));
    const QString colourText = asString(record.value(QStringLiteral("status_color")));
    return {name, parseHexColor(colourText).value_or(T::accent()), true};
}

Pill* statusPill(const QString& key, QWidget* parent)
{
    return statusPill(key, QString(), parent);
}

Pill* statusPill(const QString& key, const QString& label, QWidget* parent)
{
    // For accent keys only the label of this style is used; its colour is a snapshot that would
    // not follow the theme.
    const PillStyle style = statusPillStyle(key, label);
    // Keys without a colour of their own take the accent, which follows theme changes.
    if (isAccentKey(key))
        return new Pill(style.label, Token::accent, true, parent);
    return new Pill(style, parent);
}

Pill* recordStatusPill(const QJsonObject& record, QWidget* parent)
{
    const QString name = asString(record.value(QStringLiteral("status_name")));
    if (name.isEmpty())
        return statusPill(asString(record.value(QStringLiteral("status")), QStringLiteral("pending")), parent);
    const QString colourText = asString(record.value(QStringLiteral("status_color")));
    // A status name the account configured is outside text: it may give way to an ellipsis.
    const std::optional<QColor> colour = parseHexColor(colourText);
    // A missing or unreadable colour takes the token rather than T::accent(), unlike
    // recordStatusPillStyle, which can only return a fixed colour.
    Pill* pill = colour ? new Pill(name, *colour, true, parent) : new Pill(name, Token::accent, true, parent);
    pill->setElides(true);
    return pill;
}

}  // namespace orvo
