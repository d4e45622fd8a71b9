/*
 * Turns stored message templates into the keys, paths and texts that the pages show, and reads the
 * editor's variables back. Apart from Rights::of, which asks AppState, the functions work from
 * their arguments and the channel's mode alone. Variables take one road: decodedVariables unwraps
 * what is stored, jsonText writes it indented for the view or compact for the editor, and
 * parseVariables reads the editor's text through the same parseJsonValue.
 */
#include "screens/marketing/templates_rules.h"

#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/html_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringList>

#define L QStringLiteral

namespace orvo::templates {

namespace {

constexpr int kPreviewLimit = 140;

// A JSON text of any kind (QJsonDocument reads only objects and lists): wrapped in a list, read,
// and taken out again.
std::optional<QJsonValue> parseJsonValue(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("\n]"), &error);
    // The size check refuses a text that does not hold exactly one value: "1, 2" would read as a
    // list of two, and a blank text as a list of none.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

// The stored variables after reading a text that holds JSON; nothing when none are stored.
std::optional<QJsonValue> decodedVariables(const QJsonValue& variables)
{
    if (variables.isUndefined() || variables.isNull())
        return std::nullopt;
    if (variables.isString()) {
        const QString text = variables.toString();
        // A blank text is no JSON. It is returned as it is and still counts as stored, unlike null
        // or a missing value.
        if (text.trimmed().isEmpty())
            return variables;
        if (std::optional<QJsonValue> parsed = parseJsonValue(text))
            return parsed;
    }
    return variables;
}

// Qt indents by four blanks a level; the view shows two.
QString halveIndent(const QString& indented)
{
    QStringList lines = indented.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        // A line keeps half its blanks: 8 become 4, and 4 become 2. Line feeds inside JSON strings
        // are escaped, so blanks at the start of a line are indentation and never part of a value.
        line.remove(0, blanks - blanks / 2);
    }
    return lines.join(QLatin1Char('\n'));
}

QString jsonText(const QJsonValue& value, QJsonDocument::JsonFormat format)
{
    const auto written = [format](const QJsonDocument& doc) {
        const QString text = QString::fromUtf8(doc.toJson(format)).trimmed();
        return format == QJsonDocument::Indented ? halveIndent(text) : text;
    };
    if (value.isObject())
        return written(QJsonDocument(value.toObject()));
    if (value.isArray())
        return written(QJsonDocument(value.toArray()));
    // A scalar: written inside a list, and the brackets taken off again.
    const QString inList = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    // The compact form adds no blanks or line feed, so the first and last characters are exactly
    // the brackets: [5] gives 5, and ["a"] gives "a" with its quotes.
    return inList.mid(1, inList.size() - 2);
}

}  // namespace

QString Channel::endpoint() const { return L("/") + mode + L("-templates"); }

QString Channel::recordPath(qint64 id) const { return endpoint() + QLatin1Char('/') + QString::number(id); }

QString Channel::permPrefix() const { return mode + L("_templates"); }

QString Channel::newTitleKey() const
{
    return L("tpl.new") + titleSuffix();
}

QString Channel::editTitleKey() const
{
    return L("tpl.edit") + titleSuffix();
}

QString Channel::titleSuffix() const
{
    if (isEmail())
        return L("Email");
    return mode == QLatin1String("viber") ? L("Viber") : L("Sms");
}

QString Channel::aiTitleKey() const
{
    if (isEmail())
        return L("mkt2.aiEmailTplTitle");
    return mode == QLatin1String("viber") ? L("mkt2.aiViberTplTitle") : L("mkt2.aiSmsTplTitle");
}

QString Channel::bodyKey() const { return isEmail() ? L("body_text") : L("content"); }

Rights Rights::of(const Channel& channel)
{
    const AppState& app = AppState::instance();
    const QString prefix = channel.permPrefix();
    return {app.can(prefix + L(".create")), app.can(prefix + L(".edit")), app.can(prefix + L(".delete"))};
}

SegmentCount segments(const QString& text)
{
    const int n = int(text.size());
    if (n == 0)
        return {};
    bool wide = false;
    // Code points only decide which limits apply. The length stays in UTF-16 units, so an emoji
    // made of a surrogate pair counts as two.
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint > 127) {
            wide = true;
            break;
        }
    }
    const int single = wide ? 70 : 160;
    const int part = wide ? 67 : 153;
    // The division rounds up: 161 plain characters give (161 + 152) / 153 = 2 segments, and 71
    // wide ones give (71 + 66) / 67 = 2.
    return {n, n <= single ? 1 : (n + part - 1) / part};
}

QString stripHtml(const QString& html)
{
    HtmlTextOptions options;
    // plainToHtml writes a line feed after each line break: the way through HTML and back keeps a text.
    options.breakTakesLineFeed = true;
    options.droppedAs = QString();
    options.blockEnds = QStringList{L("p"), L("div"), L("h[1-6]"), L("li"), L("tr")};
    return htmlToText(html, options);
}

QString plainToHtml(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first. Replaced last, it would escape the entities just written, and "<"
    // would end as "&amp;lt;".
    escaped.replace(L("&"), L("&amp;"));
    escaped.replace(L("<"), L("&lt;"));
    escaped.replace(L(">"), L("&gt;"));
    return escaped.split(QLatin1Char('\n')).join(L("<br>\n"));
}

QString previewText(const QJsonObject& tpl, const Channel& channel)
{
    QString text;
    if (channel.isEmail()) {
        text = asString(tpl.value(L("subject")));
        if (text.isEmpty())
            text = asString(tpl.value(L("body_text")));
    } else {
        text = asString(tpl.value(L("content")));
    }
    if (text.size() > kPreviewLimit)
        return text.left(kPreviewLimit) + L("…");
    return text;
}

QString nameOf(const QJsonObject& tpl)
{
    const QString name = asString(tpl.value(L("template_name")));
    return name.isEmpty() ? L("—") : name;
}

bool isActive(const QJsonObject& tpl) { return asBool(tpl.value(L("is_active"))); }

QString variablesForView(const QJsonValue& variables)
{
    const std::optional<QJsonValue> value = decodedVariables(variables);
    if (!value)
        return {};
    // A text is shown without JSON quotes, while variablesForEditor keeps them so that its text
    // parses again.
    if (value->isString())
        return value->toString();
    return jsonText(*value, QJsonDocument::Indented);
}

QString variablesForEditor(const QJsonValue& variables)
{
    const std::optional<QJsonValue> value = decodedVariables(variables);
    return value ? jsonText(*value, QJsonDocument::Compact) : QString();
}

std::optional<QJsonValue> parseVariables(const QString& text)
{
    // Null and nothing differ here: a blank text is a valid answer, a JSON null, while
    // std::nullopt means that the text could not be read.
    if (text.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    return parseJsonValue(text);
}

}  // namespace orvo::templates
