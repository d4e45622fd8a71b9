#pragma once

#include "screens/admin/billing_state.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;

class LoadStateView;

// The page "billing": the company's plan with its status, price and trial end, changing the plan
// (a sheet of the plans), cancelling the subscription (a dialog with the reason), and the saved
// cards with their removal. It loads when it opens and after each action that went through.
class BillingScreen : public QWidget {
    Q_OBJECT
public:
    explicit BillingScreen(QWidget* parent = nullptr);

    BillingState* state() const { return m_state; }

    // The plans, the sheet, then the change of the chosen plan.
    [[nodiscard]] QCoro::Task<> changePlan();
    // The cancellation dialog; once it went through, the record again.
    [[nodiscard]] QCoro::Task<> cancelSubscription();

private:
    void render();
    QWidget* buildContent(const billing::Account& account);
    QWidget* subscriptionCard(const billing::Account& account, QWidget* parent);
    QWidget* cardsCard(const billing::Account& account, QWidget* parent);
    // A failed action's text, while the page is shown.
    void toast(const QString& text);

    BillingState* m_state;
    ElidedLabel* m_title;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QString m_focusName;  // the control that had the keyboard when the page went away
};

}  // namespace orvo
