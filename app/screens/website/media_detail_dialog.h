#pragma once

// The detail dialog of one media file: its preview (an image opens full screen), the alt text,
// description and category it edits and saves while open, its details, and copy, download and
// delete. It closes with true after a save or a delete.

#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace orvo {

class FlowGuard;

class SavingFormState;

struct MediaDetailOptions {
    QList<QJsonObject> categories;
    bool canEdit = false;
    bool canDelete = false;
};

class MediaDetailView : public SavingFormView {
    Q_OBJECT
public:
    MediaDetailView(QJsonObject record, MediaDetailOptions options, SavingFormState* save, QWidget* parent = nullptr);

    // The body of the save: the trimmed texts and the chosen category (null for none).
    QJsonObject body() const;
    const std::optional<qint64>& categoryId() const { return m_categoryId; }

    [[nodiscard]] QCoro::Task<> confirmDelete();
    [[nodiscard]] QCoro::Task<> download();
    void copyUrl();

private:
    QWidget* previewArea();
    QWidget* infoRow(const QString& labelKey, const QString& value);

    QJsonObject m_record;
    MediaDetailOptions m_options;
    QLineEdit* m_alt;
    QPlainTextEdit* m_desc;
    QComboBox* m_category;
    QToolButton* m_delete = nullptr;
    std::optional<qint64> m_categoryId;
    bool m_deleting = false;
    // One download at a time (its save dialog, then the file).
    FlowGuard* m_flows;
};

// Shows the dialog over the window of `context`; true after a save or a delete.
[[nodiscard]] QCoro::Task<bool> showMediaDetail(QWidget* context, QJsonObject record, MediaDetailOptions options);

}  // namespace orvo
