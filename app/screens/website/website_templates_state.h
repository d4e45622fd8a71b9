#pragma once

// The website template library without widgets: the browser's catalogue with its category
// choice, and one template's preview with its pages and the import.

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

class TemplatesBrowserState : public QObject {
    Q_OBJECT
public:
    explicit TemplatesBrowserState(QObject* parent = nullptr);

    const QList<QJsonObject>& categories() const { return m_categories; }
    const QList<QJsonObject>& templates() const { return m_templates; }
    bool loading() const { return m_loading; }
    // The chosen category's key; website_templates::kAllCategories for every template.
    const QString& selected() const { return m_selected; }
    // The templates of the chosen category, in the server's order.
    QList<QJsonObject> visible() const;

    void select(const QString& key);

    // The categories and the templates, asked for together. A failure leaves the lists that were
    // not yet read empty and is told through message().
    [[nodiscard]] QCoro::Task<> load();

Q_SIGNALS:
    void changed();
    void selectionChanged();
    void message(const QString& text);

private:
    QList<QJsonObject> m_categories;
    QList<QJsonObject> m_templates;
    bool m_loading = true;
    QString m_selected;
    LoadGuard m_guard{this};
};

class TemplatePreviewState : public QObject {
    Q_OBJECT
public:
    TemplatePreviewState(QString categoryKey, QString templateKey, QObject* parent = nullptr);

    const QString& categoryKey() const { return m_categoryKey; }
    const QString& templateKey() const { return m_templateKey; }
    const std::optional<QJsonObject>& detail() const { return m_detail; }
    const QList<QJsonObject>& pages() const { return m_pages; }
    const std::optional<QString>& selectedSlug() const { return m_selectedSlug; }
    bool loading() const { return m_loading; }
    bool importing() const { return m_importing; }

    void selectPage(const QString& slug);

    // The template's detail; the home page (else the first) becomes the highlighted one.
    [[nodiscard]] QCoro::Task<> load();
    // Imports the template: true once the server took it. A failure ends the import, is told
    // through message() and answers false, so the user may try again.
    [[nodiscard]] QCoro::Task<bool> runImport(bool clearExisting);

Q_SIGNALS:
    void changed();
    void selectionChanged();
    void message(const QString& text);

private:
    QString m_categoryKey;
    QString m_templateKey;
    std::optional<QJsonObject> m_detail;
    QList<QJsonObject> m_pages;
    std::optional<QString> m_selectedSlug;
    bool m_loading = true;
    bool m_importing = false;
    LoadGuard m_guard{this};
    LoadGuard m_importGuard{this};
};

}  // namespace orvo
