#pragma once

#include <QLabel>

namespace orvo {

// One line of plain text that ends in "…" when it does not fit its width, instead of being cut
// off. text() keeps the whole text, which also shows as the tool tip while it is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);
    // What is drawn at the current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncToolTip();
};

}  // namespace orvo
