#pragma once

// The prompt templates the reports page offers in the AI create sheet (prefix "rpt").

#include "widgets/views/ai_create_sheet.h"

#include <QList>

namespace orvo::reports {

// The six report template groups, built once at first use ("customers" takes the accent colour
// of the theme active then).
const QList<AiTemplateGroup>& reportTemplateGroups();

}  // namespace orvo::reports
