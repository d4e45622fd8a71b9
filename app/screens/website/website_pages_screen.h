#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QStackedLayout;
class QToolButton;

namespace orvo {

class CardGrid;
class ElidedLabel;
class LoadStateView;
class WebsitePagesState;

// The page "website-pages": the company's website pages as cards, the line saying where the site
// is served and whether it is live, and the ways into the editor, the preview, deletion, the
// domain settings and the template library.
class WebsitePagesScreen : public QWidget {
    Q_OBJECT
public:
    explicit WebsitePagesScreen(QWidget* parent = nullptr);

    WebsitePagesState* state() const { return m_state; }
    CardGrid* cards() const { return m_cards; }
    QAbstractButton* templatesButton() const { return m_templates; }
    QAbstractButton* newPageButton() const { return m_newPage; }
    QAbstractButton* domainButton() const { return m_domain; }
    QLabel* domainLine() const { return m_domainLine; }

    // Loads the pages and the domain again.
    void reload();
    [[nodiscard]] QCoro::Task<> openEditor(std::optional<qint64> pageId);
    [[nodiscard]] QCoro::Task<> openPreview(qint64 pageId);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject page);
    [[nodiscard]] QCoro::Task<> openDomain();
    // The template library; a template imported there reloads the list.
    [[nodiscard]] QCoro::Task<> openTemplates();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QWidget* card(const QJsonObject& page, QWidget* parent);

    WebsitePagesState* m_state;
    QLabel* m_domainLine;
    ElidedLabel* m_title;
    QAbstractButton* m_domain;
    QAbstractButton* m_templates;
    QAbstractButton* m_newPage;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    CardGrid* m_cards;
    bool m_started = false;
    QList<QJsonObject> m_shown;
    QString m_shownRights;
};

}  // namespace orvo
