#pragma once

// Form validators and input formatters of the phone and e-mail fields.

#include <QString>
#include <QValidator>

#include <optional>

namespace orvo {

// Field validators: nothing when the text is acceptable, else the translated message shown under
// the field. A null text counts as empty. The text is trimmed first, and an empty text is
// acceptable (whether a field is required is the form's concern).
std::optional<QString> validateEmail(const QString& text);   // "validate.email"
std::optional<QString> validatePhone(const QString& text);   // "validate.phone": 0 and 8 digits
std::optional<QString> validateMobile(const QString& text);  // "validate.mobile": + and 11 digits

// A field's editing value: its text, the selection (base and extent; equal for a plain caret)
// and the range an input method is composing (-1 when none). Positions are UTF-16 offsets.
struct EditingValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;
    int composingStart = -1;
    int composingEnd = -1;

    bool operator==(const EditingValue&) const = default;
};

// Input formatters, given the value before and after an edit; they return the value to show.
// Digits means ASCII 0-9 only.
//
// digitsFormatter: removes every character that is not a digit; positions move left by the
// number of characters removed before them.
EditingValue digitsFormatter(const EditingValue& oldValue, const EditingValue& newValue);
// signedDigitsFormatter: keeps the digits and "-" (whole numbers typed as text); positions move
// as in digitsFormatter.
EditingValue signedDigitsFormatter(const EditingValue& oldValue, const EditingValue& newValue);
// signedDecimalFormatter: keeps the digits, "." and "-".
EditingValue signedDecimalFormatter(const EditingValue& oldValue, const EditingValue& newValue);
// fieldKeyFormatter: the whole text lower-cased, then only a-z, 0-9 and "_" kept (the key of a
// custom field); the selection stays where it was, less what was dropped before it.
EditingValue fieldKeyFormatter(const EditingValue& oldValue, const EditingValue& newValue);
// The value with only the characters `keep` accepts; positions move left by the number of
// characters dropped before them. The value itself when nothing is dropped.
EditingValue keepCharacters(const EditingValue& value, bool (*keep)(QChar));
// mobileFormatter: keeps a "+" at position 0 and the digits. When nothing had to go, the new
// value is returned unchanged; otherwise the kept text with the caret at its end.
EditingValue mobileFormatter(const EditingValue& oldValue, const EditingValue& newValue);

// The formatters as validators for QLineEdit: each edit is formatted as it is made, and the
// caret goes where the formatter puts it. They never reject an edit; the field validators above
// decide what is acceptable when the form is checked.
class InputFormatterValidator : public QValidator {
    Q_OBJECT
public:
    using Formatter = EditingValue (*)(const EditingValue&, const EditingValue&);

    explicit InputFormatterValidator(Formatter formatter, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    Formatter m_formatter;
};

// Validators for a digits-only field (landline) and a mobile-number field.
InputFormatterValidator* makeDigitsValidator(QObject* parent);
InputFormatterValidator* makeMobileValidator(QObject* parent);

}  // namespace orvo
