/*
 * Turns the records of the assistant's change history into rows, lines and an SQL block for
 * display. Parameters, results and bound values take the same path: decode() opens a JSON text,
 * masked() hides values by their key, and then jsonText() or rowValueText() writes them out. The
 * order matters, because a JSON text that is still a string has no keys for masked() to look at.
 * The functions keep no state and answer missing fields with fewer rows or parts.
 */
#include "screens/admin/change_batch_record.h"

#include "models/json_readers.h"
#include "widgets/views/code_pills.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace orvo::change_batches {

namespace {

bool isSecretKey(const QString& key)
{
    // The pattern is not anchored, so it matches anywhere in a key: "user_token_id" counts, and so
    // do "apikey", "api-key" and "API_KEY". Being static, it is compiled once.
    static const QRegularExpression secret(QStringLiteral("password|passwd|secret|token|api[_-]?key"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(key).hasMatch();
}

}  // namespace

QJsonValue decode(const QJsonValue& value)
{
    if (!value.isString())
        return value;
    const QString text = value.toString();
    // Wrapped, so that a scalar JSON text ("12", "true", "\"x\"") parses too.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    // Exactly one element must come out of the brackets. "12" becomes [12] and gives the number
    // 12, whereas "1,2" would parse as two elements and so stays a text, as does a plain word that
    // fails to parse.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1 || text.trimmed().isEmpty())
        return value;
    return doc.array().at(0);
}

QJsonValue masked(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        // A secret key hides its whole value, even a map or a list, while null stays null and so
        // still shows that nothing was set. Other values are searched further down.
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), isSecretKey(it.key()) && !it.value().isNull() ? QJsonValue(kMask) : masked(it.value()));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray())
            out.append(masked(element));
        return out;
    }
    return value;
}

QString jsonText(const QJsonValue& value, bool compact)
{
    if (!value.isObject() && !value.isArray()) {
        // QJsonDocument holds only a map or a list, so a scalar is written inside a list and the
        // two brackets are cut off: [12] gives "12". A text keeps its quotes and escapes.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    }
    const QJsonDocument doc = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    if (compact)
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    // Qt indents by four; the rows read better at two. Texts keep their line breaks escaped, so
    // every leading run of blanks is indentation.
    QStringList lines = QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        // Halving keeps the nesting: a line at the second level goes from 8 blanks to 4.
        line = QString(blanks / 2, QLatin1Char(' ')) + line.mid(blanks);
    }
    return lines.join(QLatin1Char('\n'));
}

QString rowValueText(const QJsonValue& value)
{
    // A text is taken as it is and not through jsonText(), which would put it in quotes and escape
    // its line breaks.
    QString text;
    if (value.isNull() || value.isUndefined())
        text = QStringLiteral("null");
    else if (value.isObject() || value.isArray())
        text = jsonText(value, false);
    else if (value.isString())
        text = value.toString();
    else
        text = jsonText(value, true);
    return text.isEmpty() ? QStringLiteral("null") : text;
}

Rows paramRows(const QJsonValue& params)
{
    const QJsonValue value = masked(decode(params));
    Rows rows;
    if (value.isObject()) {
        const QJsonObject map = value.toObject();
        // QJsonObject iterates in the order of its sorted keys, so the rows are sorted too and do
        // not follow the order the server sent.
        for (auto it = map.begin(); it != map.end(); ++it)
            rows.append({it.key(), rowValueText(it.value())});
        return rows;
    }
    if (value.isNull() || value.isUndefined())
        return rows;
    // A list or a number ends up here: the text "[1,2]" is decoded to a list and gives the one row
    // "params" with "[1,2]".
    const QString text = value.isString() ? value.toString() : jsonText(value, true);
    if (!text.isEmpty())
        rows.append({QStringLiteral("params"), text});
    return rows;
}

Rows resultRows(const QJsonValue& result)
{
    const QJsonValue value = masked(decode(result));
    Rows rows;
    // toObject() gives an empty map for any other kind of value, so the loop then adds nothing.
    const QJsonObject map = value.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Unlike paramRows(), this leaves null entries out: {"error": null, "id": 5} gives only
        // the row for "id".
        if (!it.value().isNull())
            rows.append({it.key(), rowValueText(it.value())});
    }
    return rows;
}

QString sqlBlock(const QJsonObject& item)
{
    const QString sql = asString(item.value(QStringLiteral("sql_executed")));
    if (sql.isEmpty())
        return {};
    const QJsonValue bound = masked(decode(item.value(QStringLiteral("sql_params"))));
    // Only null or missing values leave the line out; an empty list still shows as "[]".
    if (bound.isNull() || bound.isUndefined())
        return sql;
    // The compact form has no line breaks, so the values stay within the one SQL comment line: a
    // list holding 7 adds "-- Params: [7]".
    return sql + QStringLiteral("\n-- Params: ") + jsonText(bound, true);
}

QString userName(const QJsonObject& batch)
{
    QStringList names;
    for (const char* key : {"first_name", "last_name"}) {
        const QString name = asString(batch.value(QLatin1String(key)));
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char(' '));
}

SubtitleParts countsLine(const QJsonObject& batch)
{
    SubtitleParts parts;
    parts.own(QString::number(asInt(batch.value(QStringLiteral("success_items")))) + QLatin1Char('/')
              + QString::number(asInt(batch.value(QStringLiteral("total_items")))) + QStringLiteral(" ✓"));
    const int failed = asInt(batch.value(QStringLiteral("failed_items")));
    // A count of 0 is left out, so a batch without failures shows only "5/5 ✓" and the user.
    if (failed > 0)
        parts.own(QString::number(failed) + QStringLiteral(" ✗"));
    return parts.outside(userName(batch));
}

QString itemSubtitle(const QJsonObject& item)
{
    QStringList parts;
    const QString description = asString(item.value(QStringLiteral("description")));
    if (!description.isEmpty())
        parts.append(description);
    const QString type = asString(item.value(QStringLiteral("entity_type")));
    // The id is shown only behind a type; without one it would be a number with nothing to refer
    // to.
    if (!type.isEmpty()) {
        QString entity = codeLabel(CodeKind::AssistantEntity, type);
        // An id that does not read adds nothing, so no made-up "#0" appears; with 12 the entity's
        // label is followed by " #12".
        if (const std::optional<qint64> id = asIntOrNull(item.value(QStringLiteral("entity_id"))))
            entity += QStringLiteral(" #") + QString::number(*id);
        parts.append(entity);
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace orvo::change_batches
