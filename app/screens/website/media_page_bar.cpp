/*
 * Draws the pager for the media files from an EntityListState and sends button presses straight
 * back to that state. The bar keeps no page number of its own: render() reads the page, the counts
 * and the loading flag afresh. Nothing here listens for changes of the list, so the owner must
 * call render() after each one. The constructor builds the widgets first and renders last, since
 * render() needs the label and all four buttons.
 */
#include "screens/website/media_page_bar.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/layout/floating_corner.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#define L QStringLiteral

namespace orvo {

MediaPageBar::MediaPageBar(EntityListState* list, QWidget* parent) : QWidget(parent), m_list(list)
{
    setObjectName(L("mediaPageBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    m_position = ui::plainLabel(QString(), this);
    m_position->setObjectName(L("pagePosition"));
    m_position->setWordWrap(true);
    row->addWidget(m_position, 1);
    const auto button = [this, row](const QString& icon, const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setIconSize(QSize(20, 20));
        // The glyph name stays on the button so that render() can draw the same icon again in
        // another colour.
        b->setProperty("glyph", icon);
        row->addWidget(b);
        return b;
    };
    m_first = button(L("first_page"), L("firstPage"));
    m_previous = button(L("chevron_left"), L("previousPage"));
    m_next = button(L("chevron_right"), L("nextPage"));
    m_last = button(L("last_page"), L("lastPage"));
    floating_corner::keepRowClear(this, row);
    connect(m_first, &QToolButton::clicked, list, &EntityListState::firstPage);
    connect(m_previous, &QToolButton::clicked, list, &EntityListState::previousPage);
    connect(m_next, &QToolButton::clicked, list, &EntityListState::nextPage);
    connect(m_last, &QToolButton::clicked, list, &EntityListState::lastPage);
    render();
}

QString MediaPageBar::positionText() const
{
    return i18n::tr(L("common.page")) + L(" ") + QString::number(m_list->page()) + L(" / ")
           + QString::number(m_list->pages()) + L("  ·  ") + QString::number(m_list->total());
}

void MediaPageBar::render()
{
    m_position->setText(positionText());
    const bool idle = !m_list->loading();
    // Page 1 of 5 turns on only next and last, and page 3 of 5 turns on all four. With one page or
    // none, both pairs stay off.
    const bool back = idle && m_list->page() > 1;
    const bool forward = idle && m_list->page() < m_list->pages();
    for (const auto& [b, on] : {std::pair{m_first, back}, std::pair{m_previous, back}, std::pair{m_next, forward},
                                std::pair{m_last, forward}}) {
        b->setEnabled(on);
        // A disabled button in the muted colour at 40 %.
        b->setIcon(icons::icon(b->property("glyph").toString(), on ? T::text() : ui::tinted(T::muted(), 0.4)));
    }
}

}  // namespace orvo
