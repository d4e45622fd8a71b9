/*
 * Builds the empty line and the scrolled content of a list page, then on each render decides from
 * the list's error, rows and loading flag what is seen. showListFailure switches between the pages
 * of the stack, while showListRows switches between table and empty line inside the content page,
 * so a render needs both.
 */
#include "widgets/list/list_page_parts.h"

#include "theme/theme.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/responsive_table.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/load_state_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>

namespace orvo {

QLabel* listEmptyLine(const QString& objectName, int top, QWidget* parent)
{
    QLabel* empty = ui::plainLabel(QString(), parent);
    empty->setObjectName(objectName);
    empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->setContentsMargins(0, top, 0, 0);
    setStyleProperty(empty, "tone", QStringLiteral("muted"));
    return empty;
}

QScrollArea* addScrolledContent(QStackedLayout* stack, QWidget* content, const QString& objectName, QWidget* page)
{
    QScrollArea* scroll = ui::plainScrollArea(content, page);
    scroll->setObjectName(objectName);
    stack->addWidget(scroll);
    stack->setCurrentWidget(scroll);
    return scroll;
}

void showListFailure(const EntityListState* list, LoadStateView* loadState, QStackedLayout* stack)
{
    // An error alone is not enough: while the list still holds rows, the content stays in front.
    const bool failed = list->error().has_value() && list->rows().isEmpty();
    if (failed)
        loadState->showError(*list->error());
    stack->setCurrentIndex(failed ? 0 : 1);
}

void showListRows(const EntityListState* list, ResponsiveTable* table, QLabel* empty)
{
    // Setting rows measures columns and lays the table out again, so equal rows are left alone.
    if (table->rows() != list->rows())
        table->setRows(list->rows());
    const bool showRows = !list->rows().isEmpty() || list->loading();
    table->setVisible(showRows);
    empty->setVisible(!showRows);
}

}  // namespace orvo
