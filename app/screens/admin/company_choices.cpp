/*
 * Supplies the choice lists and binds a drop-down to a string owned by the caller.
 * companyChoiceBox() completes the list with withCurrentChoice(), fills the box silently, and only
 * then starts writing picks back.
 */
#include "screens/admin/company_choices.h"

#include "i18n/i18n.h"
#include "widgets/views/elided_combo_box.h"

#include <QSignalBlocker>

#define L QStringLiteral

namespace orvo {

// Values are compared exactly: with "USD" in the list, "usd" is added as an entry of its own.
// `choices` is a copy, so the caller's list stays as it was.
QList<CompanyChoiceDef> withCurrentChoice(QList<CompanyChoiceDef> choices, const QString& current)
{
    if (current.isEmpty())
        return choices;
    for (const CompanyChoiceDef& choice : choices) {
        if (choice.value == current)
            return choices;
    }
    choices.append({current, current});
    return choices;
}

QList<CompanyChoiceDef> timezoneChoices()
{
    // The static table holds translation keys, not captions. They are translated at each call, so
    // a list built after a language change comes out in the new language.
    static const QList<QPair<QString, QString>> table = {
        {L("UTC"), L("cmp.tz.utc")},
        {L("America/New_York"), L("cmp.tz.newYork")},
        {L("America/Chicago"), L("cmp.tz.chicago")},
        {L("America/Denver"), L("cmp.tz.denver")},
        {L("America/Los_Angeles"), L("cmp.tz.losAngeles")},
        {L("Europe/London"), L("cmp.tz.london")},
        {L("Europe/Paris"), L("cmp.tz.paris")},
        {L("Europe/Berlin"), L("cmp.tz.berlin")},
        {L("Asia/Tokyo"), L("cmp.tz.tokyo")},
        {L("Asia/Shanghai"), L("cmp.tz.shanghai")},
        {L("Asia/Singapore"), L("cmp.tz.singapore")},
        {L("Australia/Sydney"), L("cmp.tz.sydney")},
    };
    QList<CompanyChoiceDef> choices;
    for (const auto& [value, key] : table)
        choices.append({value, i18n::tr(key)});
    return choices;
}

QList<CompanyChoiceDef> languageChoices()
{
    // The company's language on the server, named in its own language whatever the interface's.
    return {{L("hy"), L("Հայերեն")}, {L("ru"), L("Русский")}, {L("en"), L("English")}, {L("es"), L("Español")},
            {L("fr"), L("Français")}};
}

QList<CompanyChoiceDef> currencyChoices()
{
    return {{L("AMD"), L("AMD")}, {L("USD"), L("USD")}, {L("EUR"), L("EUR")}, {L("RUB"), L("RUB")}};
}

QList<CompanyChoiceDef> itemsPerPageChoices()
{
    return {{L("10"), L("10")}, {L("25"), L("25")}, {L("50"), L("50")}, {L("100"), L("100")}};
}

void fillChoiceBox(QComboBox* box, const QList<CompanyChoiceDef>& choices, const QString& current)
{
    // Clearing and filling move the current index; without the blocker, a handler already
    // connected would write those passing values to its string.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const CompanyChoiceDef& choice : choices)
        box->addItem(choice.label, choice.value);
    // findData() gives -1 for an unknown value, which becomes 0, the first entry.
    box->setCurrentIndex(qMax(0, box->findData(current)));
}

// `value` is kept by the handler, so the string must outlive the box.
QComboBox* companyChoiceBox(const QString& name, const QList<CompanyChoiceDef>& choices, QString* value,
                            const QString& fallback, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    // The program's own words (a zone, a language): picked, an entry wraps rather than being cut.
    box->setElides(false);
    box->setObjectName(name);
    fillChoiceBox(box, withCurrentChoice(choices, *value), *value);
    // Connected after the fill, so building the box leaves `*value` untouched. Index -1 has no
    // data and therefore writes `fallback`.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, value, fallback](int index) {
        const QString chosen = box->itemData(index).toString();
        *value = chosen.isEmpty() ? fallback : chosen;
    });
    return box;
}

}  // namespace orvo
