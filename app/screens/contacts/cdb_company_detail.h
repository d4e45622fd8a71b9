#pragma once

// The detail of one company of the company database, shown in a modal dialog: the name, label
// and value lines, the links, the pictures and a "Create lead" button, which closes the dialog
// with true (the caller then imports the company).

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

namespace orvo {

class CdbCompanyDetail : public QWidget {
    Q_OBJECT
public:
    explicit CdbCompanyDetail(const QJsonObject& company, QWidget* parent = nullptr);
};

// Shows the detail of `company` over the window of `context`; true when "Create lead" was pressed.
[[nodiscard]] QCoro::Task<bool> showCdbCompanyDetail(QWidget* context, QJsonObject company);

}  // namespace orvo
