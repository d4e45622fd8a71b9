#pragma once

#include <QWidget>

namespace orvo {

// The page "userguide": the static user guide.
class GuideScreen : public QWidget {
    Q_OBJECT
public:
    explicit GuideScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
