#pragma once

// The fixed drop-down lists of the company pages (time zones, languages, currencies, page sizes)
// and the one rule they share: a value the server holds that the list lacks is added at its end
// under its own text, so it is shown and saved back unchanged.

#include <QComboBox>
#include <QList>
#include <QString>

namespace orvo {

struct CompanyChoiceDef {
    QString value;
    QString label;  // shown as it stands (already translated)
};

// The list with `current` added at its end when it is not one of its values (and not empty).
QList<CompanyChoiceDef> withCurrentChoice(QList<CompanyChoiceDef> choices, const QString& current);

QList<CompanyChoiceDef> timezoneChoices();
QList<CompanyChoiceDef> languageChoices();
QList<CompanyChoiceDef> currencyChoices();
QList<CompanyChoiceDef> itemsPerPageChoices();

// Fills `box` with `choices` (values as item data) and selects `current`, without signals.
void fillChoiceBox(QComboBox* box, const QList<CompanyChoiceDef>& choices, const QString& current);

// A drop-down named `name` over `choices` with `current` added when they lack it; a choice
// writes its value to `*value` (`fallback` for an entry without one).
QComboBox* companyChoiceBox(const QString& name, const QList<CompanyChoiceDef>& choices, QString* value,
                            const QString& fallback, QWidget* parent);

}  // namespace orvo
