/*
 * Builds a card whose clickable header shows or hides a body, and keeps both in step with two
 * flags: whether the card may open and whether it is open. A click on the header goes through
 * toggle to setExpanded, which refuses to open a card that is not expandable, stores the flag,
 * calls render and then emits expandedChanged. Visibility of the body and the chevron is decided
 * in render alone, so a change to either flag must be followed by a call to it.
 */
#include "widgets/views/expandable_card.h"

#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvo {

ExpandableCard::ExpandableCard(const QString& title, QWidget* body, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("expandableCard"));
    setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* header = new ClickableRow(this);
    header->setObjectName(QStringLiteral("expandableHeader"));
    header->setTintShape(11, 1);
    connect(header, &ClickableRow::activated, this, &ExpandableCard::toggle);
    m_header = header;
    auto* row = new QHBoxLayout(header);
    m_headerRow = row;
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    m_icon = new QLabel(header);
    m_icon->hide();
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    m_texts = texts;
    texts->setSpacing(2);
    // Long titles and subtitles wrap in a narrow card (a title's word longer than the card is
    // drawn a little smaller, a longer one broken; a title's fourth line and a subtitle's third
    // cut with an ellipsis).
    m_title = new ElidedLabel(title, header);
    m_title->setObjectName(QStringLiteral("expandableTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 14.5, QFont::DemiBold));
    m_title->setTitleWrap(4);
    texts->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString(), header);
    m_subtitle->setObjectName(QStringLiteral("expandableSubtitle"));
    m_subtitle->setProperty("tone", QStringLiteral("muted"));
    m_subtitle->setFont(ui::sizedFont(m_subtitle->font(), 12.5));
    m_subtitle->setMaxLines(3);
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_chevron = new QLabel(header);
    m_chevron->setObjectName(QStringLiteral("expandableChevron"));
    row->addWidget(m_chevron);
    column->addWidget(header);

    m_bodyHolder = new QWidget(this);
    m_bodyHolder->setObjectName(QStringLiteral("expandableBody"));
    m_bodyLayout = new QVBoxLayout(m_bodyHolder);
    m_bodyLayout->setContentsMargins(14, 4, 14, 14);
    column->addWidget(m_bodyHolder);
    if (body)
        setBody(body);
    // Runs last because it touches the body holder and the chevron, which must exist by then; it
    // leaves a new card closed, without a signal.
    render();
}

void ExpandableCard::setTitle(const QString& title) { m_title->setFullText(title); }

void ExpandableCard::setLeading(QWidget* widget)
{
    widget->setParent(m_header);
    // The index is looked up at each call, so the widget lands between the icon and the texts; a
    // second leading widget would stand before the first.
    m_headerRow->insertWidget(m_headerRow->indexOf(m_icon) + 1, widget, 0, Qt::AlignTop);
}

void ExpandableCard::setTrailing(QWidget* widget)
{
    widget->setParent(m_header);
    m_headerRow->insertWidget(m_headerRow->indexOf(m_chevron), widget, 0, Qt::AlignVCenter);
    // In a card too narrow for it beside the texts, it goes under them.
    new NarrowMove(m_header, widget, m_texts, m_texts->count());
}

void ExpandableCard::setTextsWrap(bool wrap)
{
    for (QLabel* label : std::initializer_list<QLabel*>{m_title, m_subtitle}) {
        label->setWordWrap(wrap);
        // Ignored makes the layout disregard the label's preferred width, so a long text wraps in
        // the width it is given instead of widening the card.
        label->setSizePolicy(wrap ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
}

void ExpandableCard::setSubtitle(const QString& subtitle)
{
    m_subtitle->setFullText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void ExpandableCard::setIconName(const QString& iconName)
{
    m_iconName = iconName;
    // An empty name only hides the label; the icon bound before stays on it, unseen.
    if (!iconName.isEmpty())
        icons::bindLabel(m_icon, iconName, Token::accent, 22);
    m_icon->setVisible(!iconName.isEmpty());
}

void ExpandableCard::setTitleTone(const QString& tone)
{
    setStyleProperty(m_title, "tone", tone.isEmpty() ? QVariant() : QVariant(tone));
}

void ExpandableCard::setExpandable(bool expandable)
{
    if (expandable == m_expandable)
        return;
    m_expandable = expandable;
    m_header->setActive(expandable);
    // The flag is already false here, but setExpanded blocks only opening, so an open card closes
    // and emits expandedChanged(false). On a closed card it returns early, and the render below is
    // what removes the chevron.
    if (!expandable)
        setExpanded(false);
    render();
}

void ExpandableCard::setBody(QWidget* body)
{
    ui::replaceWidget(m_bodyLayout, m_body, body);
}

void ExpandableCard::setExpanded(bool expanded)
{
    // Setting the same state again emits nothing, so a listener that calls back with the state it
    // was told does not loop.
    if (expanded == m_expanded || (expanded && !m_expandable))
        return;
    m_expanded = expanded;
    render();
    // Emitted after render, so listeners find the body already shown or hidden.
    Q_EMIT expandedChanged(expanded);
}

void ExpandableCard::render()
{
    m_bodyHolder->setVisible(m_expanded);
    m_chevron->setVisible(m_expandable);
    icons::bindLabel(m_chevron, m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), Token::muted, 22);
}

}  // namespace orvo
