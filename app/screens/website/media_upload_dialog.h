#pragma once

// The upload dialog: the queue of picked files with their states, one category, alt text and
// description for the batch, Add files, Close and Upload, and the summary once finished.

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class MediaUploadState;

class MediaUploadDialog : public QWidget {
    Q_OBJECT
public:
    MediaUploadDialog(QStringList paths, QList<QJsonObject> categories, std::optional<qint64> categoryId,
                      QWidget* parent = nullptr);

    MediaUploadState* state() const { return m_state; }
    [[nodiscard]] QCoro::Task<> addFiles();
    [[nodiscard]] QCoro::Task<> startUpload();

protected:
    // No close while the files go up.
    void closeEvent(QCloseEvent* event) override;

private:
    void render();
    void renderQueue();

    MediaUploadState* m_state;
    QList<QJsonObject> m_categories;
    QComboBox* m_category = nullptr;
    QLineEdit* m_alt;
    QLineEdit* m_desc;
    QWidget* m_queue;
    QVBoxLayout* m_queueRows;
    QLabel* m_summary;
    QPushButton* m_add;
    QPushButton* m_close;
    BusyButton* m_upload;
    QString m_queueShown;
};

// The file-open dialog of an upload: several files of any type; the paths picked (files without
// a path dropped), nothing when cancelled.
[[nodiscard]] QCoro::Task<QStringList> pickUploadFiles();

// Shows the dialog over the window of `context` (a click outside does not close it); true when at
// least one file went up.
[[nodiscard]] QCoro::Task<bool> showUploadDialog(QWidget* context, QStringList paths, QList<QJsonObject> categories,
                                                 std::optional<qint64> categoryId);

}  // namespace orvo
