#pragma once

#include "widgets/editors/bulk_message_rules.h"
#include "widgets/views/elided_combo_box.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvo {

// A drop-down of the bulk message sheet whose entries may be grouped under disabled headings
// (muted and bold; the entries under them indented). The shown entry is cut with an ellipsis
// when the box is narrower than its text (whole in its tool tip).
class BulkChoiceBox : public ElidedComboBox {
    Q_OBJECT
public:
    explicit BulkChoiceBox(QWidget* parent = nullptr);

    // Holds `entries` (made again only when they differ) and shows `current`, nothing when no
    // entry has that value. Change signals are held back meanwhile.
    void setChoices(const QList<bulk::ChoiceEntry>& entries, const std::optional<QString>& current);
    QList<bulk::ChoiceEntry> choices() const;
    // The value of the entry at `index` (empty for none).
    QString valueAt(int index) const;

Q_SIGNALS:
    // The user chose the entry with this value (headings cannot be chosen).
    void chosen(const QString& value);
};

}  // namespace orvo
