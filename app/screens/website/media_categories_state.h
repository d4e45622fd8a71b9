#pragma once

// The media categories page without widgets: the categories as the server lists them, the load
// (the latest answer wins), the form's values and body, and deletion.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The values the category form edits; a new category starts empty in the default colour.
struct MediaCategoryForm {
    static inline const QString kDefaultColor = QStringLiteral("#6366f1");
    QString name;
    QString description;
    QString color = kDefaultColor;

    static MediaCategoryForm read(const std::optional<QJsonObject>& category);
    // The body of the save: the trimmed name under "name", the trimmed description and the
    // colour; nothing while the name is blank.
    std::optional<QJsonObject> body() const;
};

// The colours the form offers, in order.
const QStringList& mediaCategoryPalette();

class MediaCategoriesState : public QObject {
    Q_OBJECT
public:
    explicit MediaCategoriesState(QObject* parent = nullptr);

    const QList<QJsonObject>& categories() const { return m_categories; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    // Overlapping loads: only the latest answer is applied.
    [[nodiscard]] QCoro::Task<> load();
    // DELETE the category; the failure's text, nothing after a success (which loads again).
    [[nodiscard]] QCoro::Task<std::optional<QString>> deleteCategory(qint64 id);

    static QString categoryPath(qint64 id);

Q_SIGNALS:
    void changed();

private:
    QList<QJsonObject> m_categories;
    bool m_loading = true;
    std::optional<QString> m_error;
    LoadGuard m_loads{this};
    LoadGuard m_actions{this};
};

}  // namespace orvo
