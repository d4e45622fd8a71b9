#pragma once

// The website template library: the server's catalogue as a grid of template tiles, filtered by
// a category sidebar in windows wide enough for it. Pushed as a full page with its own header;
// a tile opens the template's preview, and a successful import there closes the library with true.
//
//     QCoro::Task<bool> shown = openTemplatesBrowser(this);
//     const bool imported = co_await std::move(shown);   // reload the pages when true

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class FlowGuard;

class CardGrid;
class ElidedLabel;
class LoadStateView;
class TemplateListRow;
class TemplatesBrowserState;

class TemplatesBrowserScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebarBreakpoint = 760;
    static constexpr int kSidebarWidth = 220;
    static constexpr int kColumnWidth = 240;

    explicit TemplatesBrowserScreen(QWidget* parent = nullptr);

    TemplatesBrowserState* state() const { return m_state; }
    CardGrid* grid() const { return m_grid; }
    QWidget* sidebar() const { return m_sidebar; }
    QToolButton* closeButton() const { return m_close; }
    QList<TemplateListRow*> categoryRows() const { return m_rows; }

    // Pushes the preview of visible template `index`; closes the library with true once the
    // preview imported it.
    [[nodiscard]] QCoro::Task<> openPreview(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderRows();
    void renderGrid();
    void renderChoice();
    void relabel();
    void placeSidebar();

    TemplatesBrowserState* m_state;
    // One template's preview page at a time.
    FlowGuard* m_flows;
    ElidedLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QStackedLayout* m_stack = nullptr;
    LoadStateView* m_loadState = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_sidebarLine = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<TemplateListRow*> m_rows;
    QStackedLayout* m_gridStack = nullptr;
    CardGrid* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    QList<QJsonObject> m_visible;  // what the grid's cards show
};

// Pushes the library over the window of `context`; true when a template was imported.
[[nodiscard]] QCoro::Task<bool> openTemplatesBrowser(QWidget* context);

}  // namespace orvo
