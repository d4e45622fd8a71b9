#pragma once

// The columns of a job history table: the first text, campaign, sender (e-mail and Viber),
// recipients, progress, status, created and the row's actions.

#include "screens/marketing/send_jobs_record.h"
#include "widgets/list/json_rows_model.h"

#include <QList>

#include <functional>

namespace orvo {

// What the row's action buttons run.
struct JobRowCallbacks {
    std::function<void(const QJsonObject& job)> view;
    std::function<void(const QJsonObject& job)> resend;
    std::function<void(const QJsonObject& job)> remove;
};

// The table is never narrower than this; a narrower page scrolls it sideways.
inline constexpr int kJobTableMinWidth = 940;

// The columns of `kind`'s table, labelled in the current language; the resend and delete
// buttons only while the signed-in user holds the channel's manage right (read as each row is
// drawn, so the list follows a change of the rights). Each column is at least its base width
// (together at least kJobTableMinWidth) and takes its share of a wider table by its weight.
QList<TableColumnDef> jobColumns(JobKind kind, const JobRowCallbacks& callbacks);

}  // namespace orvo
