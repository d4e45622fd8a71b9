/*
 * Draws a chat table by hand inside a scroll area that moves only sideways. TableGrid measures all
 * cells once per font and keeps the column widths, row heights and total size; painting and the
 * view's size hints both rest on those numbers. HtmlTableView owns the table data and the grid
 * only refers to it. The view's height depends on its width, because a narrow view also needs room
 * for the scroll bar.
 */
#include "screens/assistant/html_table_view.h"

#include "theme/theme.h"
#include "widgets/ui_helpers.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <numeric>

namespace orvo {

namespace {

constexpr qreal kCellPx = 12;
constexpr int kPadX = 9;
constexpr int kPadY = 5;
constexpr int kMinimumWidth = 60;

// The drawn grid: its size follows its cells' texts.
class TableGrid : public QWidget {
public:
    // Keeps a reference, not a copy, so the table passed in must stay in place for as long as the
    // grid measures or paints.
    TableGrid(const assistant::ChatTable& table, QWidget* parent) : QWidget(parent), m_table(table)
    {
        setObjectName(QStringLiteral("tableGrid"));
        measure();
    }

    QSize sizeHint() const override { return m_size; }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The measured sizes hold for one font only. They are taken again before updateGeometry(),
        // because sizeHint() just returns the stored m_size.
        if (event->type() == QEvent::FontChange) {
            measure();
            updateGeometry();
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        int y = 0;
        for (int r = 0; r < m_table.rows.size(); ++r) {
            const bool header = r == 0 && m_table.hasHeader;
            // The fill also covers the line positions around the header; the grid lines are drawn
            // last and so stay visible.
            if (header)
                p.fillRect(QRect(0, 0, m_size.width(), m_heights.at(0) + 1), T::field());
            p.setFont(header ? m_bold : m_font);
            p.setPen(T::text());
            int x = 0;
            for (int c = 0; c < m_widths.size(); ++c) {
                // Each cell starts one pixel after its line and then leaves the padding. With x =
                // 60 the text of that column begins at 60 + 1 + 9 = 70.
                const QRect cell(x + 1 + kPadX, y + 1 + kPadY, m_widths.at(c) - 2 * kPadX, m_heights.at(r) - 2 * kPadY);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, m_table.rows.at(r).at(c));
                x += m_widths.at(c) + 1;
            }
            y += m_heights.at(r) + 1;
        }
        // The lines over the cells: around the table and between every row and column.
        p.setPen(QPen(T::border(), 1));
        int lineY = 0;
        p.drawLine(0, 0, m_size.width() - 1, 0);
        // Repeats the sums of measure(): heights 25 and 25 put the lines at 0, 26 and 52, the last
        // one on the bottom pixel of a grid 53 high.
        for (int height : m_heights) {
            lineY += height + 1;
            p.drawLine(0, lineY, m_size.width() - 1, lineY);
        }
        int lineX = 0;
        p.drawLine(0, 0, 0, m_size.height() - 1);
        for (int width : m_widths) {
            lineX += width + 1;
            p.drawLine(lineX, 0, lineX, m_size.height() - 1);
        }
    }

private:
    // Sets each column to its widest cell and each row to its tallest, then adds one pixel per
    // line. Texts 40 and 100 wide give columns of 40 + 18 + 1 = 59 and 119, and a total of 59 +
    // 119 + 3 = 181.
    void measure()
    {
        m_font = ui::sizedFont(font(), kCellPx);
        m_bold = ui::sizedFont(font(), kCellPx, QFont::Bold);
        const QFontMetrics plain(m_font);
        const QFontMetrics bold(m_bold);
        const int columns = m_table.columnCount();
        m_widths = QList<int>(columns, 2 * kPadX);
        m_heights.clear();
        for (int r = 0; r < m_table.rows.size(); ++r) {
            const QFontMetrics& metrics = r == 0 && m_table.hasHeader ? bold : plain;
            // Starting from the font's height keeps a row of empty cells as tall as a line of
            // text.
            int height = metrics.height();
            for (int c = 0; c < columns; ++c) {
                // The huge rectangle sets no practical limit, so a cell's width comes from its
                // text alone; line breaks in the text make the box taller.
                const QRect box = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, m_table.rows.at(r).at(c));
                m_widths[c] = std::max(m_widths.at(c), box.width() + 2 * kPadX + 1);
                height = std::max(height, box.height());
            }
            m_heights.append(height + 2 * kPadY);
        }
        const int width = std::accumulate(m_widths.begin(), m_widths.end(), 0) + columns + 1;
        const int height = std::accumulate(m_heights.begin(), m_heights.end(), 0) + int(m_heights.size()) + 1;
        m_size = QSize(width, height);
        // The scroll area does not resize its content here, so the grid has to take its new size
        // itself.
        resize(m_size);
    }

    const assistant::ChatTable& m_table;
    QFont m_font;
    QFont m_bold;
    QList<int> m_widths;
    QList<int> m_heights;
    QSize m_size;
};

}  // namespace

HtmlTableView::HtmlTableView(assistant::ChatTable table, QWidget* parent) : QScrollArea(parent), m_table(std::move(table))
{
    setObjectName(QStringLiteral("chatTable"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::markScrollsSideways(this);  // a table wider than the bubble scrolls, by design
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
    // Must be given the member, not the constructor's parameter, which has already been moved
    // from.
    m_grid = new TableGrid(m_table, this);
    setWidget(m_grid);
    // After setWidget, which turns the content's own background on: the bubble shows through.
    viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    // The width may shrink below the table's, while the height stays at what heightForWidth() asks
    // for.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize HtmlTableView::tableSize() const
{
    return m_grid->sizeHint();
}

QSize HtmlTableView::sizeHint() const
{
    return tableSize();
}

QSize HtmlTableView::minimumSizeHint() const
{
    // A small table asks for its own width, a larger one for no more than 60, and the height is
    // the one that fits this width.
    const int width = std::min(tableSize().width(), kMinimumWidth);
    return {width, heightForWidth(width)};
}

int HtmlTableView::heightForWidth(int width) const
{
    const QSize table = tableSize();
    // A table 181 wide and 53 high needs 53 at width 181 or more; at 180 the scroll bar's height
    // is added so that it does not cover the last row.
    return table.height() + (width < table.width() ? horizontalScrollBar()->sizeHint().height() : 0);
}

}  // namespace orvo
