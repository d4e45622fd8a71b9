#pragma once

#include <QWidget>

namespace orvo {

// The page "contacts-import-leads": companies of the company database, imported as leads.
class CdbCompaniesScreen : public QWidget {
    Q_OBJECT
public:
    explicit CdbCompaniesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
