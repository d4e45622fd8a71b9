#pragma once

#include <QWidget>

namespace orvo {

// The page "email-inbox": e-mail threads of the connected accounts.
class EmailScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
