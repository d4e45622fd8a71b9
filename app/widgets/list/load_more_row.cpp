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

LoadMoreRow::LoadMoreRow(EntityListState* list, QWidget* parent) : QWidget(parent), m_list(list)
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
    connect(m_retry, &QPushButton::clicked, list, &EntityListState::retryMore);
    relabel();
}

void LoadMoreRow::relabel()
{
    m_retry->setText(i18n::tr(QStringLiteral("common.retry")));
}

void LoadMoreRow::watch(ResponsiveTable* table, std::function<bool()> mayAsk)
{
    m_table = table;
    m_mayAsk = std::move(mayAsk);
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(table->dataTable()),
                                      static_cast<QAbstractScrollArea*>(table->cards())}) {
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &LoadMoreRow::askWhenAtEnd);
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LoadMoreRow::askWhenAtEnd);
    }
}

void LoadMoreRow::render(bool spinner)
{
    const bool failed = m_list->moreError().has_value();
    setVisible(failed || spinner);
    m_spinner->setVisible(!failed);
    m_text->setVisible(failed);
    m_text->setText(m_list->moreError().value_or(QString()));
    m_retry->setVisible(failed);
    askWhenAtEnd();
}

void LoadMoreRow::askWhenAtEnd()
{
    if (!m_table || (m_mayAsk && !m_mayAsk()))
        return;
    if (!m_list->hasMore() || m_list->loading() || m_list->moreError() || m_list->rows().isEmpty())
        return;
    const ResponsiveTable::Layout layout = m_table->currentLayout();
    QAbstractScrollArea* area = layout == ResponsiveTable::Layout::narrow ? static_cast<QAbstractScrollArea*>(m_table->cards())
                                                                          : static_cast<QAbstractScrollArea*>(m_table->dataTable());
    if (layout == ResponsiveTable::Layout::none || !area)
        return;
    if (!area->isVisible() || area->viewport()->height() <= 0)
        return;
    // Looked at again once the layout has settled: the end of the rows (where this row sits) is
    // in view.
    QPointer<QAbstractScrollArea> watched(area);
    QTimer::singleShot(0, this, [this, watched] {
        if (!watched || !watched->isVisible() || (m_mayAsk && !m_mayAsk()))
            return;
        const QScrollBar* bar = watched->verticalScrollBar();
        if (bar->value() >= bar->maximum() - 8)
            m_list->loadMore();
    });
}

}  // namespace orvo
