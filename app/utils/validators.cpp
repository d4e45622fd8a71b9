/*
 * Checks finished field texts against whole-text patterns, and cleans texts while they are being
 * typed. The validators share one helper that trims, lets empty text through and translates the
 * message. Most formatters filter through keepCharacters, which also moves the selection and
 * composing range; the mobile formatter has its own loop because its "+" depends on position.
 * InputFormatterValidator plugs a formatter into Qt's QValidator interface, one call per edit.
 */
#include "utils/validators.h"

#include "i18n/i18n.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvo {

namespace {

// Whole-text matches: \A and \z, so that no trailing line break slips past the way "$" lets it.
// \s in the e-mail pattern means any Unicode white space.
const QRegularExpression& emailRe()
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& phoneRe()
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("0[0-9]{8}")));
    return re;
}

const QRegularExpression& mobileRe()
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("\\+[0-9]{11}")));
    return re;
}

std::optional<QString> check(const QString& text, const QRegularExpression& re, const char* key)
{
    const QString trimmed = text.trimmed();
    // Empty counts as acceptable before the pattern is tried, since none of the patterns matches
    // an empty text.
    if (trimmed.isEmpty() || re.match(trimmed).hasMatch())
        return std::nullopt;
    return i18n::tr(QString::fromLatin1(key));
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A position after dropping characters: moved left by the number dropped before it.
int shifted(int position, const QList<int>& removedBefore)
{
    // Negative means "no position" (an absent composing range) and must stay as it is, not index
    // the list.
    if (position < 0)
        return position;
    // The list has one entry more than the text has characters, so a position past the end uses
    // the last entry, the total dropped.
    const int clamped = std::min<int>(position, int(removedBefore.size()) - 1);
    return position - removedBefore[clamped];
}

}  // namespace

std::optional<QString> validateEmail(const QString& text) { return check(text, emailRe(), "validate.email"); }

std::optional<QString> validatePhone(const QString& text) { return check(text, phoneRe(), "validate.phone"); }

std::optional<QString> validateMobile(const QString& text) { return check(text, mobileRe(), "validate.mobile"); }

// `keep` is a plain function pointer, so a lambda passed here must capture nothing. For "a1b2"
// with digits kept, removedBefore is 0, 1, 1, 2, 2: a caret at 4 moves to 2, the end of "12", and
// a caret at 3 moves to 1.
EditingValue keepCharacters(const EditingValue& value, bool (*keep)(QChar))
{
    const QString& in = value.text;
    QString kept;
    kept.reserve(in.size());
    // removedBefore[i]: characters dropped among the first i (one entry per position 0..size).
    QList<int> removedBefore;
    removedBefore.reserve(in.size() + 1);
    int removed = 0;
    for (QChar c : in) {
        removedBefore.append(removed);
        if (keep(c))
            kept.append(c);
        else
            ++removed;
    }
    removedBefore.append(removed);
    if (removed == 0)
        return value;

    EditingValue out;
    out.text = kept;
    out.selectionBase = shifted(value.selectionBase, removedBefore);
    out.selectionExtent = shifted(value.selectionExtent, removedBefore);
    out.composingStart = shifted(value.composingStart, removedBefore);
    out.composingEnd = shifted(value.composingEnd, removedBefore);
    // When everything being composed was dropped, both ends meet; the range is then reported as
    // none instead of as an empty one.
    if (out.composingStart >= out.composingEnd)
        out.composingStart = out.composingEnd = -1;
    return out;
}

EditingValue digitsFormatter(const EditingValue&, const EditingValue& newValue)
{
    return keepCharacters(newValue, &isAsciiDigit);
}

EditingValue signedDigitsFormatter(const EditingValue&, const EditingValue& newValue)
{
    return keepCharacters(newValue, [](QChar c) { return isAsciiDigit(c) || c == QLatin1Char('-'); });
}

EditingValue signedDecimalFormatter(const EditingValue&, const EditingValue& newValue)
{
    return keepCharacters(newValue, [](QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-'); });
}

EditingValue fieldKeyFormatter(const EditingValue&, const EditingValue& newValue)
{
    // Lower-casing comes before the filter, so capitals survive as small letters: "My Key1"
    // becomes "mykey1", and a caret at 7 moves to 6 for the dropped space.
    EditingValue lowered = newValue;
    lowered.text = newValue.text.toLower();
    // Lower-casing can lengthen a text (a dotted capital I); keep the positions inside it.
    const int size = int(lowered.text.size());
    lowered.selectionBase = std::min(lowered.selectionBase, size);
    lowered.selectionExtent = std::min(lowered.selectionExtent, size);
    // The composing range is given up here, not carried over to the changed text.
    lowered.composingStart = lowered.composingEnd = -1;
    return keepCharacters(lowered, [](QChar c) {
        return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
    });
}

EditingValue mobileFormatter(const EditingValue&, const EditingValue& newValue)
{
    const QString& in = newValue.text;
    QString kept;
    kept.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        // The "+" is tested by its place in the input, not in the kept text: "12+3" becomes "123"
        // with the caret at 3.
        if ((i == 0 && c == QLatin1Char('+')) || isAsciiDigit(c))
            kept.append(c);
    }
    if (kept == in)
        return newValue;
    EditingValue out;
    out.text = kept;
    out.selectionBase = out.selectionExtent = int(kept.size());
    return out;
}

InputFormatterValidator::InputFormatterValidator(Formatter formatter, QObject* parent)
    : QValidator(parent), m_formatter(formatter)
{
}

QValidator::State InputFormatterValidator::validate(QString& input, int& pos) const
{
    // A line edit gives only the edited text and its caret; the formatters need no more.
    EditingValue edited;
    edited.text = input;
    edited.selectionBase = edited.selectionExtent = pos;
    // The old value is passed empty, which works because the formatters here ignore it; one that
    // compares before and after would need more.
    const EditingValue shown = m_formatter(EditingValue{}, edited);
    input = shown.text;
    // Keeps the caret inside the formatted text, whatever position the formatter returned.
    pos = std::clamp(shown.selectionExtent, 0, int(input.size()));
    return Acceptable;
}

void InputFormatterValidator::fixup(QString& input) const
{
    // fixup has no caret to report, so a throwaway one at the end satisfies validate, and only the
    // text is used.
    int pos = int(input.size());
    validate(input, pos);
}

InputFormatterValidator* makeDigitsValidator(QObject* parent)
{
    return new InputFormatterValidator(&digitsFormatter, parent);
}

InputFormatterValidator* makeMobileValidator(QObject* parent)
{
    return new InputFormatterValidator(&mobileFormatter, parent);
}

}  // namespace orvo
