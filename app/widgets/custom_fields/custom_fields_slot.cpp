/*
 * Keeps one place in a form's column and swaps its widget between a spinner, the field editors and
 * nothing; addTo() must run first, since show() puts the widget into the layout made there.
 */
#include "widgets/custom_fields/custom_fields_slot.h"

#include "widgets/custom_fields/custom_fields_form.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QVBoxLayout>

namespace orvo {

void CustomFieldsSlot::addTo(QVBoxLayout* column)
{
    m_holder = new QVBoxLayout;
    m_holder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_holder);
}

void CustomFieldsSlot::show(CustomFieldsController* controller, bool loading)
{
    // A fresh slot already matches (nullptr, false), so such a first call does nothing.
    if (controller == m_shown && loading == m_shownLoading)
        return;
    m_shown = controller;
    m_shownLoading = loading;
    QWidget* next = nullptr;
    if (loading)
        next = new Spinner(nullptr, 24);
    else if (controller)
        next = new CustomFieldsForm(controller);
    if (next)
        next->setObjectName(QStringLiteral("customFields"));
    ui::replaceWidget(m_holder, m_section, next);
}

}  // namespace orvo
