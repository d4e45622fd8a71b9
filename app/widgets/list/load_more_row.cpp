/*
 * Shows the state of a growing list's further pages and asks for the next one when the watched
 * edge is in view. Scroll bar signals and each render lead to askWhenAtEnd, which checks the
 * paging callbacks and the watched area, then decides on a zero timer. A list state is served
 * through the same callbacks as any other list, built by pagingOf. A failed page is asked for
 * again through the Retry button.
 */
#include "widgets/list/load_more_row.h"

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace orvo {

namespace {

// The paging of a list state in append mode; the state may go before the row.
LoadMoreRowOptions pagingOf(EntityListState* list)
{
    const QPointer<EntityListState> state(list);
    LoadMoreRowOptions options;
    // A failed page counts as a no. Otherwise every render or scroll at the edge would request it
    // again instead of waiting for Retry.
    options.canLoadMore = [state] {
        return state && state->hasMore() && !state->loading() && !state->moreError() && !state->rows().isEmpty();
    };
    options.moreError = [state] { return state ? state->moreError() : std::nullopt; };
    options.loadMore = [state] {
        if (state)
            state->loadMore();
    };
    options.retryMore = [state] {
        if (state)
            state->retryMore();
    };
    return options;
}

// How close to the edge (in pixels) counts as having it in view.
constexpr int kEdgeSlack = 8;

}  // namespace

LoadMoreRow::LoadMoreRow(EntityListState* list, QWidget* parent) : LoadMoreRow(pagingOf(list), parent) {}

LoadMoreRow::LoadMoreRow(LoadMoreRowOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("loadMoreRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addStretch(1);
    m_spinner = new Spinner(this, 20);
    m_spinner->setObjectName(QStringLiteral("moreSpinner"));
    row->addWidget(m_spinner);
    m_text = ui::plainLabel(QString(), this);
    m_text->setObjectName(QStringLiteral("moreError"));
    m_text->setWordWrap(true);
    setStyleProperty(m_text, "tone", QStringLiteral("muted"));
    row->addWidget(m_text);
    m_retry = new QPushButton(this);
    m_retry->setObjectName(QStringLiteral("moreRetryButton"));
    row->addWidget(m_retry);
    row->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_options.retryMore)
            m_options.retryMore();
    });
    relabel();
}

void LoadMoreRow::relabel()
{
    m_retry->setText(i18n::tr(QStringLiteral("common.retry")));
}

void LoadMoreRow::setAsking(bool asking)
{
    m_asking = asking;
}

void LoadMoreRow::follow(QAbstractScrollArea* area)
{
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &LoadMoreRow::askWhenAtEnd);
    // The range changes when rows are added or the area is resized, which can bring the edge into
    // view without the position moving.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LoadMoreRow::askWhenAtEnd);
}

void LoadMoreRow::watch(ResponsiveTable* table)
{
    m_table = table;
    m_edge = Edge::end;
    // Both views are followed because the table changes layout with its width; watchedArea picks
    // the one to look at when asking.
    follow(table->dataTable());
    follow(table->cards());
}

void LoadMoreRow::watch(QAbstractScrollArea* area, Edge edge)
{
    m_area = area;
    m_edge = edge;
    follow(area);
}

std::optional<QString> LoadMoreRow::failure() const
{
    return m_options.moreError ? m_options.moreError() : std::nullopt;
}

void LoadMoreRow::render(bool spinner)
{
    const std::optional<QString> failed = failure();
    // A failure wins over `spinner`: the message and Retry then take the spinner's place.
    setVisible(failed || spinner);
    m_spinner->setVisible(!failed);
    m_text->setVisible(failed.has_value());
    m_text->setText(failed.value_or(QString()));
    m_retry->setVisible(failed.has_value());
    // A page too short to fill the area may move no scroll bar and so send no signal; asking on
    // each render keeps the pages coming.
    askWhenAtEnd();
}

QAbstractScrollArea* LoadMoreRow::watchedArea() const
{
    if (!m_table)
        return m_area;
    switch (m_table->currentLayout()) {
    case ResponsiveTable::Layout::narrow: return m_table->cards();
    case ResponsiveTable::Layout::none: return nullptr;
    default: return m_table->dataTable();
    }
}

void LoadMoreRow::askWhenAtEnd()
{
    // The callbacks may be unset, so they are tested before canLoadMore is called.
    if (!m_asking || !m_options.canLoadMore || !m_options.loadMore || !m_options.canLoadMore())
        return;
    QAbstractScrollArea* area = watchedArea();
    // A hidden or still flat area says nothing about what the user sees, and a scroll bar without
    // range would pass as being at its edge.
    if (!area || !area->isVisible() || area->viewport()->height() <= 0)
        return;
    // Looked at again once the layout has settled: the edge of the rows (where this row sits) is
    // in view.
    QPointer<QAbstractScrollArea> watched(area);
    // With `this` as context the call is dropped if the row is destroyed first; the area needs its
    // own guard. Several signals can queue several calls, so the conditions are read again: once
    // one call has started a load, canLoadMore stops the rest.
    QTimer::singleShot(0, this, [this, watched] {
        if (!watched || !watched->isVisible() || !m_asking || !m_options.canLoadMore())
            return;
        const QScrollBar* bar = watched->verticalScrollBar();
        // With a range of 0 to 500, the end counts as in view from 492 and the start up to 8. When
        // everything fits, minimum equals maximum and both edges are in view.
        const bool inView = m_edge == Edge::start ? bar->value() <= bar->minimum() + kEdgeSlack
                                                  : bar->value() >= bar->maximum() - kEdgeSlack;
        if (inView)
            m_options.loadMore();
    });
}

}  // namespace orvo
