#pragma once

#include <QPushButton>

namespace orvo {

// A button that shows a one-line caption cut with an ellipsis.
class ElidedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    QSize minimumSizeHint() const override;
    // As wide as the whole caption needs (a flow of buttons gives it that much when it can).
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_caption;
};

}  // namespace orvo
