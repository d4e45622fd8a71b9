#pragma once

#include "widgets/editors/rule_template_catalog.h"

#include <QList>

namespace orvo {

// The nine template groups of a PBX account's AI rules (channel "p"): no reply and no lead from
// a call, and a callback task among the tasks. Built anew in the current language and theme.
QList<RuleTemplateGroup> pbxRuleActionGroups();

}  // namespace orvo
