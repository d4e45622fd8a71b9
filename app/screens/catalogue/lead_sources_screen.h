#pragma once

#include <QWidget>

namespace orvo {

// The page "contacts-lead-sources": the lead sources.
class LeadSourcesScreen : public QWidget {
    Q_OBJECT
public:
    explicit LeadSourcesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
