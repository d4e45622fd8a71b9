#pragma once
// The two dialogs of the subscription page: the plan sheet, which closes with the chosen plan's
// key, and the cancellation form, which sends the cancellation from inside and closes once the
// server took it.
#include "screens/admin/billing_records.h"
#include "widgets/views/saving_form_view.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

namespace orvo {

class BillingPlanSheet : public QWidget {
    Q_OBJECT
public:
    explicit BillingPlanSheet(const QList<billing::Plan>& plans, QWidget* parent = nullptr);
};

class CancelSubscriptionForm : public SavingFormView {
    Q_OBJECT
public:
    explicit CancelSubscriptionForm(QWidget* parent = nullptr);

    QPlainTextEdit* reasonEdit() const { return m_reason; }

private:
    QPlainTextEdit* m_reason;
    QCheckBox* m_immediate;
};

}  // namespace orvo
