/*
 * Converts between numbers and the text of a line's input fields, and builds those fields. A
 * numeric field is guarded twice: its validator drops foreign characters while the user types, and
 * the parser checks the text again when an editor reads it. Edits reach the editors through
 * onUserEdit(), which passes on real changes only.
 */
#include "widgets/editors/line_item_fields.h"

#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace orvo {

QString numberFieldText(double value)
{
    // The finite check comes first because casting infinity or NaN to an integer is undefined.
    // Below 1e15 a double holds whole numbers exactly, so 1500.0 passes and gives "1500", while
    // 2.5 differs from its truncated 2 and takes the line below.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parseNumberFieldText(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("."))
        return std::nullopt;
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    if (points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // A very long run of digits exceeds the range of a double and gives nothing, not infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

EditingValue decimalCharsFormatter(const EditingValue&, const EditingValue& newValue)
{
    return keepCharacters(newValue, [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); });
}

QLineEdit* addLineField(QWidget* card, QGridLayout* grid, int row, int column, const QString& caption,
                        const QString& text, bool numeric, const QString& objectName, int columnSpan)
{
    auto* cell = new QVBoxLayout;
    cell->setSpacing(4);
    auto* label = ui::plainLabel(caption, card);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12));
    cell->addWidget(label);
    auto* edit = new QLineEdit(card);
    edit->setObjectName(objectName);
    if (numeric) {
        // Set before the text, with the edit as its parent, so it is destroyed with the field.
        edit->setValidator(new InputFormatterValidator(&decimalCharsFormatter, edit));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    edit->setText(text);
    cell->addWidget(edit);
    grid->addLayout(cell, row, column, 1, columnSpan);
    return edit;
}

void onUserEdit(QLineEdit* edit, QObject* context, std::function<void(const QString&)> onEdit)
{
    edit->setProperty("lastUserText", edit->text());
    QObject::connect(edit, &QLineEdit::textEdited, context, [edit, onEdit = std::move(onEdit)](const QString& text) {
        // With "12" in the field, a typed "x" is filtered back to "12", which equals the
        // remembered text, so the callback is not run.
        if (edit->property("lastUserText").toString() == text)
            return;
        edit->setProperty("lastUserText", text);
        onEdit(text);
    });
}

}  // namespace orvo
