/*
 * Switches one area between three stacked pages: a spinner, a line of text and a scrolling list of
 * rows. The constructor builds all three once, and the show methods only change which is current.
 * For new results the caller empties the list with clearRows(), fills the row layout, then calls
 * showRows().
 */
#include "widgets/views/search_results_view.h"

#include "widgets/ui_helpers.h"
#include "widgets/views/spinner.h"

#include <QLabel>
#include <QLayoutItem>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {

SearchResultsView::SearchResultsView(const QString& emptyText, const QString& namePrefix, QWidget* parent)
    : QWidget(parent)
{
    m_pages = new QStackedLayout(this);
    auto* spinnerBox = new QWidget(this);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    m_spinner = new Spinner(spinnerBox, 28);
    m_spinner->setObjectName(namePrefix + QStringLiteral("Spinner"));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Must stay the first page added, because showLoading() selects it by index 0.
    m_pages->addWidget(spinnerBox);

    m_empty = ui::plainLabel(emptyText, this);
    m_empty->setObjectName(namePrefix + QStringLiteral("Empty"));
    m_empty->setProperty("tone", QStringLiteral("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_pages->addWidget(m_empty);

    m_list = new QWidget;
    m_list->setObjectName(namePrefix + QStringLiteral("List"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_listPage = ui::plainScrollArea(m_list, this);
    m_pages->addWidget(m_listPage);
}

void SearchResultsView::showLoading()
{
    m_pages->setCurrentIndex(0);
}

void SearchResultsView::showEmpty()
{
    m_pages->setCurrentWidget(m_empty);
}

void SearchResultsView::clearRows()
{
    // This also removes the stretch left by showRows(), which has no widget; otherwise new rows
    // would land below it.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Hidden at once, deleted later: a row may be the one whose click is being handled.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting that does not delete its widget.
        delete item;
    }
}

void SearchResultsView::showRows()
{
    // The stretch takes up spare height, keeping a few rows at the top.
    m_rows->addStretch(1);
    m_pages->setCurrentWidget(m_listPage);
}

}  // namespace orvo
