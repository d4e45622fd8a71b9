#pragma once

// The parts of a list page that lays out its own head and filters over an EntityListState (a
// page that fits the shared frame uses PageFrame): the line shown where there are no rows, the
// scrolled content beside the load state, and how both follow the list on every render.
//
//     m_loadState = new LoadStateView(this);       // the stack's first page
//     m_stack->addWidget(m_loadState);
//     ...content, its table and m_empty = listEmptyLine(L("ordersEmpty"), 40, content)...
//     addScrolledContent(m_stack, content, L("ordersScroll"), this);
//     ...
//     showListFailure(list, m_loadState, m_stack);  // in render()
//     showListRows(list, m_table, m_empty);

class QLabel;
class QScrollArea;
class QStackedLayout;
class QString;
class QWidget;

namespace orvo {

class EntityListState;
class LoadStateView;
class ResponsiveTable;

// The muted line a list page shows in place of its rows when there are none, centred, `top`
// pixels below the top of its place.
QLabel* listEmptyLine(const QString& objectName, int top, QWidget* parent);

// `content` in a plain scroll area named `objectName`, added to `stack` as its current page.
QScrollArea* addScrolledContent(QStackedLayout* stack, QWidget* content, const QString& objectName, QWidget* page);

// A failed load with no rows to show: the failure and Retry in `loadState` (the stack's first
// page); otherwise the content (its second).
void showListFailure(const EntityListState* list, LoadStateView* loadState, QStackedLayout* stack);

// `table` takes the list's rows when they changed and shows while there are rows or some are on
// their way; `empty` shows otherwise.
void showListRows(const EntityListState* list, ResponsiveTable* table, QLabel* empty);

}  // namespace orvo
