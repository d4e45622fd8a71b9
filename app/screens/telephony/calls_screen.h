#pragma once

#include <QWidget>

namespace orvo {

// The page "calls": the call log.
class CallsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CallsScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
