#pragma once

// The page "contacts-import-leads": the companies of the company database, searched and filtered
// by category and city, imported as leads one at a time or by selection.

#include "widgets/list/entity_list_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class QComboBox;

namespace orvo {

class CdbCompaniesState;

class CdbCompaniesScreen : public QWidget {
    Q_OBJECT
public:
    explicit CdbCompaniesScreen(QWidget* parent = nullptr);

    CdbCompaniesState* state() const { return m_state; }
    EntityListView* listView() const { return m_view; }

    // Imports one company (its row, card or detail button) and tells the result.
    [[nodiscard]] QCoro::Task<> importOne(qint64 companyId);
    [[nodiscard]] QCoro::Task<> importSelected();
    [[nodiscard]] QCoro::Task<> openDetail(QJsonObject company);

protected:
    void showEvent(QShowEvent* event) override;

private:
    EntityListViewOptions look();
    void renderFilters();
    QWidget* buildCard(const QJsonObject& row, QWidget* parent);

    CdbCompaniesState* m_state;
    EntityListView* m_view = nullptr;
    QWidget* m_filters = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_city = nullptr;
};

}  // namespace orvo
