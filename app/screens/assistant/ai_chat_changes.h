#pragma once

// The pending change batch in the conversation: the change table shown under the assistant
// message that brought a batch, and the view of execution results that stands in a bubble of its
// own. The message view places both; the state's applyChanges and rejectChanges act on the batch.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QWidget;

namespace orvo {

class AiChatOverlayState;

namespace assistant {

// "Applied changes (2 succeeded, 1 failed, 1 skipped)": the successes always, failures and
// skipped items only when there are any.
QString execResultLine(const QJsonArray& results);

// The change table of `batch` under its message: the items with their selection in `state`, and
// the buttons that apply or reject the batch.
QWidget* makeChangesTable(AiChatOverlayState& state, const QJsonObject& batch, QWidget* parent);

// The results of executed actions: a header line, then one line per result.
QWidget* makeExecResultsView(const QJsonArray& results, QWidget* parent);

}  // namespace assistant
}  // namespace orvo
