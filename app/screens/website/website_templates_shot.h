#pragma once

#include <QString>
#include <QWidget>

namespace orvo {

class NetworkImageLoader;
class Spinner;

// A template's full screenshot at the width it is given (its height follows). Until the picture
// has come, an area 300 high: with a spinner while it loads; when it cannot be had, on the card
// colour a broken-picture icon with the template's name under it.
class TemplateShot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWaitingHeight = 300;

    explicit TemplateShot(QWidget* parent = nullptr);

    void setSource(const QString& pathOrUrl);
    // The name shown under the icon when the picture cannot be had.
    void setName(const QString& name);
    NetworkImageLoader* loader() const { return m_loader; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    NetworkImageLoader* m_loader;
    Spinner* m_spinner;
    QString m_name;
};

}  // namespace orvo
