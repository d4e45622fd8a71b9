#pragma once

// The media picker of the page editor: the media library's files by type and category, chosen
// with a click, all at once or none, and one assistant instruction per type and category. It
// works on the editor's PageMedia in place; "Choose" tells the editor (onChanged) and closes.

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class CardGrid;
class ClickableRow;
class MediaLibraryModalState;
class PageMedia;

class MediaLibraryModal : public QWidget {
    Q_OBJECT
public:
    // The dialog's widest and highest size, and the room it keeps to the window's edges.
    static constexpr int kMaxWidth = 900;
    static constexpr int kMaxHeight = 640;
    static constexpr int kEdge = 24;
    // Below this width the tree stands above the files instead of beside them.
    static constexpr int kSideBySideFrom = 600;

    MediaLibraryModal(PageMedia* media, std::function<void()> onChanged, QWidget* parent = nullptr);

    MediaLibraryModalState* state() const { return m_state; }
    QPushButton* chooseButton() const { return m_choose; }
    QPlainTextEdit* promptField() const { return m_prompt; }
    CardGrid* fileGrid() const { return m_grid; }
    QString countText() const;
    // Stores the instruction, tells the editor and closes.
    void choose();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TypeNode {
        ClickableRow* header = nullptr;
        QLabel* chevron = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* rows = nullptr;
    };

    QWidget* buildHeader();
    QWidget* buildTree();
    QWidget* buildFilesPane();
    QWidget* buildFooter();
    void placeBody(bool sideBySide);
    void renderTree();
    void fillCategoryRows(const QString& type, TypeNode& node);
    void renderFiles();
    void renderSelection();
    QWidget* fileTile(int index, QWidget* parent) const;

    MediaLibraryModalState* m_state;
    std::function<void()> m_onChanged;
    QLabel* m_count = nullptr;
    QPushButton* m_choose = nullptr;
    QStackedLayout* m_bodyStack = nullptr;
    QBoxLayout* m_body = nullptr;
    QWidget* m_tree = nullptr;
    QFrame* m_split = nullptr;
    QHash<QString, TypeNode> m_nodes;
    bool m_rowsBuilt = false;
    QStackedLayout* m_filesStack = nullptr;
    QWidget* m_chooseCategory = nullptr;
    QWidget* m_filesLoading = nullptr;
    QWidget* m_filesList = nullptr;
    QBoxLayout* m_filesBar = nullptr;
    QLabel* m_filesCount = nullptr;
    CardGrid* m_grid = nullptr;
    QPlainTextEdit* m_prompt = nullptr;
    int m_sideBySide = -1;
};

// Shows the picker over the window of `context` and completes when it closes (a click outside
// closes it too). `onChanged` runs only when the user presses "Choose".
[[nodiscard]] QCoro::Task<> showMediaLibraryModal(QWidget* context, PageMedia* media, std::function<void()> onChanged);

}  // namespace orvo
