#pragma once

#include <QWidget>

namespace orvo {

// The page "company-changes": the changes made by the AI assistant.
class ChangeBatchesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChangeBatchesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
