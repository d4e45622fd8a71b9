/*
 * Shows a list of values with labels, optionally grouped under headings that cannot be picked.
 * setChoices() stores each entry in the item model under the roles below; the delegate reads them
 * to draw the list, and choices() reads them back to tell whether a refill is needed. A pick by
 * the user leaves as chosen with the entry's value, while changes made by code stay silent.
 */
#include "widgets/editors/bulk_message_choice_box.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace orvo {

namespace {

constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kHeadingRole = Qt::UserRole + 2;
constexpr int kIndentedRole = Qt::UserRole + 3;
constexpr int kIndent = 10;

class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        if (index.data(kHeadingRole).toBool()) {
            shown.palette.setColor(QPalette::Text, T::muted());
            shown.palette.setColor(QPalette::Disabled, QPalette::Text, T::muted());
        } else if (index.data(kIndentedRole).toBool()) {
            // Moves the left edge alone, so an entry loses 10 pixels of width and still ends where
            // the others do.
            shown.rect.adjust(kIndent, 0, 0, 0);
        }
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

}  // namespace

BulkChoiceBox::BulkChoiceBox(QWidget* parent) : ElidedComboBox(parent)
{
    setItemDelegate(new ChoiceDelegate(this));
    // Long account and template names must not widen the form.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // activated comes from the user's pick, not from setCurrentIndex(), and comes also when the
    // current entry is picked again.
    connect(this, &QComboBox::activated, this, [this](int index) { Q_EMIT chosen(valueAt(index)); });
}

void BulkChoiceBox::setChoices(const QList<bulk::ChoiceEntry>& entries, const std::optional<QString>& current)
{
    const QSignalBlocker blocker(this);
    // An unchanged list keeps its items, so frequent calls from render() cost a comparison and no
    // rebuild.
    if (choices() != entries) {
        clear();
        // Relies on the standard item model that a combo box has by default; setting another kind
        // of model would make this null.
        auto* items = qobject_cast<QStandardItemModel*>(model());
        bool underHeading = false;
        for (const bulk::ChoiceEntry& entry : entries) {
            auto* item = new QStandardItem(entry.label);
            item->setData(entry.value, kValueRole);
            item->setData(entry.heading, kHeadingRole);
            // Once a heading has come, all later entries are indented: A, heading H, B, C leaves A
            // flush and indents B and C.
            item->setData(!entry.heading && underHeading, kIndentedRole);
            if (entry.heading) {
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
                item->setFont(ui::sizedFont(font(), 11.5, QFont::Bold));
                underHeading = true;
            }
            items->appendRow(item);
        }
    }
    // No current value, or one not in the list, ends at -1, nothing selected. This is set
    // explicitly because a combo box may select its first row by itself while being filled. Of
    // equal values the first wins, and headings are passed over.
    int shown = -1;
    for (int i = 0; current && i < count(); ++i) {
        if (!itemData(i, kHeadingRole).toBool() && itemData(i, kValueRole).toString() == *current) {
            shown = i;
            break;
        }
    }
    if (currentIndex() != shown)
        setCurrentIndex(shown);
}

// Must return every field setChoices() was given, or the comparison there would differ each time.
QList<bulk::ChoiceEntry> BulkChoiceBox::choices() const
{
    QList<bulk::ChoiceEntry> entries;
    for (int i = 0; i < count(); ++i)
        entries.append({itemData(i, kValueRole).toString(), itemText(i), itemData(i, kHeadingRole).toBool()});
    return entries;
}

QString BulkChoiceBox::valueAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return itemData(index, kValueRole).toString();
}

}  // namespace orvo
