#pragma once

#include "screens/website/media_page_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace orvo {

class FlowGuard;

class CardGrid;
class ChipStrip;
class ElidedLabel;
class LoadingBar;
class LoadStateView;
class MediaPageBar;
class MediaState;
class StatCardsRow;

// The media library: all files ("media", no type) or one type: "image", "video", "document" or
// "other" ("media-images", "media-videos", "media-documents", "media-others"). One page of files
// as tiles or rows, the search, the file-type choice and the category chips; on the all-files
// page the four counters; copy, download, delete, the detail, uploads and (images) AI images.
class MediaScreen : public QWidget {
    Q_OBJECT
public:
    explicit MediaScreen(std::optional<QString> mediaType = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QString>& mediaType() const { return m_mediaType; }
    MediaState* state() const { return m_state; }
    CardGrid* grid() const { return m_grid; }
    CardGrid* rows() const { return m_rows; }

    // The tile's or row's actions.
    void copyUrl(const QJsonObject& record);
    [[nodiscard]] QCoro::Task<> download(QJsonObject record);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject record);
    [[nodiscard]] QCoro::Task<> preview(QJsonObject record);
    // The header's buttons.
    [[nodiscard]] QCoro::Task<> upload();
    [[nodiscard]] QCoro::Task<> generateAiImage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void renderChips();
    void renderFileTypes();
    void renderStats();
    void renderFiles();

    std::optional<QString> m_mediaType;
    MediaState* m_state;
    // A file's preview, download or removal, the upload and the image generation each run once
    // at a time, until what they opened has closed.
    FlowGuard* m_flows;
    MediaPageFrame m_frame;
    ElidedLabel* m_title;
    QToolButton* m_toggle;
    QPushButton* m_ai;
    QPushButton* m_upload;
    QToolButton* m_refresh;
    StatCardsRow* m_stats;
    QLineEdit* m_search;
    // The file-type drop-down under its visible caption ("Format" on the images page).
    QLabel* m_fileTypeCaption;
    QComboBox* m_fileType;
    ChipStrip* m_chips;
    QString m_chipsShown;
    QString m_fileTypesShown;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QWidget* m_content;
    CardGrid* m_grid;
    CardGrid* m_rows;
    LoadingBar* m_loading;
    MediaPageBar* m_pageBar;
    QList<QJsonObject> m_shownRows;
    QString m_shownShape;
};

}  // namespace orvo
