#pragma once

#include "widgets/editors/rule_template_catalog.h"

#include <QList>

namespace orvo {

// The eleven template groups of a mailbox's AI rules (channel "e"), built anew in the current
// language and theme.
QList<RuleTemplateGroup> emailRuleActionGroups();

}  // namespace orvo
