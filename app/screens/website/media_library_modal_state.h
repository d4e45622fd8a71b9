#pragma once

// What the media picker of the page editor holds while it is open: the media categories, the
// chosen media type and category with that category's files, and which type sections of the tree
// are open. The chosen files and the instructions are the editor's (PageMedia), changed in place.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class PageMedia;

struct MediaTypeDef {
    QString type;
    QString labelKey;
    QString icon;
};

// The media types in the order of the picker's tree.
const QList<MediaTypeDef>& pickerMediaTypes();

class MediaLibraryModalState : public QObject {
    Q_OBJECT
public:
    // The most files of one category the picker lists.
    static constexpr int kFileLimit = 100;

    explicit MediaLibraryModalState(PageMedia* media, QObject* parent = nullptr);

    PageMedia* media() const { return m_media; }

    const QList<QJsonObject>& categories() const { return m_categories; }
    bool loadingCategories() const { return m_loadingCategories; }
    // The categories that hold files of `type`, in the server's order.
    QList<QJsonObject> categoriesFor(const QString& type) const;
    // A category's count of files of `type` ("count_" + type).
    static qint64 countFor(const QJsonObject& category, const QString& type);

    bool isOpen(const QString& type) const { return m_open.contains(type); }
    void toggleOpen(const QString& type);

    const QString& mediaType() const { return m_mediaType; }
    std::optional<qint64> categoryId() const { return m_categoryId; }
    bool isCurrent(const QString& type, qint64 categoryId) const;
    const QList<QJsonObject>& files() const { return m_files; }
    bool loadingFiles() const { return m_loadingFiles; }
    // Nothing chosen yet: the files pane asks for a category.
    bool nothingChosen() const { return !m_categoryId && m_files.isEmpty() && !m_loadingFiles; }

    // The key of the instruction of the current type and category.
    QString promptKey() const;
    // The instruction field is usable once a category is chosen (or files are shown).
    bool promptEnabled() const { return m_categoryId.has_value() || !m_files.isEmpty(); }
    // Stores the field's whole text under the current key.
    void setPrompt(const QString& text);

    // GET "/media/categories"; a failure leaves the tree empty, silently.
    [[nodiscard]] QCoro::Task<> loadCategories();
    // Shows the files of `type` in `categoryId` (GET "/media/files", at most kFileLimit). Only the
    // latest choice's answer is shown; a failure shows an empty list, silently.
    [[nodiscard]] QCoro::Task<> loadFiles(QString type, qint64 categoryId);

    void toggleFile(const QJsonObject& file);
    // Every shown file chosen / none of them (files chosen in other categories stay).
    void selectAll();
    void clearShown();

Q_SIGNALS:
    // The categories arrived, a type section opened or closed, or the current category changed.
    void treeChanged();
    // The files pane changes (loading, the list).
    void filesChanged();
    // Which files are chosen changed.
    void selectionChanged();
    // The instruction field must show another category's text.
    void promptShown(const QString& text);

private:
    PageMedia* m_media;
    QList<QJsonObject> m_categories;
    bool m_loadingCategories = true;
    QString m_mediaType = QStringLiteral("image");
    std::optional<qint64> m_categoryId;
    QList<QJsonObject> m_files;
    bool m_loadingFiles = false;
    QSet<QString> m_open;
    LoadGuard m_categoriesGuard{this};
    LoadGuard m_filesGuard{this};
};

}  // namespace orvo
