/*
 * Turns the plan of each report block into a card of widgets. A card works out its plan once, in
 * its constructor, and the plan's body kind picks the one widget that goes under the title: a
 * message, a metric, a chart or a table. Nothing here recomputes the plan later, so showing other
 * data means building new cards. buildReportBlocks stacks the cards in the order of the blocks, or
 * shows one centred text when there are none.
 */
#include "screens/reports/report_block_view.h"

#include "i18n/i18n.h"
#include "i18n/automation_table.h"
#include "screens/reports/report_charts.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/flow_layout.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvo::reports {

namespace {

// A report's table inside its card: all its rows at once (the card's list scrolls, not the
// table), scrolling sideways when its columns are wider than the card.
class BlockTable : public ResponsiveTable {
public:
    // The options are built before the base class exists, which works because options() is static
    // and touches no member. Each row becomes an object keyed by column number, so the cells "Ann"
    // and "5" become {"0": "Ann", "1": "5"}. Numbers keep two columns with the same header apart,
    // and the column order comes from the option list, not from the object's sorted keys.
    BlockTable(const TablePlan& plan, QWidget* parent) : ResponsiveTable(options(plan), parent)
    {
        setObjectName(QStringLiteral("blockTable"));
        QList<QJsonObject> rows;
        rows.reserve(plan.cells.size());
        for (const QStringList& cells : plan.cells) {
            QJsonObject row;
            for (int c = 0; c < cells.size(); ++c)
                row.insert(QString::number(c), cells.at(c));
            rows.append(row);
        }
        setRows(std::move(rows));
    }

private:
    static ResponsiveTableOptions options(const TablePlan& plan)
    {
        ResponsiveTableOptions options;
        for (int c = 0; c < plan.headers.size(); ++c) {
            TableColumnDef column;
            column.label = plan.headers.at(c);
            // Indexed alongside the headers, so the plan must hold one flag per header.
            column.numeric = plan.numeric.at(c);
            // Captured by value, because the cell function is kept in the options and outlives
            // this loop. A row without the key reads as undefined and gives an empty text.
            const QString key = QString::number(c);
            column.cell = [key](const QJsonObject& row) { return TableCell(row.value(key).toString()); };
            options.columns.append(std::move(column));
        }
        options.mobileCardBuilder = [](const QJsonObject&, QWidget*) -> QWidget* { return nullptr; };
        options.breakpoint = 0;  // a table at every width: it scrolls sideways inside its card
        options.compact = true;
        options.allRows = true;
        return options;
    }
};

}  // namespace

// m_block is declared before m_plan, so it is filled first and planBlock reads the member; the
// parameter has been moved from by then. Swapping the two declarations would plan an unfilled
// block.
ReportBlockView::ReportBlockView(QCborMap block, QWidget* parent)
    : QWidget(parent), m_block(std::move(block)), m_plan(planBlock(m_block))
{
    setObjectName(QStringLiteral("reportBlock"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);

    auto* title = ui::plainLabel(m_plan.title, this);
    title->setObjectName(QStringLiteral("blockTitle"));
    title->setProperty("tone", QStringLiteral("muted"));
    title->setFont(ui::sizedFont(title->font(), 13, QFont::Bold));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);

    // The cases cover every BlockBody value and there is no default: a new value needs its own
    // case here, or m_body stays null when it reaches addWidget.
    switch (m_plan.body) {
    case BlockBody::error:
        m_body = message(i18n::auto2::tr2(QStringLiteral("a2.runError")) + QStringLiteral(": ") + m_plan.error, "danger", 12.5);
        break;
    case BlockBody::noData:
        m_body = message(i18n::tr(QStringLiteral("common.noData")), "muted", 13);
        break;
    case BlockBody::metric:
        m_body = metric();
        break;
    case BlockBody::bar:
    case BlockBody::line:
    case BlockBody::area:
        m_body = new CartesianChart(m_plan.chart, m_plan.body, this);
        break;
    case BlockBody::pie:
    case BlockBody::donut:
        m_body = new PieChart(m_plan.pie, this);
        break;
    case BlockBody::table:
        m_body = table();
        break;
    }
    column->addWidget(m_body);
}

QLabel* ReportBlockView::message(const QString& text, const char* tone, qreal px)
{
    auto* label = ui::plainLabel(text, this);
    label->setObjectName(QStringLiteral("blockMessage"));
    label->setProperty("tone", QString::fromLatin1(tone));
    label->setFont(ui::sizedFont(label->font(), px));
    label->setWordWrap(true);
    label->setContentsMargins(12, 12, 12, 12);
    return label;
}

QWidget* ReportBlockView::metric()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("metric"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* value = ui::plainLabel(m_plan.metric.value, box);
    value->setObjectName(QStringLiteral("metricValue"));
    value->setFont(ui::sizedFont(value->font(), 30, QFont::ExtraBold));
    column->addWidget(value);
    auto* caption = ui::plainLabel(m_plan.metric.caption, box);
    caption->setObjectName(QStringLiteral("metricCaption"));
    caption->setProperty("tone", QStringLiteral("muted"));
    caption->setFont(ui::sizedFont(caption->font(), 12));
    column->addWidget(caption);
    // A row with a single entry has no further captions; the gap and the wrapping line are then
    // left out, so the box ends at the caption.
    if (!m_plan.metric.captions.isEmpty()) {
        column->addSpacing(6);
        auto* others = new QWidget(box);
        auto* flow = new FlowLayout(others, 14, 4);
        for (const QString& text : m_plan.metric.captions) {
            auto* label = ui::plainLabel(text, others);
            label->setObjectName(QStringLiteral("metricExtra"));
            label->setProperty("tone", QStringLiteral("muted"));
            label->setFont(ui::sizedFont(label->font(), 12));
            flow->addWidget(label);
        }
        column->addWidget(others);
    }
    return box;
}

QWidget* ReportBlockView::table()
{
    return new BlockTable(m_plan.table, this);
}

QWidget* buildReportBlocks(const QList<QCborMap>& blocks, QWidget* parent)
{
    auto* list = new QWidget(parent);
    list->setObjectName(QStringLiteral("reportBlocks"));
    auto* column = new QVBoxLayout(list);
    // The empty list returns early with wide margins around its text; cards get none at the sides,
    // only 12 pixels between them and below the last.
    if (blocks.isEmpty()) {
        column->setContentsMargins(24, 24, 24, 24);
        auto* empty = ui::plainLabel(i18n::auto2::tr2(QStringLiteral("a2.noBlocks")), list);
        empty->setObjectName(QStringLiteral("noBlocks"));
        empty->setProperty("tone", QStringLiteral("muted"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        column->addWidget(empty);
        return list;
    }
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(12);
    for (const QCborMap& block : blocks)
        column->addWidget(new ReportBlockView(block, list));
    return list;
}

}  // namespace orvo::reports
