#pragma once

// The media library page without widgets: the list of one page of files (its query made from
// the page's type, the category chip, the file-type choice and the search), the categories, the
// counters of the all-files page, and the server calls of its actions.

#include "screens/website/media_records.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class EntityListState;

class MediaState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;

    // `mediaType`: "image", "video", "document", "other", or nothing for all files.
    explicit MediaState(std::optional<QString> mediaType, QObject* parent = nullptr);

    const std::optional<QString>& mediaType() const { return m_mediaType; }
    bool isAllPage() const { return !m_mediaType; }
    bool isImagesPage() const { return m_mediaType == QLatin1String("image"); }
    QString titleKey() const;
    // The file types the drop-down offers (lower case); none on the pages without one.
    QStringList fileTypeChoices() const;
    // "m2.format" on the images page, "m2.fileType" on the all-files page.
    QString fileTypeLabelKey() const;

    EntityListState* list() const { return m_list; }
    const QList<QJsonObject>& categories() const { return m_categories; }
    const std::optional<media::MediaStats>& stats() const { return m_stats; }
    const std::optional<QString>& fileType() const { return m_fileType; }
    std::optional<qint64> categoryFilter() const;
    bool grid() const { return m_grid; }

    void setGrid(bool grid);
    // Both load page 1.
    void setFileType(std::optional<QString> fileType);
    void chooseCategory(std::optional<qint64> categoryId);

    // The page is first shown: the categories, page 1 and (all files) the counters, side by side.
    void start();
    // The current page and, on the all-files page, the counters.
    void refreshAll();
    // After an upload: page 1 and, on the all-files page, the counters.
    void reloadFirstPage(bool withStats);
    // Failures keep what is held.
    [[nodiscard]] QCoro::Task<> loadStats();
    [[nodiscard]] QCoro::Task<> loadCategories();

    // DELETE the file; the failure's text, nothing after a success (which refreshes the page).
    [[nodiscard]] QCoro::Task<std::optional<QString>> deleteMedia(qint64 id);
    // The file as the server has it now; the row itself when that cannot be read.
    [[nodiscard]] static QCoro::Task<QJsonObject> freshRecord(QJsonObject row);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_mediaType;
    EntityListState* m_list;
    QList<QJsonObject> m_categories;
    std::optional<media::MediaStats> m_stats;
    std::optional<QString> m_fileType;
    bool m_grid = true;
    LoadGuard m_statsGuard{this};
    LoadGuard m_categoriesGuard{this};
    LoadGuard m_actions{this};
};

// The server calls of one file, shared by the page and the detail dialog.
namespace media {
inline QString recordPath(qint64 id)
{
    return QStringLiteral("/media/") + QString::number(id);
}
// Downloads the file of `record` and offers it to the save dialog ("file" when it has no name).
// The snack-bar text to show: "common.done" after a save, the failure's text, nothing when the
// file has no address, the dialog was cancelled or the ticket's owner is gone.
[[nodiscard]] QCoro::Task<std::optional<QString>> downloadMedia(QJsonObject record, std::optional<LoadTicket> ticket);
}  // namespace media

}  // namespace orvo
