/*
 * Builds the body of a search dialog and runs that dialog until it is closed. runSearchPicker
 * makes the layer, has its caller build a PickerFrame on it, starts the opening search and then
 * awaits the modal run. Typed text goes from the field to the PickerSearch, whose changed signal
 * leads back to render, which picks list or spinner and builds the rows anew. The rows share one
 * layout that ends in a stretch, so render, rowWidgets and rowCount all leave out its last item.
 */
#include "widgets/pickers/picker_frame.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/picker_search.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/spinner.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

// The frame's side margins and frameWidth both use this value; if they differed, the content area
// would not fit the width asked for the layer.
constexpr int kPadding = 24;

}  // namespace

PickerFrame::PickerFrame(ModalLayer& dialog, PickerSearch* search, const QString& title, const QString& hint,
                         QSize contentSize, RowsBuilder makeRows, QWidget* parent)
    : QWidget(parent), m_state(search), m_makeRows(std::move(makeRows))
{
    // As a child of the frame the search lives as long as the frame does, so the row builder kept
    // here may hold a plain pointer to it.
    m_state->setParent(this);
    setObjectName(QStringLiteral("pickerFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(16);

    auto* heading = ui::plainLabel(title, this);
    heading->setObjectName(QStringLiteral("pickerTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 20, QFont::DemiBold));
    column->addWidget(heading);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("pickerContent"));
    // The size given is the most it takes: a narrow window gets a narrower content area.
    content->setFixedHeight(contentSize.height());
    content->setMaximumWidth(contentSize.width());
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(10);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(hint);
    m_search->addAction(icons::icon(QStringLiteral("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(false);
    inner->addWidget(m_search);

    m_stack = new QStackedWidget(content);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("pickerList"));
    // The keyboard goes to what it holds: the area itself would be a stop that shows nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 4, 0);
    m_rows->setSpacing(0);
    // Pushes the rows to the top of the area. It has to stay the last item, so new rows go in
    // before it.
    m_rows->addStretch(1);
    m_scroll->setWidget(m_list);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The order in which the two pages are added fixes their indices: 0 is the list, 1 the
    // spinner, as render expects.
    m_stack->addWidget(m_scroll);
    auto* busy = new QWidget(m_stack);
    auto* busyLayout = new QVBoxLayout(busy);
    m_spinner = new Spinner(busy, 36);
    m_spinner->setObjectName(QStringLiteral("pickerSpinner"));
    busyLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(busy);
    inner->addWidget(m_stack, 1);
    column->addWidget(content);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = ui::textButton(i18n::tr(QStringLiteral("common.cancel")), QStringLiteral("pickerCancel"), this);
    connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWithoutValue(); });
    actions->addWidget(cancel);
    column->addLayout(actions);

    // The field's keys pass through eventFilter first, so that Down and Enter can act on the rows.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, m_state, &PickerSearch::setText);
    connect(m_state, &PickerSearch::changed, this, &PickerFrame::render);
    dialog.setInitialFocus(m_search);
    // Draws the state as it stands before the opening search; the stack and the row layout have to
    // exist by now.
    render();
}

void PickerFrame::render()
{
    // While a search runs, the spinner stands in for the list.
    m_stack->setCurrentIndex(m_state->loading() ? 1 : 0);
    // Takes items from the front until only the stretch is left. A layout item does not own its
    // widget, so both are deleted, and row pointers kept from before are invalid afterwards.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    // The list becomes the parent of each new row, so the builder need not give it one. Counting
    // up from 0 keeps the builder's order and leaves the stretch behind the rows.
    for (QWidget* row : m_makeRows()) {
        row->setParent(m_list);
        row->installEventFilter(this);
        m_rows->insertWidget(at++, row);
    }
}

QList<QWidget*> PickerFrame::rowWidgets() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < m_rows->count() - 1; ++i) {
        if (QWidget* row = m_rows->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

// A negative index stands for the search field; an index past the last row does nothing.
void PickerFrame::focusRow(int index)
{
    const QList<QWidget*> rows = rowWidgets();
    if (index < 0) {
        m_search->setFocus(Qt::BacktabFocusReason);
        return;
    }
    if (index >= rows.size())
        return;
    rows.at(index)->setFocus(Qt::TabFocusReason);
    m_scroll->ensureWidgetVisible(rows.at(index), 0, 0);
}

bool PickerFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys of the numeric keypad carry KeypadModifier, so it is masked out and keypad Enter works
    // like Return. With Shift, Ctrl or Alt held, the key keeps its usual handling.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    const QList<QWidget*> rows = rowWidgets();
    if (watched == m_search) {
        if (key->key() == Qt::Key_Down && !rows.isEmpty()) {
            focusRow(0);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !rows.isEmpty()) {
            if (auto* first = qobject_cast<ClickableRow*>(rows.first()))
                first->activate();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Gives -1 for an object that is not a row, and the event then passes on.
    const int index = int(rows.indexOf(qobject_cast<QWidget*>(watched)));
    if (index >= 0 && key->key() == Qt::Key_Down) {
        // Stops at the last row: with 3 rows, Down on index 2 gives min(3, 2) = 2, so the focus
        // stays and the key is still consumed.
        focusRow(std::min(index + 1, int(rows.size()) - 1));
        return true;
    }
    if (index >= 0 && key->key() == Qt::Key_Up) {
        // On the first row this passes -1, which sends the focus back to the search field.
        focusRow(index - 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int PickerFrame::rowCount() const { return m_rows->count() - 1; }

// A content width of 380 gives 380 + 2 * 24 = 428.
int PickerFrame::frameWidth(int contentWidth) { return contentWidth + 2 * kPadding; }

ModalLayer* makePickerLayer(QWidget* context, int width)
{
    auto* layer = new ModalLayer(context);
    layer->setLook({});
    layer->setGeometryPolicy(ModalLayer::cappedWidth(width, 40));
    return layer;
}

QCoro::Task<std::any> runSearchPicker(QWidget* context, QString objectName, int contentWidth,
                                     std::function<PickerFrame*(ModalLayer& dialog)> makeFrame)
{
    ModalLayer* layer = makePickerLayer(context, PickerFrame::frameWidth(contentWidth));
    layer->setObjectName(objectName);
    // The layer has to exist before the frame, since the cancel action and the rows close it
    // through this reference.
    PickerFrame* frame = makeFrame(*layer);
    layer->setContent(frame, false);
    // Runs after the frame has connected to the search, so the first changed signal already brings
    // up the spinner.
    frame->search()->start();
    auto run = runModal(layer);
    co_return co_await std::move(run);
}

}  // namespace orvo
