/*
 * Lays out one result row, with the leading widget on the left and the title above the subtitle
 * beside it. The labels are the only store of the texts, and the getters read them back.
 */
#include "widgets/pickers/picker_row.h"

#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

PickerRow::PickerRow(const QString& title, const QString& subtitle, QWidget* leading, QWidget* parent)
    : ClickableRow(parent)
{
    setObjectName(QStringLiteral("pickerRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(14);
    // Without a leading widget the texts start right at the margin; a given one becomes a child of
    // the row.
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = ui::plainLabel(title, this);
    m_title->setObjectName(QStringLiteral("pickerRowTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14));
    // Ignored keeps the text's width out of the row's size hint, so a long title does not widen
    // the list.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Both wrap in a narrow dialog (after the size policy, which would drop the height that
    // follows the width).
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_subtitle = ui::plainLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("pickerRowSubtitle"));
    m_subtitle->setProperty("tone", QStringLiteral("muted"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12.5));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setWordWrap(true);
    // A hidden label takes no room in the layout, so the title stands alone.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    setMinimumHeight(48);
}

QString PickerRow::title() const { return m_title->text(); }

QString PickerRow::subtitle() const { return m_subtitle->text(); }

}  // namespace orvo
