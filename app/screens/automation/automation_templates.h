#pragma once

// The prompt templates the rules page offers in the AI create sheet (prefix "att").

#include "widgets/views/ai_create_sheet.h"

#include <QList>

namespace orvo {

// The translation prefix of every group and variation text.
inline const QString kAutTemplatePrefix = QStringLiteral("att");

// The seven groups, 46 variations, built once at first use ("status" takes the accent colour of
// the theme active then).
const QList<AiTemplateGroup>& autTemplateGroups();

}  // namespace orvo
