#pragma once

// The pictures of a catalogue list: by default a category's image_url (a server file path or an
// address) as a 28-pixel square cropped to fill, or the category icon in the muted colour when it
// has none or the image cannot be had. The table paints them from the list's NetworkImageCache;
// the narrow entries show them in a NetworkImage. Another list gives its own look (the
// products: their primary image in a circle, the inventory icon).

#include <QJsonObject>
#include <QObject>
#include <QString>

class QPainter;
class QRect;
class QWidget;

namespace orvo {

class NetworkImageCache;

struct PictureLook {
    QString sourceKey = QStringLiteral("image_url");
    QString nameKey = QStringLiteral("category_name");
    QString icon = QStringLiteral("category");
    int radius = 6;  // half the size: a circle
};

class CategoryPictures : public QObject {
    Q_OBJECT
public:
    static constexpr int kSize = 28;

    explicit CategoryPictures(QObject* parent = nullptr, PictureLook look = {});

    // The picture, then the category's name, in a table cell.
    void paintNameCell(QPainter& painter, const QRect& rect, const QJsonObject& row);
    // The picture of a narrow entry.
    QWidget* view(const QJsonObject& row, QWidget* parent) const;

Q_SIGNALS:
    // A picture arrived or failed: the cells showing it are painted again.
    void changed();

private:
    QString sourceOf(const QJsonObject& row) const;

    PictureLook m_look;
    NetworkImageCache* m_images;
};

}  // namespace orvo
