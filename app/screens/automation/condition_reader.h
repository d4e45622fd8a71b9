#pragma once

// Reads a rule's SQL condition into plain sentences. The client never evaluates a condition: a
// fixed set of textual patterns (MySQL's dialect) is recognised, and whatever is not recognised
// is simply not mentioned.

#include <QString>
#include <QStringList>

namespace orvo {

struct AutConditionInfo {
    // Whom the rule matches: "active " when it requires active contacts, then the audience word.
    QString audience;
    // One translated sentence per recognised check, in a fixed order.
    QStringList checks;
    // Translated names of the data sources the condition mentions, in a fixed order.
    QStringList sources;
    // Custom-field keys the condition reads, each once, as written, in order of first appearance.
    QStringList customFields;
    // The condition works on an appointment date.
    bool appointmentBased = false;
};

// Pure: the same text always gives the same description.
AutConditionInfo describeAutCondition(const QString& conditionSql);

// A run of decimal digits as the number it stands for, without leading zeros ("007" → "7",
// "000" → "0"), however long the run is.
QString autDigitsAsNumber(QStringView digits);

}  // namespace orvo
