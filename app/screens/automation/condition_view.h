#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace orvo {

class ExpandableCard;

// A rule's SQL condition told in sentences (describeAutCondition): whom it addresses, its checks,
// the appointment note or the custom fields it reads, where it looks, and, folded away, the SQL
// itself as stored, selectable. Holds nothing but its two inputs; any change rebuilds it whole.
class AutConditionView : public QWidget {
    Q_OBJECT
public:
    // `compact` (the AI preview) sets the SQL smaller.
    explicit AutConditionView(const QString& conditionSql, bool compact = false, QWidget* parent = nullptr);

    void setConditionSql(const QString& conditionSql);
    const QString& conditionSql() const { return m_conditionSql; }
    bool isCompact() const { return m_compact; }

    // The folding SQL section; null for an empty condition.
    ExpandableCard* sqlSection() const { return m_sqlSection; }

private:
    void rebuild();

    QString m_conditionSql;
    bool m_compact;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    ExpandableCard* m_sqlSection = nullptr;
    bool m_sqlOpen = false;  // kept over rebuilds (a language change)
};

}  // namespace orvo
