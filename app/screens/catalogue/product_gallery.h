#pragma once

// The product form's gallery: a 90-pixel box with an image icon while it is empty (pressing it
// adds images), else a strip of 96-pixel tiles in gallery order. Each tile shows its picture
// cropped to fill, framed in the accent colour when it is the primary one, with a remove button
// at the top right and a star at the bottom left that makes it primary.

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace orvo {

class ProductGallery : public QWidget {
    Q_OBJECT
public:
    explicit ProductGallery(QWidget* parent = nullptr);

    // Rebuilds the tiles for `media` (entries with "media_url" and "is_primary"); `enabled` off
    // makes the empty box inert (the stored gallery has not arrived yet).
    void setMedia(const QList<QJsonObject>& media, bool enabled);
    // The gallery's keyboard stops in order: the empty box, then each tile's two buttons.
    QList<QWidget*> focusChain() const;

Q_SIGNALS:
    void addRequested();
    void removeRequested(int index);
    void primaryRequested(int index);

private:
    QWidget* m_empty;
    QScrollArea* m_strip;
    QWidget* m_tiles;
    QHBoxLayout* m_row;
};

}  // namespace orvo
