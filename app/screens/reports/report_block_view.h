#pragma once

// The blocks of a report run, each drawn as a card: its label over a metric, a chart, a table,
// the block's error or "No data". The report detail and the preview of the AI edit chat hand
// these views the blocks of a run; the views call no server and keep no state.

#include "screens/reports/report_block_plan.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

class QLabel;

namespace orvo::reports {

// One block as a card. The block is the caller's and never changed.
class ReportBlockView : public QWidget {
    Q_OBJECT
public:
    explicit ReportBlockView(QCborMap block, QWidget* parent = nullptr);

    const QCborMap& block() const { return m_block; }
    const BlockPlan& plan() const { return m_plan; }
    // The body under the title: a metric, chart, table or message widget.
    QWidget* body() const { return m_body; }

private:
    QWidget* metric();
    QWidget* table();
    QLabel* message(const QString& text, const char* tone, qreal px);

    QCborMap m_block;
    BlockPlan m_plan;
    QWidget* m_body = nullptr;
};

// Every block as a card, in order, stacked and stretched to the full width; the text of
// "a2.noBlocks" in place of an empty list.
QWidget* buildReportBlocks(const QList<QCborMap>& blocks, QWidget* parent = nullptr);

}  // namespace orvo::reports
