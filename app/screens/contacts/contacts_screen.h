#pragma once

#include "models/contacts.h"
#include "screens/contacts/contacts_actions.h"
#include "widgets/list/json_rows_model.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include "models/contacts.h"
#include "models/custom_field.h"

#include <optional>

class QBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class AccentBand;
class Badge;
class ChipStrip;
class ContactsFilterPanel;
class ContactsPageBar;
class ContactsState;
class ElidedLabel;
class LoadStateView;
class LoadingBar;
class NetworkImageCache;
class ResponsiveTable;
class StatCardsRow;

// The contact lists: all contacts ("contacts-all", started with the global search text), leads
// ("contacts-leads", type "lead") and customers ("contacts-customers", type "customer"). The view
// draws its ContactsState: title, tool bar, statistic cards, search and type chips, the filter
// panel, the rows as a table or as cards, and the page bar.
class ContactsScreen : public QWidget {
    Q_OBJECT
public:
    // `contactType` "lead", "customer" or none for all contacts; `titleKey` none means
    // "nav.contacts.all"; the list starts filtered by `initialSearch`.
    explicit ContactsScreen(std::optional<QString> contactType = std::nullopt,
                            std::optional<QString> titleKey = std::nullopt,
                            std::optional<QString> initialSearch = std::nullopt, QWidget* parent = nullptr);
    ~ContactsScreen() override;

    const std::optional<QString>& contactType() const { return m_contactType; }
    const std::optional<QString>& titleKey() const { return m_titleKey; }
    const std::optional<QString>& initialSearch() const { return m_initialSearch; }

    ContactsState* state() const { return m_state; }
    ResponsiveTable* table() const { return m_table; }
    ContactsPageBar* pageBar() const { return m_pageBar; }
    ContactActions* actions() const { return m_actions; }

Q_SIGNALS:
    // A row or card was tapped (opening the contact belongs to the row actions).
    void contactTapped(const QJsonObject& row);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildSearchRow(QVBoxLayout* column);
    void buildListCard(QVBoxLayout* column);
    void rebuildColumns();
    void renderHeader();
    void renderRows();
    void renderBody();
    void renderStats();
    void relabel();
    void fitFilterPanel();
    // The filter panel is made when it is first shown: most visits never open it.
    void ensureFilterPanel();
    QWidget* contactCard(const QJsonObject& row, QWidget* parent);

    // The row actions, the tool bar's buttons after Filters and the selection bar
    // (contacts_screen_actions.cpp).
    ContactPrompts prompts();
    void buildActionButtons(QLayout* toolbar);
    void buildSelectionBar(QVBoxLayout* column);
    void relabelActions();
    // The tool bar's labels, or its icons alone in a narrow window.
    void nameToolbarButtons();
    // The buttons and the selection bar as the rights and the selection are now.
    void renderActions();
    TableColumnDef actionsColumn();

    std::optional<QString> m_contactType;
    std::optional<QString> m_titleKey;
    std::optional<QString> m_initialSearch;
    ContactsState* m_state;
    NetworkImageCache* m_avatars;  // the people's photos of the rows
    ElidedLabel* m_title = nullptr;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_filtersButton = nullptr;
    bool m_compactToolbar = false;
    Badge* m_filterBadge = nullptr;
    QVBoxLayout* m_statsSlot = nullptr;
    StatCardsRow* m_stats = nullptr;
    QLineEdit* m_search = nullptr;
    QBoxLayout* m_searchRow = nullptr;
    // The page's column in its scroll area and the line of the selection's actions under it.
    QVBoxLayout* m_pageColumn = nullptr;
    QVBoxLayout* m_foot = nullptr;
    ChipStrip* m_chips = nullptr;
    QList<QPushButton*> m_chipButtons;
    QVBoxLayout* m_filterSlot = nullptr;
    ContactsFilterPanel* m_filterPanel = nullptr;
    QScrollArea* m_filterScroll = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_content = nullptr;
    LoadingBar* m_loadingBar = nullptr;
    ResponsiveTable* m_table = nullptr;
    LoadStateView* m_errorView = nullptr;
    QWidget* m_emptyView = nullptr;
    QLabel* m_emptyText = nullptr;
    ContactsPageBar* m_pageBar = nullptr;
    // What the table's columns were made for: a rebuild with the same is skipped.
    std::optional<std::pair<QString, QList<CustomFieldDef>>> m_columnsMadeFor;
    ContactActions* m_actions = nullptr;
    ContactListRights m_rights;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_bulkButton = nullptr;
    QPushButton* m_addButton = nullptr;
    AccentBand* m_selectionBar = nullptr;
    QLabel* m_selectionCount = nullptr;
    QPushButton* m_cancelSelection = nullptr;
    QPushButton* m_sendSelected = nullptr;
    QPushButton* m_deleteSelected = nullptr;
    // The rows of the page read once: as contacts, and their custom-field values.
    QHash<qint64, Contact> m_rowContacts;
    QHash<qint64, QJsonObject> m_rowCustomFields;
};

}  // namespace orvo
