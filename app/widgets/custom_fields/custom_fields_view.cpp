/*
 * Builds a two-column grid of captions and selectable values for the custom fields that have
 * something to show, and refills the value texts when the language changes. The constructor picks
 * the fields through shownDefs() and makes empty value labels; relabel() picks the same fields
 * again and finds each label by its object name. Definitions and values are set once, at
 * construction, so the set of rows stays fixed.
 */
#include "widgets/custom_fields/custom_fields_view.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "widgets/ui_helpers.h"

#include <QGridLayout>
#include <QLabel>

namespace orvo {

namespace {
constexpr int kLabelWidth = 130;
}  // namespace

CustomFieldsView::CustomFieldsView(QList<CustomFieldDef> defs, QJsonObject values, QWidget* parent)
    : QWidget(parent), m_defs(std::move(defs)), m_values(std::move(values))
{
    setObjectName(QStringLiteral("customFieldsView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    const QList<CustomFieldDef> shown = shownDefs(m_defs, m_values);
    // With no rows there is nothing to translate later either, so the language signal is left
    // unconnected.
    if (shown.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    int row = 0;
    for (const CustomFieldDef& def : shown) {
        QLabel* label = ui::plainLabel(def.fieldLabel, this);
        label->setFont(ui::sizedFont(label->font(), 12.5));
        label->setProperty("tone", QStringLiteral("muted"));
        label->setFixedWidth(kLabelWidth);
        label->setWordWrap(true);
        QLabel* value = ui::plainLabel(QString(), this);
        // relabel() looks the label up by this exact name, so the prefix and the field name must
        // stay the same in both places.
        value->setObjectName(QStringLiteral("cfValue_") + def.fieldName);
        value->setFont(ui::sizedFont(value->font(), 13.5));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1, Qt::AlignTop);
        ++row;
    }
    relabel();
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &CustomFieldsView::relabel);
}

QList<CustomFieldDef> CustomFieldsView::shownDefs(const QList<CustomFieldDef>& defs, const QJsonObject& values)
{
    QList<CustomFieldDef> shown;
    for (const CustomFieldDef& def : defs) {
        // A key missing from `values` yields an undefined QJsonValue here, not an error.
        const QJsonValue value = values.value(def.fieldName);
        if (!isAbsent(value) && !asString(value).isEmpty())
            shown.append(def);
    }
    return shown;
}

void CustomFieldsView::relabel()
{
    const QString yes = i18n::tr(QStringLiteral("common.yes"));
    const QString no = i18n::tr(QStringLiteral("common.no"));
    for (const CustomFieldDef& def : shownDefs(m_defs, m_values)) {
        if (auto* value = findChild<QLabel*>(QStringLiteral("cfValue_") + def.fieldName))
            value->setText(def.displayValue(m_values.value(def.fieldName), yes, no));
    }
}

}  // namespace orvo
