#include "screens/reports/report_block_format.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace orvo::reports {

namespace {

// The finite number a value holds or reads as.
std::optional<double> numberIn(const QJsonValue& value)
{
    std::optional<double> number;
    if (value.isDouble())
        number = value.toDouble();
    else if (value.isString())
        number = parseDoubleText(value.toString());
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// "1234567" → "1,234,567"; a leading minus stays in front.
QString grouped(const QString& digits)
{
    const bool negative = digits.startsWith(QLatin1Char('-'));
    const QString body = negative ? digits.mid(1) : digits;
    QString out;
    out.reserve(body.size() + body.size() / 3 + 1);
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (i > 0 && (body.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += body.at(i);
    }
    return negative ? QLatin1Char('-') + out : out;
}

// A text that is an ISO date or date-time as a whole, as the language writes it. Only the
// extended form counts: a figure such as "20240501" stays a figure.
std::optional<QString> dateText(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}(:?\d{2})?)?)?$)"));
    const QString trimmed = text.trimmed();
    if (!iso.match(trimmed).hasMatch())
        return std::nullopt;
    const std::optional<QDateTime> moment = parseIsoDateTime(trimmed);
    if (!moment)
        return std::nullopt;
    return trimmed.size() == 10 ? i18n::fmtDay(moment->date()) : i18n::fmtDateTime(*moment);
}

}  // namespace

bool isNumericVal(const QJsonValue& value)
{
    return numberIn(value).has_value();
}

double chartNumber(const QJsonValue& value)
{
    return numberIn(value).value_or(0.0);
}

QString labelText(const QJsonValue& value)
{
    if (isAbsent(value))
        return QStringLiteral("—");
    if (value.isString()) {
        if (const std::optional<QString> date = dateText(value.toString()))
            return *date;
    }
    return asString(value);
}

QString fmtNum(double value)
{
    if (!std::isfinite(value))
        return doubleText(value);
    if (value == 0)
        value = 0;  // no "-0"
    if (value == std::round(value)) {
        // Whole numbers within 64 bits are written exactly; beyond, the double's own digits.
        if (std::abs(value) < 9.2e18)
            return grouped(QString::number(qint64(value)));
        return grouped(QString::number(value, 'f', 0));
    }
    const QString fixed = QString::number(value, 'f', 2);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    return grouped(fixed.left(dot)) + fixed.mid(dot);
}

QString fmtNum(const QJsonValue& value)
{
    if (value.isDouble()) {
        // An integer the server sent keeps every digit, also beyond a double's precision.
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        if (whole != std::numeric_limits<qint64>::min())
            return grouped(QString::number(whole));
    }
    if (const std::optional<double> number = numberIn(value))
        return fmtNum(*number);
    return labelText(value);
}

QString compactNum(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    // Thousands and more keep one decimal ("3.0M", "3,0 млн"); smaller whole numbers none.
    const bool whole = std::abs(value) < 1e3 && value == std::round(value);
    return i18n::fmtCompact(value, whole ? 0 : 1);
}

QString prettyKey(const QString& key)
{
    QString pretty = key;
    pretty.replace(QLatin1Char('_'), QLatin1Char(' '));
    return pretty;
}

QList<QColor> chartPalette()
{
    static const QList<QColor> light = {QColor(0x3B82F6), QColor(0xF59E0B), QColor(0x10B981),
                                        QColor(0xEC4899), QColor(0x06B6D4), QColor(0x8B5CF6)};
    static const QList<QColor> dark = {QColor(0x3B82F6), QColor(0xD97706), QColor(0x059669),
                                       QColor(0xEC4899), QColor(0x0891B2), QColor(0x8B5CF6)};
    return T::isDark() ? dark : light;
}

QColor chartColour(int index)
{
    const QList<QColor> palette = chartPalette();
    return palette.at(((index % palette.size()) + palette.size()) % palette.size());
}

}  // namespace orvo::reports
