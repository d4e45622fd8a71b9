#pragma once

// The picker of one template among a group's several: a heading, one card per template (the
// group's icon, the template's title and description), and Cancel. A card closes the dialog
// with its template.

#include "widgets/editors/rule_template_catalog.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace orvo {

class RuleTemplatePicker : public QWidget {
    Q_OBJECT
public:
    explicit RuleTemplatePicker(RuleTemplateGroup group, QWidget* parent = nullptr);

    QWidget* firstCard() const { return m_first; }

private:
    RuleTemplateGroup m_group;
    QWidget* m_first = nullptr;
};

// Shows the picker of `group` over the window of `context`; nothing when it was cancelled.
[[nodiscard]] QCoro::Task<std::optional<RuleTemplateVariation>> pickRuleTemplate(QWidget* context, RuleTemplateGroup group);

}  // namespace orvo
