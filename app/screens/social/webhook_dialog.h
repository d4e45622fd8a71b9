#pragma once
// The Facebook webhook details of one account: a note on where they go in the developer app,
// then the callback address in clear and the verify token masked (with its eye), each with a
// copy button; an empty value shows "—" and cannot be copied.
#include "screens/social/social_accounts_state.h"

#include <QWidget>

namespace orvo {

class WebhookDialog : public QWidget {
    Q_OBJECT
public:
    explicit WebhookDialog(WebhookInfo info, QWidget* parent = nullptr);

private:
    void copyRow(const QString& label, const QString& value, bool secret, const QString& name);
};

}  // namespace orvo
