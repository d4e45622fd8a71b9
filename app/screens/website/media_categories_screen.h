#pragma once

#include <QWidget>

namespace orvo {

// The page "media-categories": the media library's categories.
class MediaCategoriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MediaCategoriesScreen(QWidget* parent = nullptr);
};

}  // namespace orvo
