/*
 * Builds the column definitions of a job history table for one channel. A list of specs fixes
 * which columns the channel has, their order, weight and base width; each entry is then turned
 * into a definition with a caption and a function that makes the cell from the job's JSON. Cells
 * are made from the row they are given, so the definitions hold no job data, just the channel and
 * copies of the row callbacks.
 */
#include "screens/marketing/send_jobs_columns.h"

#include "i18n/i18n.h"
#include "i18n/marketing_table.h"
#include "models/json_readers.h"
#include "screens/marketing/send_jobs_progress_bar.h"
#include "state/app_state.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/status_pills.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

// QStringLiteral needs a literal in the source, which is why keys that arrive as a const char* go
// through QLatin1String instead.
#define L QStringLiteral

namespace orvo {

namespace {

enum class Column { first, campaign, sender, recipients, progress, status, created, actions };

// A column's weight and the width it never goes below; the widths of each channel add up to at
// least kJobTableMinWidth.
struct ColumnSpec {
    Column column;
    int weight;
    int base;
};

// SMS has no sender column, so its first column starts wider. Without the actions column the bases
// add up to 852 for SMS (308 + 110 + 104 + 116 + 110 + 104) and 864 for the others, so after a
// change here the actions column must still bring the sum to 940.
QList<ColumnSpec> specs(JobKind kind)
{
    const int first = kind == JobKind::sms ? 308 : 180;
    QList<ColumnSpec> list = {{Column::first, kind == JobKind::sms ? 6 : 5, first}, {Column::campaign, 2, 110}};
    if (kind != JobKind::sms)
        list.append({Column::sender, 3, 140});
    list += QList<ColumnSpec>{{Column::recipients, 2, 104},
                              {Column::progress, 3, 116},
                              {Column::status, 2, 110},
                              {Column::created, 2, 104},
                              {Column::actions, 2, 3 * kCellActionSize + 2 * kCellActionGap + 2 * kCellPadding}};
    return list;
}

QString text(const QJsonObject& job, const char* key)
{
    return asString(job.value(QLatin1String(key)));
}

// E-mail jobs and the other kinds keep the sender under different keys. With a name, the cell is
// the bold name and the address as secondary text; without one, the address stands alone in the
// muted style. A missing address becomes a dash in either case.
TableCell senderCell(JobKind kind, const QJsonObject& job)
{
    const bool email = kind == JobKind::email;
    const QString name = text(job, email ? "sender_name" : "account_label");
    QString address = text(job, email ? "sender_email" : "sender");
    if (address.isEmpty())
        address = L("—");
    if (name.isEmpty())
        return TableCell::mutedText(address);
    TableCell cell(name);
    cell.bold = true;
    cell.secondary = address;
    return cell;
}

TableCell campaignCell(const QJsonObject& job)
{
    const QString name = text(job, "campaign_name");
    if (name.isEmpty())
        return TableCell::mutedText(L("—"));
    TableCell cell = TableCell::pillOf(name, T::accent());
    cell.pillDot = false;
    return cell;
}

TableCell createdCell(const QJsonObject& job)
{
    const std::optional<QDateTime> at = asDate(job.value(QLatin1String("created_at")));
    return TableCell::mutedText(at ? i18n::fmtShortDateTime(*at) : L("—"));
}

// The bar and, after it, the per cent in the muted colour.
void paintProgress(QPainter& painter, const QRect& rect, const QJsonObject& job)
{
    // The font is set up before measuring, so that the width below fits the text as it is drawn.
    QFont font = ui::sizedFont(QApplication::font(), 11);
    const QString percent = QString::number(send_jobs::percent(job)) + L("%");
    const QFontMetrics metrics(font);
    // Measured on the longest value rather than on this row's own, so the bars of all rows end at
    // the same place whether the text is 5% or 100%.
    const int textWidth = metrics.horizontalAdvance(L("100%"));
    const QRect inner = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const int gap = 8;
    // In a cell too narrow for the text and the gap the difference is negative; the bar then gets
    // no width.
    const int barWidth = std::max(0, inner.width() - textWidth - gap);
    const QRectF bar(inner.left(), rect.center().y() - 2.5, barWidth, 6);
    paintJobProgress(painter, bar, send_jobs::progress(job), send_jobs::fillColour(send_jobs::status(job)), 4);
    painter.setFont(font);
    painter.setPen(T::muted());
    painter.drawText(QRect(inner.left() + barWidth + gap, rect.top(), textWidth, rect.height()),
                     int(Qt::AlignVCenter | Qt::AlignRight), percent);
}

QList<CellAction> actionsOf(JobKind kind, const QJsonObject& job, const JobRowCallbacks& callbacks)
{
    // Wraps a row callback as a cell action. The callback is copied, since the action outlives
    // this call, and an unset one makes the button do nothing, where calling an empty
    // std::function would throw.
    const auto run = [](const std::function<void(const QJsonObject&)>& callback) {
        return [callback](const QJsonObject& row, QPoint) {
            if (callback)
                callback(row);
        };
    };
    QList<CellAction> actions = {{L("visibility"), i18n::tr(L("common.view")), run(callbacks.view), T::muted()}};
    const bool canManage = AppState::instance().can(send_jobs::managePermission(kind));
    const send_jobs::RowActions offered = send_jobs::rowActions(job, canManage);
    if (offered.resend)
        actions.append({L("refresh"), i18n::trM(L("mkt2.resendCampaign")), run(callbacks.resend), T::accent()});
    if (offered.remove)
        actions.append({L("delete_outline"), i18n::tr(L("common.delete")), run(callbacks.remove), QColor(kErrorRgb)});
    return actions;
}

TableColumnDef columnOf(JobKind kind, Column column, const JobRowCallbacks& callbacks)
{
    TableColumnDef def;
    switch (column) {
    case Column::first:
        def.label = i18n::trM(kind == JobKind::email ? L("mkt2.colSubject") : L("mkt2.colMessage"));
        def.cell = [kind](const QJsonObject& job) { return TableCell(send_jobs::title(kind, job)); };
        break;
    case Column::campaign:
        def.label = i18n::trM(L("mkt2.colCampaign"));
        def.cell = campaignCell;
        break;
    case Column::sender:
        def.label = i18n::trM(L("mkt2.sender"));
        def.cell = [kind](const QJsonObject& job) { return senderCell(kind, job); };
        break;
    case Column::recipients:
        def.label = i18n::trM(L("mkt2.recipients"));
        def.cell = [](const QJsonObject& job) {
            return TableCell(QString::number(asInt(job.value(QLatin1String("sent_count")))) + L(" / ")
                             + QString::number(asInt(job.value(QLatin1String("total_recipients")))));
        };
        break;
    case Column::progress:
        def.label = i18n::trM(L("mkt2.progress"));
        // The text carries the same percentage that paintProgress draws.
        def.cell = [](const QJsonObject& job) { return TableCell(QString::number(send_jobs::percent(job)) + L("%")); };
        def.paint = paintProgress;
        break;
    case Column::status:
        def.label = i18n::tr(L("common.status"));
        def.cell = [](const QJsonObject& job) { return TableCell::pillOf(statusPillStyle(send_jobs::status(job))); };
        break;
    case Column::created:
        def.label = i18n::trM(L("mkt2.colCreated"));
        def.cell = createdCell;
        break;
    case Column::actions:
        def.label = i18n::tr(L("common.actions"));
        def.numeric = true;
        // The callbacks are captured by value because the definition outlives jobColumns'
        // arguments. The actions are worked out inside the lambda, not once per table, since they
        // depend on the job and on the current rights.
        def.cell = [kind, callbacks](const QJsonObject& job) {
            TableCell cell;
            cell.actions = actionsOf(kind, job, callbacks);
            return cell;
        };
        break;
    }
    return def;
}

}  // namespace

QList<TableColumnDef> jobColumns(JobKind kind, const JobRowCallbacks& callbacks)
{
    QList<TableColumnDef> columns;
    for (const ColumnSpec& entry : specs(kind))
        columns.append(columnOf(kind, entry.column, callbacks).withWidth(entry.base).withShare(entry.weight));
    return columns;
}

}  // namespace orvo
