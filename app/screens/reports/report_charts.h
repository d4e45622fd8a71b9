#pragma once

// The charts of report blocks, drawn with Qt Charts: bars, lines and filled areas over a value
// axis and a thinned label axis, pies and donuts, each with a wrapping legend of our own, hover
// tips and a recolouring on every theme change.
//
// Qt Charts writes axis labels as rich text. Every label from report data is cut first and then
// HTML-escaped, so that a label such as "<b>" shows literally; tips are painted as plain text.

#include "screens/reports/report_block_plan.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractBarSeries;
class QAbstractSeries;
class QAreaSeries;
class QBarSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QPieSeries;

namespace orvo::reports {

// The legend of a chart: a dot in a palette colour and a text per entry, flowing and wrapping.
class ChartLegend : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        int colour = 0;  // palette index
        QString text;
    };

    ChartLegend(const QList<Entry>& entries, int lineSpacing, QWidget* parent = nullptr);

    QStringList texts() const;
};

// The box a hovered point shows: plain text lines, centred, over the chart.
class ChartTip : public QWidget {
    Q_OBJECT
public:
    explicit ChartTip(QWidget* parent);

    // Shows `text` centred above `anchor` (in the parent's coordinates), kept inside the parent.
    void showAt(const QString& text, QPoint anchor);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// Shared by the two kinds of chart: the chart view, its tip and the theme hook.
class ReportChart : public QWidget {
    Q_OBJECT
public:
    QChart* chart() const { return m_chart; }
    QChartView* chartView() const { return m_view; }
    ChartTip* tip() const { return m_tip; }
    // The legend under the chart; nullptr when the chart has none.
    ChartLegend* legend() const { return m_legend; }

protected:
    ReportChart(int chartHeight, QWidget* parent);

    // Puts the legend under the chart, `gap` below it.
    void addLegend(ChartLegend* legend, int gap);
    // Called at the end of a subclass's constructor: from now on the chart takes the theme's
    // colours and its plot area follows its size.
    void finishBuild();
    // Gives the chart its plot area for the view's size.
    void placePlot();
    // Colours from the current theme; called once built and after every theme change.
    virtual void applyTheme() = 0;
    // The plot area for a chart view of `size`.
    virtual QRectF plotAreaFor(QSize size) const = 0;
    virtual void chartResized() {}
    // The pointer moved to `pos` in the view (nothing: it left the view).
    virtual void pointerMoved(std::optional<QPoint> pos) { Q_UNUSED(pos); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    QChart* m_chart;
    QChartView* m_view;
    ChartTip* m_tip;
    ChartLegend* m_legend = nullptr;
    std::optional<QPoint> m_pointer;  // last pointer position over the view
    bool m_built = false;
};

// A bar chart, or a line chart with or without filled areas.
class CartesianChart : public ReportChart {
    Q_OBJECT
public:
    CartesianChart(CartesianPlan plan, BlockBody kind, QWidget* parent = nullptr);

    const CartesianPlan& plan() const { return m_plan; }
    BlockBody kind() const { return m_kind; }
    QCategoryAxis* bottomAxis() const { return m_bottom; }
    QCategoryAxis* valueAxis() const { return m_left; }
    QBarSeries* barSeries() const { return m_bars; }
    const QList<QLineSeries*>& lines() const { return m_lines; }
    const QList<QAreaSeries*>& areas() const { return m_areas; }
    // The colour series k is drawn in.
    QColor seriesColour(int k) const;
    // The labels the bottom axis writes, as they read (not as the markup Qt Charts is given).
    QStringList bottomLabels() const;
    // Width of one bar in pixels, its 2-pixel gap included.
    qreal barPitch() const;

    // The tip of row `row`: one entry per series for lines, one bar's for bars.
    void showTip(int row, std::optional<int> series, QPoint anchor);

protected:
    void applyTheme() override;
    QRectF plotAreaFor(QSize size) const override;
    void chartResized() override;
    void pointerMoved(std::optional<QPoint> pos) override;

private:
    void buildAxes();
    void buildBars();
    void buildLines(bool filled);

    CartesianPlan m_plan;
    BlockBody m_kind;
    QCategoryAxis* m_bottom = nullptr;
    QCategoryAxis* m_left = nullptr;
    QBarSeries* m_bars = nullptr;
    QList<QLineSeries*> m_lines;
    QList<QAreaSeries*> m_areas;
    QStringList m_bottomLabels;
    int m_leftBand = 0;
    std::optional<int> m_hoveredBar;  // series of the bar under the pointer
};

// A pie, or a donut.
class PieChart : public ReportChart {
    Q_OBJECT
public:
    explicit PieChart(PiePlan plan, QWidget* parent = nullptr);

    const PiePlan& plan() const { return m_plan; }
    QPieSeries* series() const { return m_series; }

protected:
    void applyTheme() override;
    QRectF plotAreaFor(QSize size) const override;
    void chartResized() override;

private:
    PiePlan m_plan;
    QPieSeries* m_series;
};

}  // namespace orvo::reports
