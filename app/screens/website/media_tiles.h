#pragma once

// The two views of one media file on the library page: the grid's tile and the list's row, each
// with its copy, download and (by right) delete buttons.

#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace orvo {

// What a file's buttons do; `remove` empty: no delete button.
struct MediaActionsDef {
    std::function<void(const QJsonObject&)> copy;
    std::function<void(const QJsonObject&)> download;
    std::function<void(const QJsonObject&)> remove;
};

// The picture of a file (an image's own picture, or the icon of its type) in a box.
QWidget* mediaPreview(const QJsonObject& record, int iconSize, QWidget* parent);

// A tile: the preview with the buttons over its top right corner, the name, the type and size.
QWidget* mediaTile(const QJsonObject& record, const MediaActionsDef& actions, QWidget* parent);
// A row: a 40-pixel preview, the name, type · size · date, and the buttons.
QWidget* mediaRow(const QJsonObject& record, const MediaActionsDef& actions, QWidget* parent);

// The dark translucent strip the tile's buttons sit on.
class MediaActionStrip : public QWidget {
    Q_OBJECT
public:
    explicit MediaActionStrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvo
