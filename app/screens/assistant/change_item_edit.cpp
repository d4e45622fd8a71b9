/*
 * Turns one item of a change batch into editable text and the corrected text back into the item.
 * editInitialText() gives the text to open with, splitPrefix() the head to keep aside, and
 * savedEdit() joins the two again and updates the parameters according to the action. All
 * functions work on values passed in and return new ones, so the caller has to store the result.
 * isEditable() and savedEdit() test the same actions and must be changed together.
 */
#include "screens/assistant/change_item_edit.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvo::assistant {

namespace {

const QString kParams = QStringLiteral("params");
const QString kAction = QStringLiteral("action");
// Used on two levels: the item's own description, and the parameter of the same name in a
// transaction.
const QString kDescription = QStringLiteral("description");
const QString kFirstName = QStringLiteral("first_name");
const QString kLastName = QStringLiteral("last_name");
const QString kMobile = QStringLiteral("mobile");
const QString kPhone = QStringLiteral("phone");
const QString kEmail = QStringLiteral("email");

bool isCustomerAction(const QString& action)
{
    return action == QLatin1String("create_customer") || action == QLatin1String("update_customer");
}

bool isProductAction(const QString& action)
{
    return action == QLatin1String("create_product") || action == QLatin1String("update_product");
}

bool isTransactionAction(const QString& action)
{
    return action == QLatin1String("create_transaction") || action == QLatin1String("update_transaction");
}

// Only the presence of a key counts, so an empty or null name still makes the customer editable.
bool holdsName(const QJsonObject& params) { return params.contains(kFirstName) || params.contains(kLastName); }

// A value as the editor shows it: null gives nothing, a text itself, a number its digits.
QString valueText(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    return asString(value);
}

// Replaces the first occurrence of `found` in `s` by one space.
void dropFirst(QString& s, const QString& found)
{
    // A blank takes the place of the match, so the words on either side do not run together.
    const qsizetype at = s.indexOf(found);
    if (at >= 0)
        s.replace(at, found.size(), QStringLiteral(" "));
}

}  // namespace

DescriptionParts splitPrefix(const QString& description)
{
    // The first group stops at the first separator: "Note: a: b" gives "Note: " and "a: b".
    static const QRegularExpression pattern(QStringLiteral("^([^:՝]+[:՝]\\s*)(.*)$"));
    const QRegularExpressionMatch match = pattern.match(description);
    // "." does not cross a line break: the rest must reach the end on the separator's line.
    if (!match.hasMatch() || match.capturedEnd(2) != description.size())
        return {QString(), description};
    return {match.captured(1), match.captured(2)};
}

QString customerEditValue(const QJsonObject& params)
{
    QStringList parts;
    QStringList names;
    for (const QString& key : {kFirstName, kLastName}) {
        const QString name = valueText(params.value(key)).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    const QString name = names.join(QLatin1Char(' ')).trimmed();
    if (!name.isEmpty())
        parts.append(name);
    // The phone is used only when the mobile is empty, so one number at most gets into the line.
    const QString mobile = valueText(params.value(kMobile));
    const QString phone = valueText(params.value(kPhone));
    if (!mobile.isEmpty())
        parts.append(mobile);
    else if (!phone.isEmpty())
        parts.append(phone);
    const QString email = valueText(params.value(kEmail));
    if (!email.isEmpty())
        parts.append(email);
    return parts.join(QLatin1Char(' '));
}

bool isEditable(const QJsonObject& item)
{
    const QJsonValue params = item.value(kParams);
    if (!params.isObject())
        return false;
    const QString action = asString(item.value(kAction));
    // A customer item without name keys is not editable, because savedEdit() would leave its
    // parameters alone.
    if (isCustomerAction(action))
        return holdsName(params.toObject());
    return isProductAction(action) || isTransactionAction(action);
}

QString editInitialText(const QJsonObject& item)
{
    const QJsonValue params = item.value(kParams);
    if (params.isObject() && isCustomerAction(asString(item.value(kAction))) && holdsName(params.toObject()))
        return customerEditValue(params.toObject());
    return splitPrefix(asString(item.value(kDescription))).rest;
}

// Takes the recognisable parts out of the text one after another and treats what is left as the
// name. A part that is not found leaves its parameter as it was: a text with only a number changes
// no name.
QJsonObject parseContactDetails(QJsonObject params, const QString& text)
{
    QString s = QLatin1Char(' ') + text + QLatin1Char(' ');

    // The e-mail goes first, since a long run of digits inside it would otherwise be taken for the
    // phone number.
    static const QRegularExpression email(QStringLiteral("[^\\s,;:]+@[^\\s,;:]+\\.[^\\s,;:]+"));
    const QRegularExpressionMatch mail = email.match(s);
    if (mail.hasMatch()) {
        params.insert(kEmail, mail.captured());
        dropFirst(s, mail.captured());
    }

    // Matches at least seven characters, from the first digit (or a plus before it) to the last.
    // In "(010) 12-34-56" it finds "010) 12-34-56", which is stored as "010123456"; the bracket
    // left over falls to the marks below.
    static const QRegularExpression phone(QStringLiteral("\\+?\\d[\\d\\s\\-()]{5,}\\d"));
    static const QRegularExpression phoneMarks(QStringLiteral("[\\s\\-()]"));
    const QRegularExpressionMatch number = phone.match(s);
    if (number.hasMatch()) {
        QString digits = number.captured();
        digits.remove(phoneMarks);
        // With neither key, with both, or with "mobile" alone the number goes to "mobile"; only a
        // lone "phone" keeps it under "phone".
        const bool asMobile = !params.contains(kPhone) || params.contains(kMobile);
        params.insert(asMobile ? kMobile : kPhone, digits);
        dropFirst(s, number.captured());
    }

    // A remark in brackets is dropped with its content, so it does not end up in the name.
    static const QRegularExpression brackets(QStringLiteral("\\([^)]*\\)"));
    s.replace(brackets, QStringLiteral(" "));
    // A label word counts only standing alone: the same letters inside a name (a surname with
    // "tel" in it) stay.
    static const QRegularExpression labels(
        QStringLiteral("(?<![\\p{L}\\p{N}_])(մոբայլ|բջջային|բջջ|հեռախոսահամար|հեռախոս|հեռ|email|mobile|phone|tel|անուն|ազգանուն)"
                       "(?![\\p{L}\\p{N}_])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    s.replace(labels, QStringLiteral(" "));
    static const QRegularExpression marks(QStringLiteral("[`,;:()]+"));
    s.replace(marks, QStringLiteral(" "));
    static const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
    s.replace(blanks, QStringLiteral(" "));

    const QStringList words = s.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        // The first word is the first name and all others the last name: "Jane van Doe" gives
        // "Jane" and "van Doe". A single word empties an existing last name but does not add the
        // key.
        params.insert(kFirstName, words.first());
        if (words.size() >= 2)
            params.insert(kLastName, words.mid(1).join(QLatin1Char(' ')));
        else if (params.contains(kLastName))
            params.insert(kLastName, QString());
    }
    return params;
}

// Works in two steps: the shown description is rebuilt for any item, then the parameters are
// changed where the action is known. Without a parameters object only the description changes.
std::optional<QJsonObject> savedEdit(QJsonObject item, const QString& prefix, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    item.insert(kDescription, prefix + t);
    const QJsonValue value = item.value(kParams);
    if (!value.isObject())
        return item;
    QJsonObject params = value.toObject();
    const QString action = asString(item.value(kAction));
    if (isCustomerAction(action)) {
        // Parses the text without its head, so the head's words cannot become part of the name.
        if (holdsName(params))
            params = parseContactDetails(params, t);
    } else if (isProductAction(action)) {
        params.insert(QStringLiteral("product_name"), t);
    } else if (isTransactionAction(action)) {
        params.insert(kDescription, t);
    }
    item.insert(kParams, params);
    return item;
}

ActionBadge actionBadge(const QString& action)
{
    struct Kind {
        const char* prefix;
        const char* key;
        QRgb text;
        QRgb background;
    };
    static const Kind kinds[] = {
        {"create_", "ai.actionCreate", 0x15803D, 0xDCFCE7}, {"update_", "ai.actionUpdate", 0x1D4ED8, 0xDBEAFE},
        {"delete_", "ai.actionDelete", 0xB91C1C, 0xFEE2E2}, {"check_", "ai.actionCheck", 0xA16207, 0xFEF9C3},
        {"query_", "ai.actionQuery", 0x7E22CE, 0xF3E8FF},
    };
    for (const Kind& kind : kinds) {
        // "create_product" takes the first row, whatever follows the prefix. The table's colours
        // carry no alpha, which QColor ignores when built from a QRgb, so they come out opaque.
        if (action.startsWith(QLatin1String(kind.prefix)))
            return {i18n::tr(QString::fromLatin1(kind.key)), QColor(kind.text), QColor(kind.background)};
    }
    return {action, std::nullopt, std::nullopt};
}

}  // namespace orvo::assistant
