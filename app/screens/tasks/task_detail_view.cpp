/*
 * Loads one task's record, turns it into a title and label/value rows, and shows them read-only in
 * a modal dialog. The coroutine first waits for the record, then checks that the calling widget
 * still exists, and only then builds the dialog. It finishes once the dialog is closed.
 */
#include "screens/tasks/task_detail_view.h"

#include "screens/tasks/task_texts.h"
#include "screens/tasks/tasks_state.h"
#include "theme/theme.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kLabelWidth = 150;

QWidget* detailView(const TaskDetail& detail, ModalLayer& dialog)
{
    // The view has no parent here; it is handed to the modal layer through the builder in
    // showTaskDetail.
    auto* view = new QWidget;
    view->setObjectName(L("taskDetail"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);
    auto* header = new DialogHeader(detail.title, view);
    header->setTitleLines(1);  // the task's own title
    // The view is the connection's context, so the captured dialog reference is not used after the
    // view is gone. Closing passes an empty result, which showTaskDetail ignores.
    QObject::connect(header, &DialogHeader::closeClicked, view, [&dialog] { dialog.closeWith({}); });
    column->addWidget(header);
    column->addWidget(ui::horizontalDivider(view));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    QList<QLabel*> names;
    for (const auto& [label, value] : detail.rows) {
        // The name beside its value, or above it where the two do not fit side by side.
        auto* line = new FieldRowLayout(nullptr, 14);
        QLabel* name = ui::plainLabel(label, view);
        name->setWordWrap(true);
        setStyleProperty(name, "tone", L("muted"));
        // An empty value becomes a dash, so its row doesn't look broken off.
        QLabel* shown = ui::plainLabel(value.isEmpty() ? L("—") : value, view);
        shown->setObjectName(L("detailValue"));
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        line->addWidget(name, 0, Qt::AlignTop);
        line->addWidget(shown, 1, Qt::AlignTop);
        lines->addLayout(line);
        names << name;
    }
    // The names' column is as wide as the widest name, at most this wide (they wrap beyond it).
    ui::alignLabelColumn(names, 0, kLabelWidth);
    column->addLayout(lines);
    return view;
}

}  // namespace

QCoro::Task<> showTaskDetail(QWidget* context, TaskItem row)
{
    // The widget can be destroyed while the record loads; the pointer then turns null and no
    // dialog is opened over it.
    QPointer<QWidget> guard(context);
    QCoro::Task<QJsonObject> load = TasksState::loadDetail(row.id);
    const QJsonObject record = co_await std::move(load);
    if (!guard)
        co_return;
    const TaskDetail detail = taskDetail(row, record);
    ModalOptions options;
    options.showCloseButton = false;
    // The builder holds its own copy of the detail, so it doesn't depend on this coroutine's
    // locals.
    QCoro::Task<std::any> shown = showAppModalAny(
        context, [detail](ModalLayer& dialog) { return detailView(detail, dialog); }, options);
    co_await std::move(shown);
}

}  // namespace orvo
