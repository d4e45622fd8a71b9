#pragma once

// One template of the library: its pages (the home page highlighted first) beside its full
// screenshot, and the import. Pushed over the library as a page with its own header; closes with
// true after a successful import, without a value when the user goes back.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class BackButton;
class BusyButton;
class ElidedLabel;
class LoadStateView;
class TemplateListRow;
class TemplatePreviewState;
class TemplateShot;

class TemplatePreviewScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPagesWidth = 200;
    // Narrower than this, the page list stands above the screenshot.
    static constexpr int kSideBySideWidth = 560;
    // The most the page list takes above the screenshot.
    static constexpr int kStackedPagesHeight = 180;
    // The least room the template's name has beside the import button (whose label is ours and
    // never cut: in a narrow window the name gives way).
    static constexpr int kTitleRoom = 72;

    TemplatePreviewScreen(QString categoryKey, QString templateKey, QString displayName, QString imagePath,
                          QWidget* parent = nullptr);

    TemplatePreviewState* state() const { return m_state; }
    BusyButton* importButton() const { return m_import; }
    TemplateShot* shot() const { return m_shot; }
    QList<TemplateListRow*> pageRows() const { return m_rows; }
    const QString& displayName() const { return m_displayName; }

    // The import button: asks, imports, tells the success and closes the page with true.
    [[nodiscard]] QCoro::Task<> importTemplate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderRows();
    void renderChoice();
    void relabel();
    void placeColumns();

    TemplatePreviewState* m_state;
    QString m_displayName;
    BackButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    BusyButton* m_import = nullptr;
    QStackedLayout* m_stack = nullptr;
    LoadStateView* m_loadState = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_columns = nullptr;
    QWidget* m_pages = nullptr;
    QWidget* m_pagesLine = nullptr;
    QLabel* m_heading = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<TemplateListRow*> m_rows;
    TemplateShot* m_shot = nullptr;
};

}  // namespace orvo
