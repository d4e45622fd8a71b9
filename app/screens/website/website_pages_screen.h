#pragma once

#include <QWidget>

namespace orvo {

// The page "website-pages": the website pages.
class WebsitePagesScreen : public QWidget {
    Q_OBJECT
public:
    explicit WebsitePagesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
